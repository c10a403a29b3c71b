import { BROMLI } from './bromli';
import { GRUX } from './grux';
import { KESTRAD } from './kestrad';
import { MOLTZEPHA } from './moltzepha';
import { ORVANE } from './orvane';
import { QUILLOT } from './quillot';
import type { GroupeActions } from './types';
import { ZANDOR } from './zandor';

export const GROUPES_PAR_JEU: Readonly<Record<string, readonly GroupeActions[]>> = {
  'vexora-bromli': BROMLI,
  'vexora-kestrad': KESTRAD,
  'vexora-orvane': ORVANE,
  'molt-zepha': MOLTZEPHA,
  zandor: ZANDOR,
  quillot: QUILLOT,
  'grux-tanvel': GRUX,
};

/** The action groups of a game in display order; none for a game it does not know. */
export function groupesDe(slug: string): readonly GroupeActions[] {
  return Object.prototype.hasOwnProperty.call(GROUPES_PAR_JEU, slug) ? GROUPES_PAR_JEU[slug]! : [];
}
