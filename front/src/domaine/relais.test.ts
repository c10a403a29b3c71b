import { describe, expect, it, vi } from 'vitest';
import type { Pont } from './dependances';
import { creerRelais } from './relais';

// Each answer of relais_etat in turn; an Error is thrown instead of answered.
function pontRelais(reponses: unknown[]) {
  const appeler = vi.fn(async (nom: string) => {
    if (nom !== 'relais_etat') return null;
    const r = reponses.shift();
    if (r instanceof Error) throw r;
    return r;
  });
  return { appeler: appeler as unknown as Pont['appeler'], ecouter: (() => () => {}) as unknown as Pont['ecouter'], appels: appeler };
}

const etat = (erreur: unknown) => ({ erreur, journal: [], port: 7480 });

describe('relay stopped', () => {
  it.each<[string, unknown[], boolean, boolean, number]>([
    // case, answers of relais_etat, read at first, stopped, reads in all
    ['read at first: port held', [etat('port 7480 déjà pris')], true, true, 1],
    ['read at first: running', [etat(null)], true, false, 1],
    ['never read: reads, port held', [etat('port 7480 déjà pris')], false, true, 1],
    ['never read: reads, running', [etat(null)], false, false, 1],
    ['first read failed: reads again', [new Error('hors_application'), etat('port 7480 déjà pris')], true, true, 2],
    ['no read succeeds: decides nothing', [new Error('hors_application'), new Error('hors_application')], true, false, 2],
    ['an answer without a text error is a running relay', [etat(404)], false, false, 1],
  ])('%s', async (_cas, reponses, lireAvant, attendu, lectures) => {
    const pont = pontRelais(reponses);
    const relais = creerRelais(pont);
    if (lireAvant) await relais.lire();
    expect(await relais.arrete()).toBe(attendu);
    expect(pont.appels.mock.calls.filter(([nom]) => nom === 'relais_etat')).toHaveLength(lectures);
  });
});

describe('journal read while calls come', () => {
  const entree = (viewer: string, heure: number) =>
    ({ heure, jeu: 'kestrad', route: 'bombe', viewer, outil: 'TikFinity', methode: 'POST', ok: true, detail: '' }) as never;

  it.each<[string, string[], string[], string[]]>([
    // case, journal the read answers (newest first), events heard while it was on its way, journal shown
    ['a call handled after the answer stays on top', ['a'], ['b'], ['b', 'a']],
    ['calls already in the answer are not shown twice', ['b', 'a'], ['b'], ['b', 'a']],
    ['several, in the order they came', ['a'], ['b', 'c'], ['c', 'b', 'a']],
    ['nothing heard: the answer as it is', ['b', 'a'], [], ['b', 'a']],
  ])('%s', async (_cas, lu, entendus, montre) => {
    const heure = (v: string) => v.charCodeAt(0);
    let repondre: (v: unknown) => void = () => {};
    let surEvenement: (e: unknown) => void = () => {};
    const pont = {
      appeler: vi.fn(() => new Promise((r) => { repondre = r; })) as unknown as Pont['appeler'],
      ecouter: ((_: string, h: (e: unknown) => void) => { surEvenement = h; return () => {}; }) as unknown as Pont['ecouter'],
    };
    const relais = creerRelais(pont);
    relais.ecouter();
    const lecture = relais.lire();
    for (const v of entendus) surEvenement(entree(v, heure(v)));
    repondre({ erreur: null, journal: lu.map((v) => entree(v, heure(v))), port: 7480 });
    expect(await lecture).toBe(true);
    expect(relais.etat.value.journal.map((e) => e.viewer)).toEqual(montre);
    // Heard after the read: on top, as always.
    surEvenement(entree('z', 200));
    expect(relais.etat.value.journal[0]?.viewer).toBe('z');
  });
});
