export type { Action, Cadeau, CleTexte, Declencheur, Dico, GroupeActions, TitreAction, Ton } from './types';
export { CADEAUX, cadeau } from './cadeaux';
export { GROUPES_PAR_JEU, groupesDe } from './groupes';
export { clesJeu, textesAction, textesGroupe, type Recherche, type Recherches, type TextesAction, type TextesGroupe, type ValeursTexte } from './textes';
export { couleurTon } from './ton';
