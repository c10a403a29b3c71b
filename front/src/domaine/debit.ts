// Speed and time left of a download, from the progress events alone: the launcher's events carry
// bytes received and the total, so the front end keeps the recent samples and measures over them.

export interface Echantillon {
  t: number;
  recu: number;
}

/** Samples older than this leave the measure: the speed follows the current connection. */
export const FENETRE_MS = 3000;
/** Below this span the measure is noise: nothing is shown yet. */
export const DUREE_MIN_MS = 500;

export function ajouterEchantillon(echantillons: readonly Echantillon[], e: Echantillon): Echantillon[] {
  // A restart (fewer bytes than before) begins a new measure.
  const suite = echantillons.length && e.recu < echantillons[echantillons.length - 1]!.recu ? [] : [...echantillons];
  suite.push(e);
  while (suite.length > 2 && e.t - suite[0]!.t > FENETRE_MS) suite.shift();
  return suite;
}

/** Bytes per second over the kept samples, or null while there is too little to measure. */
export function debit(echantillons: readonly Echantillon[]): number | null {
  if (echantillons.length < 2) return null;
  const a = echantillons[0]!;
  const b = echantillons[echantillons.length - 1]!;
  const dt = b.t - a.t;
  if (dt < DUREE_MIN_MS) return null;
  return ((b.recu - a.recu) * 1000) / dt;
}

/** Seconds left at the current speed; null when the total or the speed is unknown. */
export function secondesRestantes(recu: number, total: number | null, vitesse: number | null): number | null {
  if (total === null || !(total > 0) || vitesse === null || !(vitesse > 0)) return null;
  return Math.max(0, Math.ceil((total - recu) / vitesse));
}
