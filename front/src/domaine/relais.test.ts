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
