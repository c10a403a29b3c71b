import type { Ton } from './types';

const COULEURS: Readonly<Record<string, string>> = {
  gold: '#ffd24a',
  red: '#ff3b5c',
  rouge: '#ff3b5c',
  green: '#3ee07a',
  cyan: '#25f4ee',
  violet: '#a854f7',
  rose: '#ff2d6b',
  orange: '#ff8a1f',
  blue: '#3d8bff',
  bleu: '#3d8bff',
};

/** The colour of a group's tone; a name it does not know is shown in cyan. */
export function couleurTon(ton: Ton | string): string {
  return Object.prototype.hasOwnProperty.call(COULEURS, ton) ? COULEURS[ton]! : COULEURS.cyan!;
}
