import type { Declencheur } from '../../../../jeux/actions';
import { t } from '../../../../textes/i18n';
import type { Recommandation } from './liens';

/** The text of a free trigger as the rows and the copied list name it. */
export function texteDeclencheur(declencheur: Declencheur, mot: string): string {
  switch (declencheur) {
    case 'follow':
      return t('l.decl.follow');
    case 'like':
      return t('l.decl.like');
    case 'share':
      return t('l.decl.share');
    case 'chat':
      return t('l.decl.chat', { mot });
  }
}

export const textePieces = (n: number) => (n === 1 ? t('l.une_piece') : t('l.pieces', { n }));

/** The copied list's note after an action's title: the gift and its price, or the trigger. */
export function conseilListe(r: Recommandation): string {
  if (r.sorte === 'cadeau') return `${r.cadeau.nom} (${r.cadeau.pieces})`;
  if (r.sorte === 'declencheur') return texteDeclencheur(r.declencheur, r.mot);
  return '';
}
