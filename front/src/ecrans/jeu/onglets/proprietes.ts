import type { PresentationJeu } from '../../../jeux/presentation';

/** What every tab of the game screen receives from it. */
export interface ProprietesOnglet {
  jeu: PresentationJeu;
  /** Bought or included with Premium. */
  possede: boolean;
  /** The installed version, or undefined. */
  installee: string | undefined;
  /** Opens the purchase dialog for this game. */
  acheter: () => void;
}
