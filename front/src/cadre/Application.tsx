import type { FunctionComponent } from 'preact';
import { useLayoutEffect } from 'preact/hooks';
import { HoteDialogues } from '../composants/dialogues/HoteDialogues';
import { Toast } from '../composants/Toast';
import { Bibliotheque } from '../ecrans/biblio/Bibliotheque';
import { EcranCompte } from '../ecrans/compte/EcranCompte';
import { Connexion } from '../ecrans/connexion/Connexion';
import { EcranJeu } from '../ecrans/jeu/EcranJeu';
import { BarreTitre } from './BarreTitre';
import { ContexteCadre, type EtatCadre } from './etat';
import type { NomRoute, Route, RouteDe } from '../ecrans/routes';
import './application.css';

/** One component per route; a new screen is one line here and one case in the route type. */
const ECRANS: { [N in NomRoute]: FunctionComponent<{ route: RouteDe<N> }> } = {
  biblio: Bibliotheque,
  jeu: EcranJeu,
  compte: EcranCompte,
};

function Page({ etat }: { etat: EtatCadre }) {
  const connecte = etat.session.connecte.value;
  if (connecte === null) return null;
  if (!connecte) return <Connexion surSucces={() => etat.session.definirConnecte(true)} />;
  const route = etat.route.value;
  const Ecran = ECRANS[route.nom] as FunctionComponent<{ route: Route }>;
  return <Ecran route={route} />;
}

export function Application({ etat }: { etat: EtatCadre }) {
  // Before the first paint, not after it: the start questions (session, catalogue, relay, installed
  // games) would otherwise wait a whole frame before leaving, and the library with them.
  useLayoutEffect(() => {
    const fin = etat.ecouter();
    void etat.demarrer();
    return fin;
  }, [etat]);
  return (
    <ContexteCadre.Provider value={etat}>
      <div class="application">
        <BarreTitre />
        <main class="application__page">
          <Page etat={etat} />
        </main>
        <HoteDialogues dialogues={etat.dialogues} />
        <Toast />
      </div>
    </ContexteCadre.Provider>
  );
}
