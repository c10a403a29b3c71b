import { useEffect, useState } from 'preact/hooks';
import { t } from '../../../../../textes/i18n';
import type { StoreActivite } from './activite';
import { avantMinuteSuivante, classement, fenetre, minuteDe, totaux, type Barre } from './compter';
import './activite.css';

// The drawing's own units; the bars stretch to the width the column gives.
const PAS = 6;
const LARGEUR_BARRE = 4;
export const HAUTEUR_GRAPHIQUE = 60;

/** Stacked: delivered calls from the base, failed ones above them; the busiest minute takes the whole height. */
function Barres({ barres, pic }: { barres: Barre[]; pic: number }) {
  const h = (n: number) => (n / pic) * HAUTEUR_GRAPHIQUE;
  return (
    <>
      {barres.map((b, i) => {
        const x = i * PAS + (PAS - LARGEUR_BARRE) / 2;
        return (
          <g key={b.minute} data-minute={b.minute} data-ok={b.ok} data-echec={b.echec}>
            {b.ok > 0 && <rect class="activite-liens__ok" x={x} y={HAUTEUR_GRAPHIQUE - h(b.ok)} width={LARGEUR_BARRE} height={h(b.ok)} />}
            {b.echec > 0 && (
              <rect class="activite-liens__echec" x={x} y={HAUTEUR_GRAPHIQUE - h(b.ok + b.echec)} width={LARGEUR_BARRE} height={h(b.echec)} />
            )}
          </g>
        );
      })}
    </>
  );
}

/**
 * This game's calls per minute over the last half hour, and the actions it delivered most since the
 * page started. At rest it holds one timer a minute, only while a bar is there to shift.
 */
export function GraphiqueActivite({ jeu, activite }: { jeu: string; activite: StoreActivite }) {
  const [tic, setTic] = useState(0);
  const maintenant = activite.maintenant();
  const donnees = activite.etat.value.get(jeu);
  const barres = fenetre(donnees, maintenant);
  const { total, echecs } = totaux(barres);
  const tete = classement(donnees);
  const recent = total > 0;
  const minute = minuteDe(maintenant);

  useEffect(() => {
    if (!recent) return;
    const minuterie = setTimeout(() => setTic((n) => n + 1), avantMinuteSuivante(activite.maintenant()));
    return () => clearTimeout(minuterie);
  }, [recent, minute, tic, activite]);

  const resume = echecs > 0 ? t('l.activite.resume_echecs', { n: total, echecs }) : t('l.activite.resume', { n: total });
  const pic = Math.max(...barres.map((b) => b.ok + b.echec));

  return (
    <section class="carte activite-liens" data-jeu={jeu}>
      <h3>{t('l.activite.titre')}</h3>
      <div class="activite-liens__corps">
        {recent ? (
          <div class="activite-liens__figure">
            <div class="activite-liens__legende" aria-hidden="true">
              <span class="activite-liens__pastille activite-liens__pastille--ok">{t('l.activite.ok')}</span>
              <span class="activite-liens__pastille activite-liens__pastille--echec">{t('l.activite.echec')}</span>
              <span class="activite-liens__pic">{t('l.activite.pic', { n: pic })}</span>
            </div>
            <svg
              class="activite-liens__graphique"
              viewBox={`0 0 ${barres.length * PAS} ${HAUTEUR_GRAPHIQUE}`}
              preserveAspectRatio="none"
              role="img"
              aria-label={resume}
            >
              <Barres barres={barres} pic={pic} />
            </svg>
            <div class="activite-liens__axe" aria-hidden="true">
              <span>{t('l.activite.debut')}</span>
              <span>{t('l.activite.maintenant')}</span>
            </div>
          </div>
        ) : (
          <p class="activite-liens__vide">{t('l.activite.vide')}</p>
        )}
        {tete.length > 0 && (
          <div class="activite-liens__classement">
            <h4>{t('l.activite.classement')}</h4>
            <ol>
              {tete.map((a) => (
                <li key={a.route}>
                  <span class="activite-liens__route">{a.route}</span>
                  <span class="activite-liens__nombre">{a.n}</span>
                </li>
              ))}
            </ol>
          </div>
        )}
      </div>
    </section>
  );
}
