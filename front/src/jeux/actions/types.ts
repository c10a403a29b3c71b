/** Tone names as the action tables write them; "rouge" and "bleu" are accepted for red and blue. */
export type Ton = 'gold' | 'red' | 'green' | 'cyan' | 'violet' | 'rose' | 'orange' | 'blue' | 'rouge' | 'bleu';

export type Declencheur = 'like' | 'follow' | 'share' | 'chat';

/** Which dictionary holds a text: the game dictionary, or the application one for shared texts. */
export type Dico = 'jeu' | 'app';

export interface CleTexte {
  dico: Dico;
  cle: string;
}

/**
 * How an action's title is written:
 * - `texte`: a dictionary text (its `{n}` takes the action's amount);
 * - `brut`: an amount or a symbol, the same in every language ("+5", "−N", "×3", "0");
 * - `mot`: the chat command itself ("!spin"), which the game reads as typed;
 * - `effet`: an effect name, " · " and the amount in seconds, percent or as a count;
 * - `win`: "+" or "−", the amount and " WIN".
 */
export type TitreAction =
  | { sorte: 'texte'; cle: string }
  | { sorte: 'brut'; texte: string }
  | { sorte: 'mot' }
  | { sorte: 'effet'; cle: string; unite: 's' | '%' | 'x' }
  | { sorte: 'win'; signe: '+' | '−' };

export interface Action {
  /** Unique within the game. */
  cle: string;
  /** Route and fixed parameters, exactly as the game expects them after host and port. */
  chemin: string;
  titre: TitreAction;
  /** Game dictionary key of the description. */
  desc: string;
  /** The amount that `{n}` and composed titles show. */
  n?: number;
  /** Gift ids; the first is the recommendation, the others alternatives of the same kind. */
  cadeaux: readonly number[];
  declencheur?: Declencheur;
  /** The chat command, for the trigger "chat". */
  mot?: string;
}

export interface GroupeActions {
  /** Unique within the game. */
  id: string;
  ton: Ton;
  titre: CleTexte;
  /** Absent when the group has no description. */
  desc?: CleTexte;
  /** The description holds markup (<b>) and is shown as such. */
  balisage?: boolean;
  actions: readonly Action[];
}

export interface Cadeau {
  id: number;
  nom: string;
  pieces: number;
  img: string;
}
