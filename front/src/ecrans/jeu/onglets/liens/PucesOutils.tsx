import './puces-outils.css';
import { OUTILS, type Outil } from '../../../../jeux/outils';
import { t } from '../../../../textes/i18n';

/** The name a tool's chip shows: "Autre outil" is a text of the user's language, the others are brands. */
export const nomAffiche = (outil: Outil) => (outil.id === 'autre' ? t('l.autre') : outil.nom);

/** One chip per streaming tool; the chosen one is filled with its colour. Shared by the links and guide tabs. */
export function PucesOutils({ choisi, choisir }: { choisi: Outil; choisir: (o: Outil) => void }) {
  return (
    <div class="puces-outils" role="radiogroup">
      {OUTILS.map((o) => (
        <button
          type="button"
          role="radio"
          aria-checked={o.id === choisi.id}
          data-outil={o.id}
          class={`puces-outils__puce ${o.id === choisi.id ? 'puces-outils__puce--choisie' : ''}`}
          style={{ '--outil': o.couleur }}
          onClick={() => choisir(o)}
        >
          <span class="puces-outils__point" />
          {nomAffiche(o)}
        </button>
      ))}
    </div>
  );
}
