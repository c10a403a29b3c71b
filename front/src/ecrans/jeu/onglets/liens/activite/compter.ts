import type { EntreeJournal } from '../../../../../noyau/commandes';

export const MINUTE_MS = 60_000;
export const FENETRE_MINUTES = 30;
export const TAILLE_CLASSEMENT = 5;

export interface Compte {
  ok: number;
  echec: number;
}

/** One bar of the chart: `minute` is the entry's time floored to the minute, in minutes since 1970. */
export interface Barre extends Compte {
  minute: number;
}

export interface ActionComptee {
  route: string;
  n: number;
  /** The time of its latest call: of two equal counts, the latest comes first. */
  derniere: number;
}

/** A game's counts: its calls per minute over the window, its delivered calls per action since the page started. */
export interface ActiviteJeu {
  minutes: ReadonlyMap<number, Compte>;
  actions: ReadonlyMap<string, ActionComptee>;
}

/** Maps rather than records: a game's or an action's name comes from outside and may be "__proto__". */
export type Activite = ReadonlyMap<string, ActiviteJeu>;

export const minuteDe = (heure: number) => Math.floor(heure / MINUTE_MS);

/** The oldest minute the window still shows: the window ends with the minute under way. */
export const premiereMinute = (maintenant: number) => minuteDe(maintenant) - FENETRE_MINUTES + 1;

/** Until the next minute starts, a little after it so that the clock has surely passed it. */
export const avantMinuteSuivante = (maintenant: number) => MINUTE_MS - (maintenant % MINUTE_MS) + 50;

/**
 * The activity with one more entry. An entry stamped after `maintenant` (the shell's clock a little
 * ahead of the page's) counts in the minute under way; one older than the window counts only in the
 * ranking. Only delivered calls rank: a failed one fired nothing in the game.
 */
export function compter(activite: Activite, e: EntreeJournal, maintenant: number): Activite {
  const heure = Math.min(e.heure, maintenant);
  const avant = activite.get(e.jeu);
  let minutes = avant?.minutes ?? new Map<number, Compte>();
  let actions = avant?.actions ?? new Map<string, ActionComptee>();
  const minute = minuteDe(heure);
  if (minute >= premiereMinute(maintenant)) {
    const c = minutes.get(minute) ?? { ok: 0, echec: 0 };
    minutes = new Map(minutes).set(minute, e.ok ? { ok: c.ok + 1, echec: c.echec } : { ok: c.ok, echec: c.echec + 1 });
  }
  if (e.ok && e.route !== '') {
    const a = actions.get(e.route);
    actions = new Map(actions).set(e.route, { route: e.route, n: (a?.n ?? 0) + 1, derniere: Math.max(a?.derniere ?? heure, heure) });
  }
  if (avant && minutes === avant.minutes && actions === avant.actions) return activite;
  if (!avant && minutes.size === 0 && actions.size === 0) return activite;
  return new Map(activite).set(e.jeu, { minutes, actions });
}

/** Drops the minutes the window no longer shows; the same object when none went, so nothing re-renders. */
export function elaguer(activite: Activite, maintenant: number): Activite {
  const debut = premiereMinute(maintenant);
  let resultat: Map<string, ActiviteJeu> | null = null;
  for (const [jeu, a] of activite) {
    if (![...a.minutes.keys()].some((m) => m < debut)) continue;
    const minutes = new Map([...a.minutes].filter(([m]) => m >= debut));
    resultat ??= new Map(activite);
    if (minutes.size === 0 && a.actions.size === 0) resultat.delete(jeu);
    else resultat.set(jeu, { minutes, actions: a.actions });
  }
  return resultat ?? activite;
}

/** The window's thirty bars, oldest first, empty minutes included. */
export function fenetre(a: ActiviteJeu | undefined, maintenant: number): Barre[] {
  const debut = premiereMinute(maintenant);
  return Array.from({ length: FENETRE_MINUTES }, (_, i) => {
    const c = a?.minutes.get(debut + i);
    return { minute: debut + i, ok: c?.ok ?? 0, echec: c?.echec ?? 0 };
  });
}

export function totaux(barres: readonly Barre[]): { total: number; echecs: number } {
  let total = 0;
  let echecs = 0;
  for (const b of barres) {
    total += b.ok + b.echec;
    echecs += b.echec;
  }
  return { total, echecs };
}

/** The actions delivered most often; of equal counts the latest first, then by name so the order is stable. */
export function classement(a: ActiviteJeu | undefined, taille = TAILLE_CLASSEMENT): ActionComptee[] {
  return [...(a?.actions.values() ?? [])]
    .sort((x, y) => y.n - x.n || y.derniere - x.derniere || (x.route < y.route ? -1 : x.route > y.route ? 1 : 0))
    .slice(0, taille);
}
