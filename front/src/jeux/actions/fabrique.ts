import type { Action, Declencheur, GroupeActions, TitreAction, Ton } from './types';

// Short builders so that each game's table reads like the table it copies.

export const texte = (cle: string): TitreAction => ({ sorte: 'texte', cle });
export const brut = (t: string): TitreAction => ({ sorte: 'brut', texte: t });
export const effet = (cle: string, unite: 's' | '%' | 'x'): TitreAction => ({ sorte: 'effet', cle, unite });
export const win = (signe: '+' | '−'): TitreAction => ({ sorte: 'win', signe });
export const commande: TitreAction = { sorte: 'mot' };

interface Suite {
  n?: number;
  declencheur?: Declencheur;
  mot?: string;
}

export const gratuit = (declencheur: Exclude<Declencheur, 'chat'>, n?: number): Suite =>
  n === undefined ? { declencheur } : { declencheur, n };
export const chat = (mot: string): Suite => ({ declencheur: 'chat', mot });

export function action(
  cle: string,
  chemin: string,
  titre: TitreAction,
  desc: string,
  cadeaux: readonly number[],
  suite: Suite = {},
): Action {
  return { cle, chemin, titre, desc, cadeaux, ...suite };
}

/** A group whose title and description are `<court>.g.<id>` and `<court>.g.<id>.d` in the game dictionary. */
export function groupe(
  court: string,
  id: string,
  ton: Ton,
  actions: readonly Action[],
  options: { sansDesc?: boolean; balisage?: boolean } = {},
): GroupeActions {
  const cle = `${court}.g.${id}`;
  return {
    id,
    ton,
    titre: { dico: 'jeu', cle },
    ...(options.sansDesc ? {} : { desc: { dico: 'jeu', cle: `${cle}.d` } }),
    ...(options.balisage ? { balisage: true } : {}),
    actions,
  };
}

/** The free-trigger groups that several games share, titled from the application dictionary. */
export function groupeBonus(id: string, ton: Ton, actions: readonly Action[]): GroupeActions {
  return { id, ton, titre: { dico: 'app', cle: 'g.bonus' }, desc: { dico: 'app', cle: 'g.bonus.d' }, actions };
}
