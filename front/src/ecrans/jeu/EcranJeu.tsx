import { ChevronLeft } from 'lucide-preact';
import { useMemo } from 'preact/hooks';
import { TitreJeu } from '../../composants/TitreJeu';
import { useCadre } from '../contexte';
import type { Onglet, RouteDe } from '../routes';
import { situationJeu } from '../../domaine/profil';
import { cleAccroche, presentationDe } from '../../jeux/presentation';
import { texteErreur } from '../../noyau/erreurs';
import { afficherToast } from '../../noyau/toast';
import { t } from '../../textes/i18n';
import { ControlePrincipal } from './ControlePrincipal';
import { ONGLETS } from './onglets/onglets';
import { creerEcranJeu } from './ecran';
import { ouvrirAchat, useAchatDemande } from './achat/DialogueAchat';
import { controlePrincipal, statut } from './regles';
import './jeu.css';

export function EcranJeu({ route }: { route: RouteDe<'jeu'> }) {
  const cadre = useCadre();
  const { session, installations, retourBiblio } = cadre;
  const jeu = presentationDe(route.slug);
  const ecran = useMemo(
    () =>
      creerEcranJeu({
        slug: route.slug,
        appeler: cadre.appeler,
        installations,
        session,
        signaler: (e) => afficherToast(texteErreur(e)),
      }),
    [route.slug, cadre],
  );
  useAchatDemande(cadre, jeu);

  if (!jeu) {
    return (
      <div class="ecran-jeu ecran-jeu--inconnu">
        <button type="button" class="retour-jeu" onClick={retourBiblio}>
          <ChevronLeft size={17} />
          {t('nav.jeux')}
        </button>
        <p>{t('j.inconnu')}</p>
      </div>
    );
  }

  const { possession, prix } = situationJeu(session.profil.value, jeu.slug);
  const installee = installations.installes.value[jeu.slug];
  const derniere = installations.derniereVersion(jeu.slug);
  const situation = {
    possession,
    installee,
    derniere,
    occupation: ecran.occupation.value,
    progres: installations.progres.value[jeu.slug],
  };
  const compact = route.onglet !== 'jouer';
  const acheter = () => ouvrirAchat(cadre, jeu);
  const Contenu = ONGLETS[route.onglet].Contenu;
  const changerOnglet = (onglet: Onglet) => {
    cadre.route.value = { ...route, onglet };
  };

  return (
    <div class="ecran-jeu" style={{ '--accent': jeu.couleurs[0] }} data-slug={jeu.slug}>
      <header class={`entete-jeu ${compact ? 'entete-jeu--compact' : ''}`}>
        <img class="entete-jeu__fond" src={jeu.images[0]} alt="" />
        <div class="entete-jeu__contenu">
          <button type="button" class="retour-jeu" onClick={retourBiblio}>
            <ChevronLeft size={17} />
            {t('nav.jeux')}
          </button>
          <div class="entete-jeu__titre" role="heading" aria-level={1}>
            <TitreJeu titre={jeu.titre} taille={compact ? 'moyen' : 'grand'} />
          </div>
          {!compact && <p class="entete-jeu__accroche">{t(cleAccroche(jeu.court))}</p>}
          <ControlePrincipal
            controle={controlePrincipal(situation)}
            statut={statut(situation)}
            progres={situation.progres}
            prix={prix}
            acheter={acheter}
            installer={() => void ecran.installer()}
            lancer={() => void ecran.lancer(() => afficherToast(t('j.lance')))}
          />
        </div>
      </header>
      <nav class="onglets-jeu" role="tablist">
        {(Object.keys(ONGLETS) as Onglet[]).map((id) => (
          <button
            type="button"
            role="tab"
            aria-selected={route.onglet === id}
            class={`onglet-jeu ${route.onglet === id ? 'onglet-jeu--actif' : ''}`}
            onClick={() => changerOnglet(id)}
          >
            {t(ONGLETS[id].cle)}
          </button>
        ))}
      </nav>
      <div class="ecran-jeu__corps">
        {/* Read, not seen: the tab's name heads its cards, between the game's title and their own headings. */}
        <h2 class="visuellement-cache">{t(ONGLETS[route.onglet].cle)}</h2>
        <Contenu jeu={jeu} possession={possession} possede={possession !== null} installee={installee} ecran={ecran} acheter={acheter} />
      </div>
    </div>
  );
}
