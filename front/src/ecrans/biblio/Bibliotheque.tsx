import { RotateCw } from 'lucide-preact';
import { Spinner } from '../../composants/Spinner';
import { useCadre } from '../contexte';
import { situationJeu } from '../../domaine/profil';
import { PRESENTATIONS } from '../../jeux/presentation';
import { t, type CleApp } from '../../textes/i18n';
import { CarteJeu } from './CarteJeu';
import './biblio.css';

const ETAPES: { titre: CleApp; texte: CleApp }[] = [
  { titre: 'bib.e1', texte: 'bib.e1.d' },
  { titre: 'bib.e2', texte: 'bib.e2.d' },
  { titre: 'bib.e3', texte: 'bib.e3.d' },
];

export function Bibliotheque() {
  const { session, installations, ouvrirJeu } = useCadre();
  const { profil, erreurProfil, chargerProfil } = session;
  const installes = installations.installes;
  const p = profil.value;
  return (
    <div class="biblio">
      <header class="biblio__entete">
        <h1>{t('bib.titre')}</h1>
        <p>{t('bib.intro')}</p>
      </header>
      {erreurProfil.value ? (
        <div class="biblio__ligne biblio__ligne--erreur" role="alert">
          <span>{t('bib.erreur')}</span>
          <button type="button" class="bouton bouton--discret bouton--petit" onClick={() => void chargerProfil()}>
            <RotateCw size={14} />
            {t('bib.reessayer')}
          </button>
        </div>
      ) : (
        !p && (
          <div class="biblio__ligne" role="status">
            <Spinner />
            <span>{t('bib.chargement')}</span>
          </div>
        )
      )}
      <div class="biblio__grille">
        {PRESENTATIONS.map((jeu) => {
          const { possession, prix } = situationJeu(p, jeu.slug);
          return (
            <CarteJeu
              key={jeu.slug}
              jeu={jeu}
              possession={possession}
              prix={prix}
              version={installes.value[jeu.slug]}
              ouvrir={() => ouvrirJeu(jeu.slug)}
            />
          );
        })}
      </div>
      <section class="biblio__etapes">
        <h2>{t('bib.comment')}</h2>
        <ol>
          {ETAPES.map((e, i) => (
            <li>
              <span class="biblio__numero">{i + 1}</span>
              <b>{t(e.titre)}</b>
              <span>{t(e.texte)}</span>
            </li>
          ))}
        </ol>
      </section>
    </div>
  );
}
