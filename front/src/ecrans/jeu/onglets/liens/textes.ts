import type { Declencheur } from '../../../../jeux/actions';
import { DICTIONNAIRES_APP, t, type CleApp } from '../../../../textes/i18n';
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

// The relay writes its own journal details in French ("jeu fermé"…). Each has a key "l.detail.*"
// whose French text is that very detail: French shows the same bytes, other languages their own.
const DETAILS_RELAIS = new Map(
  Object.entries(DICTIONNAIRES_APP.fr ?? {})
    .filter(([cle]) => cle.startsWith('l.detail.'))
    .map(([cle, texte]) => [texte, cle as CleApp]),
);

/** The key of a detail the relay writes itself; undefined for the game's own answer text. */
export const cleDetail = (detail: string): CleApp | undefined => DETAILS_RELAIS.get(detail);

/** A journal detail in the user's language when it is the relay's own, as it came when it is the game's. */
export function texteDetail(detail: string): string {
  const cle = cleDetail(detail);
  return cle === undefined ? detail : t(cle);
}
