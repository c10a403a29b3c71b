import { signal } from '@preact/signals';
import { lireDemande } from '../apercu/demande';
import type { Pont } from '../domaine/dependances';
import { creerDialogues } from '../domaine/dialogues';
import { creerInstallations } from '../domaine/installations';
import { creerManques } from '../domaine/manques';
import { creerPreferences } from '../domaine/preferences';
import { creerRelais } from '../domaine/relais';
import { creerSession } from '../domaine/session';
import { creerMiseAJour, type ShellMiseAJour } from '../ecrans/compte/miseAJour';
import { ContexteCadre, useCadre, type EtatCadre } from '../ecrans/contexte';
import { creerActivite } from '../ecrans/jeu/onglets/liens/activite/activite';
import type { Onglet, Route } from '../ecrans/routes';
import { shell } from '../noyau/shell';

export interface DependancesCadre extends Pont {
  dansShell: boolean;
  /** Served to an app window of the system's browser rather than shown in the shell's window. */
  fenetreNavigateur?: boolean;
  /** The page's address: only the preview's is read (by apercu/), once, here. */
  query: string;
  /** The shell's updater and restart; the page's own shell when not given (tests hand in theirs). */
  coquille?: ShellMiseAJour;
}

/** Another game or another section: what the screen left opened goes with it. */
const autreEcran = (a: Route, b: Route) => a.nom !== b.nom || (a.nom === 'jeu' && b.nom === 'jeu' && a.slug !== b.slug);

/** The frame: the domain stores, composed once, and where the window is. */
export function creerEtatCadre(deps: DependancesCadre): EtatCadre {
  const demande = lireDemande(deps.dansShell, deps.query);
  const route = signal<Route>(demande.route);
  const dialogues = creerDialogues();
  const session = creerSession(deps, () => {
    // Signed out: nothing of the signed-in screens stays, not even an open dialog.
    dialogues.courant.value = null;
    route.value = { nom: 'biblio' };
  });
  const installations = creerInstallations(deps);
  const relais = creerRelais(deps);
  // Beside the journal too: a call kept while another screen is shown is offered on return.
  const manques = creerManques(deps);
  // Beside the journal it counts: the links tab's chart must not start afresh at each visit.
  const activite = creerActivite(deps, relais);
  // Here rather than in the account screen: an install under way outlives a visit to another screen.
  const miseAJour = creerMiseAJour(deps.coquille ?? shell);
  // Shared by the tabs and the account screen; the preview's address may ask for a tool to show first.
  const preferences = creerPreferences(demande.outil);

  /** A dialog belongs to the screen under it: leaving that screen closes it (and stops its purchase). */
  function aller(vers: Route): void {
    if (autreEcran(route.value, vers) && dialogues.courant.value) dialogues.fermer();
    // Only an install under way is kept for the next visit; anything else starts afresh, as the screen did.
    if (vers.nom === 'compte' && route.value.nom !== 'compte') miseAJour.revenir();
    route.value = vers;
  }

  /** The four start-up calls, all started at once; each failure has its own default. */
  async function demarrer(): Promise<void> {
    await Promise.all([session.demarrer(), installations.chargerCatalogue(), relais.lire(), installations.recharger()]);
  }

  /** Events are heard once for the whole window; the returned operation stops them. */
  function ecouter(): () => void {
    const fins = [installations.ecouter(), relais.ecouter(), activite.ecouter(), manques.ecouter()];
    return () => fins.forEach((f) => f());
  }

  return {
    dansShell: deps.dansShell,
    fenetreNavigateur: deps.fenetreNavigateur === true,
    achatDemande: demande.achat,
    appeler: deps.appeler,
    route,
    session,
    installations,
    relais,
    manques,
    activite,
    dialogues,
    miseAJour,
    preferences,
    demarrer,
    ecouter,
    ouvrirJeu: (slug: string, onglet: Onglet = 'jouer') => aller({ nom: 'jeu', slug, onglet }),
    retourBiblio: () => aller({ nom: 'biblio' }),
    ouvrirCompte: () => aller({ nom: 'compte' }),
  };
}

// The screens' side of the frame lives under them; given here too for whoever composes a frame.
export { ContexteCadre, useCadre, type EtatCadre };
