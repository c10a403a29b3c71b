import { secondesRestantes } from '../domaine/debit';
import type { Progres } from '../domaine/installations';
import { formaterDuree, formaterTaille } from '../noyau/format';
import { t } from '../textes/i18n';
import './detail-telechargement.css';

/**
 * Under a progress bar: what has arrived out of how much, how fast, and how long is left. Nothing
 * when the total is unknown; the speed and the time appear once they can be measured.
 */
export function DetailTelechargement({ progres }: { progres: Progres | undefined }) {
  if (!progres || progres.total === null || !(progres.total > 0)) return null;
  const vitesse = progres.vitesse ?? null;
  const restant = secondesRestantes(progres.recu, progres.total, vitesse);
  return (
    <span class="detail-telechargement">
      <span>{t('dl.recu', { recu: formaterTaille(Math.min(progres.recu, progres.total)), total: formaterTaille(progres.total) })}</span>
      {vitesse !== null && vitesse > 0 && <span>{t('dl.vitesse', { v: formaterTaille(vitesse) })}</span>}
      {restant !== null && <span>{t('dl.restant', { t: formaterDuree(restant) })}</span>}
    </span>
  );
}
