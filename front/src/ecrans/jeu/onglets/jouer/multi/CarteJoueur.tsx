import { tj } from '../../../../../textes/i18n';
import type { Joueur } from './etat';

function Avatar({ joueur }: { joueur: Joueur }) {
  if (joueur.avatar.startsWith('https://')) {
    return <img class={`joueur-multi__avatar joueur-multi__avatar--${joueur.couleur}`} src={joueur.avatar} alt="" referrerpolicy="no-referrer" />;
  }
  return (
    <span class={`joueur-multi__avatar joueur-multi__avatar--${joueur.couleur}`} aria-hidden="true">
      {joueur.pseudo.charAt(0).toUpperCase() || '?'}
    </span>
  );
}

/** One side of a match; the opponent's card is the mirror image of the user's. */
export function CarteJoueur({ joueur, adverse = false }: { joueur: Joueur; adverse?: boolean }) {
  return (
    <div class={`joueur-multi ${adverse ? 'joueur-multi--adverse' : ''}`} data-couleur={joueur.couleur}>
      <Avatar joueur={joueur} />
      <div class="joueur-multi__texte">
        <b class="joueur-multi__pseudo">@{joueur.pseudo}</b>
        <span class="joueur-multi__ligne">
          {tj(joueur.couleur === 'rouge' ? 'mp.rouge' : 'mp.bleu')} · {Math.round(joueur.part)} % ·{' '}
          {tj(joueur.pret ? 'mp.pret' : 'mp.pas_pret')}
        </span>
      </div>
    </div>
  );
}
