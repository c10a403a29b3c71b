import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EtatJeu } from './etat';
import { suivreJeu } from './suivi';

const EN_JEU = { status: 200, corps: JSON.stringify({ scene: 'jeu', mode: 'solo' }) };
const FERME = { status: 0, corps: '' };

/** A game whose answer the test changes, a stored handle, a window that may be hidden. */
function monter(reponse: { status: number; corps: string } | 'echec' = EN_JEU) {
  const s = { reponse, pseudo: '@My.Name!', cachee: false, etats: [] as (EtatJeu | null)[], appels: [] as string[] };
  const appeler = vi.fn(async (_nom: string, args: { url: string }) => {
    s.appels.push(args.url);
    if (args.url.includes('/moi')) throw 'ignored';
    if (s.reponse === 'echec') throw 'reseau';
    return s.reponse;
  });
  const arreter = suivreJeu(
    { appeler: appeler as never, port: 7444, lirePseudo: () => s.pseudo, cachee: () => s.cachee },
    (e) => s.etats.push(e),
  );
  const sondes = () => s.appels.filter((u) => u.endsWith('/etat')).length;
  const moi = () => s.appels.filter((u) => u.includes('/moi'));
  return { s, arreter, sondes, moi };
}

describe('following the game', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('polls every 2 s while the game answers, sends the handle once, and stops when told', async () => {
    const { s, arreter, sondes, moi } = monter();
    await vi.advanceTimersByTimeAsync(0);
    expect(s.appels[0]).toBe('http://127.0.0.1:7444/etat');
    expect(s.etats).toEqual([{ scene: 'jeu', mode: 'solo', versus: null }]);
    expect(moi()).toEqual(['http://127.0.0.1:7444/moi?username=My.Name']);
    await vi.advanceTimersByTimeAsync(1999);
    expect(sondes()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(sondes()).toBe(2);
    await vi.advanceTimersByTimeAsync(4000);
    expect(sondes()).toBe(4);
    expect(moi()).toHaveLength(1);
    arreter();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sondes()).toBe(4);
  });

  it.each([
    ['a game that does not answer', FERME],
    ['a status 404', { status: 404, corps: 'not found' }],
    ['a failed call', 'echec' as const],
  ])('%s: closed, every 6 s, no handle sent', async (_nom, reponse) => {
    const { s, sondes, moi, arreter } = monter(reponse);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.etats).toEqual([null]);
    await vi.advanceTimersByTimeAsync(5999);
    expect(sondes()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(sondes()).toBe(2);
    expect(moi()).toEqual([]);
    arreter();
  });

  it('slows to 6 s while the window is hidden, even with the game running', async () => {
    const { s, sondes, arreter } = monter();
    s.cachee = true;
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(5999);
    expect(sondes()).toBe(1);
    s.cachee = false;
    await vi.advanceTimersByTimeAsync(1);
    expect(sondes()).toBe(2);
    await vi.advanceTimersByTimeAsync(2000);
    expect(sondes()).toBe(3);
    arreter();
  });

  it('sends the handle again to the next run of the game, and a handle stored later at the next poll', async () => {
    const { s, moi, arreter } = monter();
    s.pseudo = '';
    await vi.advanceTimersByTimeAsync(0);
    expect(moi()).toEqual([]);
    s.pseudo = 'lina.live';
    await vi.advanceTimersByTimeAsync(2000);
    expect(moi()).toEqual(['http://127.0.0.1:7444/moi?username=lina.live']);
    await vi.advanceTimersByTimeAsync(2000);
    expect(moi()).toHaveLength(1);
    s.reponse = FERME;
    await vi.advanceTimersByTimeAsync(2000);
    s.reponse = EN_JEU;
    await vi.advanceTimersByTimeAsync(6000);
    expect(moi()).toHaveLength(2);
    expect(s.etats.map((e) => e !== null)).toEqual([true, true, true, false, true]);
    arreter();
  });

  it('a handle that cleans to nothing is not sent', async () => {
    const { s, moi, arreter } = monter();
    s.pseudo = '@@@ ';
    await vi.advanceTimersByTimeAsync(2000);
    expect(moi()).toEqual([]);
    arreter();
  });

  it('an answer arriving after the panel went away is dropped and nothing more is scheduled', async () => {
    let repondre: (r: unknown) => void = () => {};
    const appeler = vi.fn(() => new Promise((ok) => (repondre = ok)));
    const surEtat = vi.fn();
    const arreter = suivreJeu({ appeler: appeler as never, port: 7444, lirePseudo: () => 'lina', cachee: () => false }, surEtat);
    arreter();
    repondre(EN_JEU);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(surEtat).not.toHaveBeenCalled();
    expect(appeler).toHaveBeenCalledTimes(1);
  });
});
