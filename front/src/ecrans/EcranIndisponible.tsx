import { ChevronLeft, Construction } from 'lucide-preact';
import { useCadre } from '../cadre/etat';
import { t } from '../textes/i18n';
import './ecran-indisponible.css';

export function EcranIndisponible() {
  const { retourBiblio } = useCadre();
  return (
    <div class="ecran-indisponible">
      <Construction size={34} strokeWidth={1.6} />
      <p>{t('ecran.indisponible')}</p>
      <button type="button" class="bouton bouton--discret" onClick={retourBiblio}>
        <ChevronLeft size={16} />
        {t('nav.jeux')}
      </button>
    </div>
  );
}
