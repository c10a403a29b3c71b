import { act, render } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Pont } from '../../../../../domaine/dependances';
import { creerRelais } from '../../../../../domaine/relais';
import type { EntreeJournal } from '../../../../../noyau/commandes';
import { langue } from '../../../../../textes/i18n';
import type { IdLangue } from '../../../../../textes/langues';
import { creerActivite } from './activite';
import { GraphiqueActivite, HAUTEUR_GRAPHIQUE } from './GraphiqueActivite';
import { entreeEssai } from './entree-essai';

// 19:05:30 UTC: half a minute before the next bar.
const T0 = Date.UTC(2026, 2, 14, 19, 5, 0);
const MIN = 60_000;
const MAINTENANT = T0 + 30_000;

const entree = (decalage: number, autre: Partial<EntreeJournal> = {}) => entreeEssai(MAINTENANT + decalage, autre);

function monter(entrees: EntreeJournal[] = []) {
  const abonnes: ((e: unknown) => void)[] = [];
  const pont = {
    appeler: (async () => null) as unknown as Pont['appeler'],
    ecouter: ((_n: string, h: (e: unknown) => void) => (abonnes.push(h), () => {})) as unknown as Pont['ecouter'],
  };
  const activite = creerActivite(pont, creerRelais(pont));
  activite.ecouter();
  const emettre = (e: EntreeJournal) => act(() => abonnes.forEach((h) => h(e)));
  entrees.forEach((e) => abonnes.forEach((h) => h(e)));
  const rendu = render(<GraphiqueActivite jeu="kestrad" activite={activite} />);
  return { rendu, emettre };
}

const svg = (rendu: ReturnType<typeof render>) => rendu.container.querySelector('svg');
const avance = (ms: number) =>
  act(async () => {
    vi.advanceTimersByTime(ms);
  });

/** The bars that hold calls: index, then the ok and failed rectangles' [y, height] (null when absent). */
function barres(rendu: ReturnType<typeof render>) {
  const rect = (g: Element, classe: string) => {
    const r = g.querySelector(`.${classe}`);
    return r ? [Number(r.getAttribute('y')), Number(r.getAttribute('height'))] : null;
  };
  return [...rendu.container.querySelectorAll('svg g[data-minute]')].flatMap((g, i) => {
    const ok = rect(g, 'activite-liens__ok');
    const echec = rect(g, 'activite-liens__echec');
    return ok || echec ? [{ i, ok, echec }] : [];
  });
}

describe('activity chart', () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: MAINTENANT });
    langue.value = 'fr';
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('thirty bars, stacked, their heights proportional to the busiest minute', () => {
    const H = HAUTEUR_GRAPHIQUE;
    const { rendu } = monter([
      // Now: 2 delivered, 2 failed (the busiest). Five minutes back: 2 failed. A minute back: 1 delivered.
      entree(0), entree(-1000), entree(-2000, { ok: false }), entree(-3000, { ok: false }),
      entree(-5 * MIN, { ok: false }), entree(-5 * MIN + 1000, { ok: false }),
      entree(-MIN),
      entree(0, { jeu: 'bromli' }), entree(0, { jeu: 'bromli' }), entree(0, { jeu: 'bromli' }),
    ]);
    expect(rendu.container.querySelectorAll('svg g[data-minute]')).toHaveLength(30);
    expect(barres(rendu)).toEqual([
      { i: 24, ok: null, echec: [H / 2, H / 2] },
      { i: 28, ok: [H * 0.75, H / 4], echec: null },
      // Delivered from the base, failed on top of them: the two meet at half height.
      { i: 29, ok: [H / 2, H / 2], echec: [0, H / 2] },
    ]);
    const couleurs = [...rendu.container.querySelectorAll('svg rect')].map((r) => r.getAttribute('class'));
    expect(new Set(couleurs)).toEqual(new Set(['activite-liens__ok', 'activite-liens__echec']));
  });

  it.each<[IdLangue, EntreeJournal[], string]>([
    ['fr', [entree(0), entree(-MIN), entree(-2 * MIN)], 'Appels des 30 dernières minutes : 3'],
    [
      'fr',
      [...Array.from({ length: 10 }, (_, i) => entree(-i * 1000)), entree(-29 * MIN, { ok: false }), entree(-20 * MIN, { ok: false }), entree(-31 * MIN)],
      'Appels des 30 dernières minutes : 12, dont 2 en échec',
    ],
    ['en', [entree(0), entree(0, { ok: false }), entree(0, { jeu: 'bromli', ok: false })], 'Calls in the last 30 minutes: 2, 1 of them failed'],
  ])('its summary for those who cannot see it (%s)', (id, entrees, texte) => {
    langue.value = id;
    const { rendu } = monter(entrees);
    expect(svg(rendu)!.getAttribute('role')).toBe('img');
    expect(svg(rendu)!.getAttribute('aria-label')).toBe(texte);
  });

  it('the ranking is a plain list, of this game\'s delivered calls since the start', () => {
    const { rendu } = monter([
      entree(-2 * 60 * MIN, { route: 'roue' }),
      entree(-2 * 60 * MIN + 1, { route: 'roue' }),
      entree(0, { route: 'tourelle' }),
      entree(1, { route: 'bombe', ok: false }),
      entree(2, { route: 'fruit', jeu: 'bromli' }),
    ]);
    const items = [...rendu.container.querySelectorAll('ol li')].map((li) => [...li.children].map((c) => c.textContent));
    expect(items).toEqual([['roue', '2'], ['tourelle', '1']]);
  });

  it.each<[string, EntreeJournal[], boolean]>([
    // case, entries, a ranking shown
    ['nothing at all', [], false],
    ['only other games', [entree(0, { jeu: 'bromli' })], false],
    ['only calls older than 30 minutes', [entree(-31 * MIN), entree(-40 * MIN, { ok: false })], true],
  ])('empty: one quiet line, no chart, and no timer (%s)', (_cas, entrees, classement) => {
    const { rendu } = monter(entrees);
    expect(svg(rendu)).toBeNull();
    expect(rendu.container.querySelector('.activite-liens__vide')!.textContent).toBe('Aucun appel pour ce jeu ces 30 dernières minutes.');
    expect(rendu.container.querySelector('ol') !== null).toBe(classement);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('shows a new call at once, then moves once a minute while bars are there, and stops after', async () => {
    const setTimeout_ = vi.spyOn(globalThis, 'setTimeout');
    const setInterval_ = vi.spyOn(globalThis, 'setInterval');
    const { rendu, emettre } = monter();
    expect(vi.getTimerCount()).toBe(0);
    emettre(entree(0, { jeu: 'bromli' }));
    expect(vi.getTimerCount()).toBe(0);

    emettre(entree(0));
    expect(barres(rendu).map((b) => b.i)).toEqual([29]);
    expect(vi.getTimerCount()).toBe(1);
    // More calls in the same minute: the same single timer.
    emettre(entree(1000, { ok: false }));
    emettre(entree(2000));
    expect(vi.getTimerCount()).toBe(1);
    expect(setTimeout_).toHaveBeenCalledTimes(1);

    // Half a minute to the next bar, then one step a minute: the bar moves back one place each time.
    await avance(30_000 + 50);
    expect(barres(rendu).map((b) => b.i)).toEqual([28]);
    for (let pas = 2; pas <= 29; pas++) {
      await avance(MIN);
      expect(barres(rendu).map((b) => b.i)).toEqual([29 - pas]);
      expect(vi.getTimerCount()).toBe(1);
    }
    expect(setTimeout_).toHaveBeenCalledTimes(30);
    expect(setTimeout_.mock.calls.every(([, ms]) => (ms ?? 0) <= MIN + 50)).toBe(true);

    // Its minute is now 30 minutes back: the quiet line, and no timer left.
    await avance(MIN);
    expect(svg(rendu)).toBeNull();
    expect(rendu.container.querySelector('.activite-liens__vide')).not.toBeNull();
    expect(vi.getTimerCount()).toBe(0);
    await avance(60 * MIN);
    expect(setTimeout_).toHaveBeenCalledTimes(30);
    expect(setInterval_).not.toHaveBeenCalled();
  });

  it('holds no timer once it is gone', async () => {
    const { rendu } = monter([entree(0)]);
    expect(vi.getTimerCount()).toBe(1);
    act(() => rendu.unmount());
    expect(vi.getTimerCount()).toBe(0);
  });
});
