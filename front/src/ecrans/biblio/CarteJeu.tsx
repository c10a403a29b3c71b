import { ArrowRight, Play } from 'lucide-preact';
import { ImageJeu } from '../../composants/ImageJeu';
import { TitreJeu } from '../../composants/TitreJeu';
import type { Possession } from '../../domaine/profil';
import { cleAccroche, clesPoints, type PresentationJeu } from '../../jeux/presentation';
import { formaterPrix } from '../../noyau/format';
import { t } from '../../textes/i18n';

export interface ProprietesCarte {
  jeu: PresentationJeu;
  possession: Possession;
  prix: number;
  /** Installed version as recorded, or undefined. */
  version: string | undefined;
  ouvrir: () => void;
}

function Badge({ possession, prix }: { possession: Possession; prix: number }) {
  if (possession === 'achat') return <span class="badge badge--vert">{t('bib.a_toi')}</span>;
  if (possession === 'premium') return <span class="badge badge--or">{t('bib.premium')}</span>;
  return <span class="badge badge--rose">{t('bib.prix_vie', { p: formaterPrix(prix) })}</span>;
}

export function CarteJeu({ jeu, possession, prix, version, ouvrir }: ProprietesCarte) {
  const accent = jeu.couleurs[0]!;
  const installe = version !== undefined;
  return (
    <article
      class="carte-jeu"
      style={{ '--accent': accent }}
      data-slug={jeu.slug}
      onClick={ouvrir}
    >
      <div class="carte-jeu__image">
        <ImageJeu src={jeu.images[0]} largeur="540px" reduite={640} paresseuse />
        <Badge possession={possession} prix={prix} />
        <div class="carte-jeu__titre">
          <TitreJeu titre={jeu.titre} />
        </div>
      </div>
      <div class="carte-jeu__corps">
        <p class="carte-jeu__accroche">{t(cleAccroche(jeu.court))}</p>
        <ul class="carte-jeu__points">
          {clesPoints(jeu.court).map((cle) => (
            <li>{t(cle)}</li>
          ))}
        </ul>
        <div class="carte-jeu__bas">
          {possession ? (
            <>
              <span class={`carte-jeu__etat ${installe ? 'carte-jeu__etat--installe' : ''}`}>
                {installe ? t('bib.installe', { v: version }) : t('bib.pas_installe')}
              </span>
              <button
                type="button"
                class="bouton bouton--cyan"
                onClick={(e) => {
                  e.stopPropagation();
                  ouvrir();
                }}
              >
                <Play size={15} fill="currentColor" strokeWidth={0} />
                {installe ? t('bib.jouer') : t('bib.ouvrir')}
              </button>
            </>
          ) : (
            <>
              <span class="carte-jeu__prix">
                <b>{formaterPrix(prix)}</b>
                <small>{t('bib.unique')}</small>
              </span>
              <button
                type="button"
                class="bouton bouton--rose"
                onClick={(e) => {
                  e.stopPropagation();
                  ouvrir();
                }}
              >
                {t('bib.acheter')}
                <ArrowRight size={16} strokeWidth={2.2} />
              </button>
            </>
          )}
        </div>
      </div>
    </article>
  );
}
