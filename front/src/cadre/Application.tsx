import { useEffect } from 'preact/hooks';
import { Toast } from '../composants/Toast';
import { Bibliotheque } from '../ecrans/biblio/Bibliotheque';
import { Connexion } from '../ecrans/connexion/Connexion';
import { EcranIndisponible } from '../ecrans/EcranIndisponible';
import { BarreTitre } from './BarreTitre';
import { ContexteCadre, type EtatCadre } from './etat';
import './application.css';

function Page({ etat }: { etat: EtatCadre }) {
  const connecte = etat.connecte.value;
  if (connecte === null) return null;
  if (!connecte) return <Connexion surSucces={() => etat.definirConnecte(true)} />;
  const ecran = etat.ecran.value;
  switch (ecran.nom) {
    case 'biblio':
      return <Bibliotheque />;
    case 'jeu':
    case 'compte':
      // These screens come with their own work; until then the frame says so plainly.
      return <EcranIndisponible />;
  }
}

export function Application({ etat }: { etat: EtatCadre }) {
  useEffect(() => {
    void etat.demarrer();
  }, [etat]);
  return (
    <ContexteCadre.Provider value={etat}>
      <div class="application">
        <BarreTitre />
        <main class="application__page">
          <Page etat={etat} />
        </main>
        <Toast />
      </div>
    </ContexteCadre.Provider>
  );
}
