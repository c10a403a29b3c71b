import { Construction } from 'lucide-preact';
import { t } from '../../../textes/i18n';

/** A tab that this version does not have yet says so plainly. */
export function OngletAVenir() {
  return (
    <div class="onglet-a-venir" role="status">
      <Construction size={30} strokeWidth={1.6} />
      <p>{t('j.onglet_a_venir')}</p>
    </div>
  );
}
