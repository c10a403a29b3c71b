import type { appeler, ecouter } from '../noyau/pont';

/** What every store receives instead of reaching for the bridge itself, so that tests hand in their own. */
export interface Pont {
  appeler: typeof appeler;
  ecouter: typeof ecouter;
}
