import { describe, expect, it } from 'vitest';
import type { EntreeJournal } from '../../../../../noyau/commandes';
import { classement, compter, elaguer, fenetre, minuteDe, totaux, type Activite } from './compter';
import { entreeEssai } from './entree-essai';

// 19:05:00.000 UTC: a minute's first millisecond.
const T0 = Date.UTC(2026, 2, 14, 19, 5, 0);
const M0 = minuteDe(T0);
const S = 1000;
const MIN = 60 * S;

const entree = (decalage: number, autre: Partial<EntreeJournal> = {}) => entreeEssai(T0 + decalage, autre);

const tout = (entrees: EntreeJournal[], maintenant: number, depart: Activite = new Map()) =>
  entrees.reduce((a, e) => compter(elaguer(a, maintenant), e, maintenant), depart);

/** The game's non-empty minutes, as minute offsets from T0's: [ok, failed]. */
const minutes = (a: Activite, jeu = 'kestrad') =>
  Object.fromEntries([...(a.get(jeu)?.minutes ?? [])].map(([m, c]) => [m - M0, [c.ok, c.echec]]));

describe('minute buckets', () => {
  it.each<[string, EntreeJournal[], number, Record<number, [number, number]>]>([
    // case, entries, now (from T0), expected buckets
    ['one minute holds its first and last millisecond', [entree(0), entree(59_999, { ok: false })], 59_999, { 0: [1, 1] }],
    ['the next millisecond opens the next minute', [entree(59_999), entree(60_000), entree(60_001, { ok: false })], 61 * S, { 0: [1, 0], 1: [1, 1] }],
    ['29 minutes back is the window\'s first bar', [entree(-29 * MIN)], S, { [-29]: [1, 0] }],
    ['one millisecond before it is dropped', [entree(-29 * MIN - 1), entree(-45 * MIN, { ok: false })], S, {}],
    ['a time ahead of the clock counts now', [entree(5 * MIN), entree(20 * S, { ok: false })], 10 * S, { 0: [1, 1] }],
    ['another game has its own buckets', [entree(0, { jeu: 'bromli' }), entree(S)], 2 * S, { 0: [1, 0] }],
  ])('%s', (_cas, entrees, maintenant, attendu) => {
    expect(minutes(tout(entrees, T0 + maintenant))).toEqual(attendu);
  });

  it('an entry that changes nothing (failed, older than the window) leaves the same object', () => {
    const a = tout([entree(0)], T0 + S);
    expect(compter(a, entree(-40 * MIN, { ok: false }), T0 + S)).toBe(a);
  });
});

describe('the window slides with the clock', () => {
  // A call at 19:05:10 and a failed one at 19:15:10.
  const activite = tout([entree(10 * S), entree(10 * MIN + 10 * S, { ok: false })], T0 + 10 * MIN + 10 * S);

  it.each<[string, number, number, [number, number, number][], number]>([
    // case, now (from T0), first bar (minute from T0), bars with calls [index, ok, failed], minutes kept after pruning
    ['both calls shown, the latest in the last bar', 10 * MIN + 10 * S, -19, [[19, 1, 0], [29, 0, 1]], 2],
    ['the first call in the first bar', 29 * MIN + 59_999, 0, [[0, 1, 0], [10, 0, 1]], 2],
    ['it leaves when its minute is 30 minutes back', 30 * MIN, 1, [[9, 0, 1]], 1],
    ['then the other one', 40 * MIN, 11, [], 0],
  ])('%s', (_cas, maintenant, premiere, pleines, gardees) => {
    const t = T0 + maintenant;
    const barres = fenetre(activite.get('kestrad'), t);
    expect(barres).toHaveLength(30);
    expect(barres[0]!.minute - M0).toBe(premiere);
    expect(barres[29]!.minute).toBe(minuteDe(t));
    expect(barres.flatMap((b, i) => (b.ok + b.echec > 0 ? [[i, b.ok, b.echec]] : []))).toEqual(pleines);
    const elaguee = elaguer(activite, t);
    expect(elaguee.get('kestrad')?.minutes.size ?? 0).toBe(gardees);
    // Nothing to drop: the very same object, so no store write re-renders anything.
    expect(elaguee === activite).toBe(gardees === 2);
  });

  it('pruning keeps a game\'s ranking and forgets a game with neither', () => {
    const a = tout([entree(0, { jeu: 'bromli', ok: false }), entree(0)], T0 + S);
    const plusTard = elaguer(a, T0 + 2 * 60 * MIN);
    expect([...plusTard.keys()]).toEqual(['kestrad']);
    expect(classement(plusTard.get('kestrad'))).toEqual([{ route: 'bombe', n: 1, derniere: T0 }]);
  });

  it('totals of the window', () => {
    expect(totaux(fenetre(activite.get('kestrad'), T0 + 11 * MIN))).toEqual({ total: 2, echecs: 1 });
    expect(totaux(fenetre(undefined, T0))).toEqual({ total: 0, echecs: 0 });
  });
});

describe('ranking', () => {
  const e = (route: string, decalage: number, autre: Partial<EntreeJournal> = {}) => entree(decalage, { route, ...autre });
  it.each<[string, EntreeJournal[], [string, number][]]>([
    // case, entries in the order they came, the ranking of kestrad
    ['most calls first', [e('roue', 1), e('bombe', 2), e('tourelle', 3), e('bombe', 4), e('tourelle', 5), e('bombe', 6)], [['bombe', 3], ['tourelle', 2], ['roue', 1]]],
    ['a tie goes to the latest call', [e('bombe', 10), e('roue', 20)], [['roue', 1], ['bombe', 1]]],
    ['latest by its time, not by its arrival', [e('roue', 20), e('bombe', 10)], [['roue', 1], ['bombe', 1]]],
    ['a tie at one time goes by name', [e('tourelle', 10), e('bombe', 10)], [['bombe', 1], ['tourelle', 1]]],
    ['other games are left out', [e('bombe', 1, { jeu: 'bromli' }), e('bombe', 2, { jeu: 'bromli' }), e('roue', 3)], [['roue', 1]]],
    ['failed calls fired nothing: they do not rank', [e('bombe', 1, { ok: false }), e('bombe', 2, { ok: false }), e('roue', 3)], [['roue', 1]]],
    ['a call older than the window still ranks', [e('bombe', -2 * 60 * MIN)], [['bombe', 1]]],
    ['an entry without a label does not rank', [e('', 1)], []],
    ['five at most', ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map((r, i) => e(r, i)), [['g', 1], ['f', 1], ['e', 1], ['d', 1], ['c', 1]]],
    ['a label named like an object member', [e('__proto__', 1), e('constructor', 2), e('__proto__', 3)], [['__proto__', 2], ['constructor', 1]]],
  ])('%s', (_cas, entrees, attendu) => {
    const a = tout(entrees, T0 + MIN);
    expect(classement(a.get('kestrad')).map((x) => [x.route, x.n])).toEqual(attendu);
  });
});
