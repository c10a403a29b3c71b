import { describe, expect, it, vi } from 'vitest';
import type { Pont } from '../../../../../domaine/dependances';
import { creerRelais } from '../../../../../domaine/relais';
import type { EntreeJournal } from '../../../../../noyau/commandes';
import { creerActivite } from './activite';
import { classement, minuteDe } from './compter';

const T0 = Date.UTC(2026, 2, 14, 19, 5, 0);

const entree = (viewer: string, autre: Partial<EntreeJournal> = {}): EntreeJournal => ({
  heure: T0,
  jeu: 'kestrad',
  route: 'bombe',
  viewer,
  outil: 'TikFinity',
  methode: 'POST',
  ok: true,
  detail: '',
  ...autre,
});

/** A bridge whose relais_etat answers come in turn (an Error is thrown), and whose events the test sends. */
function monter(reponses: unknown[] = []) {
  const abonnes = new Set<(e: unknown) => void>();
  const ecouter = vi.fn((_nom: string, h: (e: unknown) => void) => {
    abonnes.add(h);
    return () => abonnes.delete(h);
  });
  const appeler = async (nom: string) => {
    if (nom !== 'relais_etat') return null;
    const r = reponses.shift();
    if (r instanceof Error) throw r.message;
    return r;
  };
  const pont = { appeler: appeler as unknown as Pont['appeler'], ecouter: ecouter as unknown as Pont['ecouter'] };
  const horloge = { t: T0 + 30_000 };
  const relais = creerRelais(pont);
  const activite = creerActivite(pont, relais, () => horloge.t);
  const emettre = (e: unknown) => [...abonnes].forEach((h) => h(e));
  return { relais, activite, emettre, ecouter, abonnes, horloge };
}

const journal = (...entrees: EntreeJournal[]) => ({ erreur: null, journal: entrees, port: 7480 });

/** Calls per game in the minute under way, and kestrad's ranking. */
function vue(activite: ReturnType<typeof creerActivite>, t = T0) {
  const m = minuteDe(t);
  const parJeu = Object.fromEntries([...activite.etat.value].map(([jeu, a]) => [jeu, a.minutes.get(m) ?? null]));
  return { parJeu, classement: classement(activite.etat.value.get('kestrad')).map((a) => [a.route, a.n]) };
}

describe('activity store', () => {
  it('counts the events by game, skips what cannot be counted', () => {
    const { activite, emettre } = monter();
    activite.ecouter();
    emettre(entree('a'));
    emettre(entree('b', { ok: false }));
    emettre(entree('c', { jeu: 'bromli', route: 'fruit' }));
    for (const mauvais of [null, 'texte', { jeu: 'kestrad' }, entree('d', { heure: Number.NaN }), { ...entree('e'), ok: 'oui' }]) emettre(mauvais);
    expect(vue(activite)).toEqual({
      parJeu: { kestrad: { ok: 1, echec: 1 }, bromli: { ok: 1, echec: 0 } },
      classement: [['bombe', 1]],
    });
  });

  it('listens once however often asked; stopping stops the counting', () => {
    const { activite, emettre, ecouter, abonnes } = monter();
    activite.ecouter();
    const fin = activite.ecouter();
    expect(ecouter).toHaveBeenCalledTimes(1);
    emettre(entree('a'));
    fin();
    expect(abonnes.size).toBe(0);
    emettre(entree('b'));
    expect(vue(activite).parJeu).toEqual({ kestrad: { ok: 1, echec: 0 } });
  });

  it.each<[string, EntreeJournal[], EntreeJournal[], number]>([
    // case, calls heard before the read, the journal read (newest first), kestrad's calls counted
    ['nothing heard: the whole journal', [], [entree('c'), entree('b'), entree('a')], 3],
    ['a call heard and read counts once', [entree('b')], [entree('c'), entree('b'), entree('a')], 3],
    ['heard after the journal was written: not in it, still counted', [entree('d')], [entree('c'), entree('b')], 3],
    ['two identical calls heard, the same two read', [entree('x'), entree('x')], [entree('x'), entree('x')], 2],
    ['two identical calls heard, three read', [entree('x'), entree('x')], [entree('x'), entree('x'), entree('x')], 3],
    ['other games and broken entries of the journal', [], [entree('a', { jeu: 'bromli' }), { heure: 'hier' } as unknown as EntreeJournal, entree('b')], 1],
  ])('seeded from the first journal read: %s', async (_cas, entendues, lu, compte) => {
    const { relais, activite, emettre } = monter([journal(...lu)]);
    relais.ecouter();
    activite.ecouter();
    entendues.forEach(emettre);
    await relais.lire();
    const c = activite.etat.value.get('kestrad')?.minutes.get(minuteDe(T0));
    expect((c?.ok ?? 0) + (c?.echec ?? 0)).toBe(compte);
  });

  it('seeded once: by the first read that succeeds, never by the later ones', async () => {
    const { relais, activite, emettre } = monter([new Error('hors_application'), journal(entree('b', { route: 'roue' }), entree('a')), journal(entree('z'))]);
    activite.ecouter();
    await relais.lire();
    expect(activite.etat.value.size).toBe(0);
    await relais.lire();
    expect(vue(activite).classement).toEqual([['bombe', 1], ['roue', 1]]);
    emettre(entree('c'));
    await relais.lire();
    // The third read's entry is not counted; the live one is.
    expect(vue(activite).classement).toEqual([['bombe', 2], ['roue', 1]]);
    // Emptying the journal leaves the counts of the run.
    await relais.vider();
    expect(vue(activite).classement).toEqual([['bombe', 2], ['roue', 1]]);
  });

  it('holds no minute the window no longer shows', () => {
    const { activite, emettre, horloge } = monter();
    activite.ecouter();
    emettre(entree('a'));
    horloge.t = T0 + 31 * 60_000;
    emettre(entree('b', { heure: horloge.t, route: 'roue' }));
    expect([...activite.etat.value.get('kestrad')!.minutes.keys()]).toEqual([minuteDe(horloge.t)]);
    expect(vue(activite).classement).toEqual([['roue', 1], ['bombe', 1]]);
  });
});
