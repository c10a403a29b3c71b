import { signal } from '@preact/signals';
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { Pont } from '../domaine/dependances';
import { creerDialogues } from '../domaine/dialogues';
import { creerInstallations } from '../domaine/installations';
import { creerRelais } from '../domaine/relais';
import { creerSession } from '../domaine/session';
import { routeInitiale, type Onglet, type Route } from './routes';

export interface DependancesCadre extends Pont {
  dansShell: boolean;
  query: string;
}

/** The frame: the domain stores, composed once, and where the window is. */
export function creerEtatCadre(deps: DependancesCadre) {
  const route = signal<Route>(routeInitiale(deps.dansShell, deps.query));
  const dialogues = creerDialogues();
  const session = creerSession(deps, () => {
    // Signed out: nothing of the signed-in screens stays, not even an open dialog.
    dialogues.courant.value = null;
    route.value = { nom: 'biblio' };
  });
  const installations = creerInstallations(deps);
  const relais = creerRelais(deps);

  /** The four start-up calls, all started at once; each failure has its own default. */
  async function demarrer(): Promise<void> {
    await Promise.all([session.demarrer(), installations.chargerCatalogue(), relais.lire(), installations.recharger()]);
  }

  /** Events are heard once for the whole window; the returned operation stops them. */
  function ecouter(): () => void {
    const fins = [installations.ecouter(), relais.ecouter()];
    return () => fins.forEach((f) => f());
  }

  return {
    dansShell: deps.dansShell,
    query: deps.query,
    appeler: deps.appeler,
    route,
    session,
    installations,
    relais,
    dialogues,
    demarrer,
    ecouter,
    ouvrirJeu: (slug: string, onglet: Onglet = 'jouer') => {
      route.value = { nom: 'jeu', slug, onglet };
    },
    retourBiblio: () => {
      route.value = { nom: 'biblio' };
    },
    ouvrirCompte: () => {
      route.value = { nom: 'compte' };
    },
  };
}

export type EtatCadre = ReturnType<typeof creerEtatCadre>;

export const ContexteCadre = createContext<EtatCadre | null>(null);

export function useCadre(): EtatCadre {
  const etat = useContext(ContexteCadre);
  if (!etat) throw new Error('useCadre outside the frame');
  return etat;
}
