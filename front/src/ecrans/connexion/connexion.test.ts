import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleErreurConnexion, creerConnexion, INTERVALLE_MS, LIMITE_MS } from './connexion';

type Reponse = string | { erreur: string };

/** A back end whose connexion_attendre answers from a script, then "attente" forever. */
function backEnd(script: Reponse[], demarrage: Reponse = 'null') {
  const appels: string[] = [];
  const appeler = vi.fn(async (nom: string) => {
    appels.push(nom);
    if (nom === 'connexion_demarrer') {
      if (typeof demarrage === 'object') throw demarrage.erreur;
      return null;
    }
    const r = script.shift() ?? 'attente';
    if (typeof r === 'object') throw r.erreur;
    return r;
  });
  return { appeler, appels, attentes: () => appels.filter((n) => n === 'connexion_attendre').length };
}

function monter(script: Reponse[], demarrage?: Reponse) {
  const b = backEnd(script, demarrage);
  const succes = vi.fn();
  const c = creerConnexion({ appeler: b.appeler as never, succes, texte: (code) => `texte:${cleErreurConnexion(code)}` });
  return { ...b, succes, c };
}

describe('sign-in polling', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('"reseau" three times then "ok": signed in, no message', async () => {
    const m = monter([{ erreur: 'reseau' }, { erreur: 'reseau' }, { erreur: 'reseau' }, 'ok']);
    const fin = m.c.demarrer();
    await vi.advanceTimersByTimeAsync(0);
    expect(m.c.enAttente.value).toBe(true);
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 3);
    expect(m.attentes()).toBe(3);
    expect(m.succes).not.toHaveBeenCalled();
    expect(m.c.enAttente.value).toBe(true);
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS);
    await fin;
    expect(m.attentes()).toBe(4);
    expect(m.succes).toHaveBeenCalledTimes(1);
    expect(m.c.erreur.value).toBe('');
    expect(m.c.enAttente.value).toBe(false);
  });

  it('polls every 2 seconds, not sooner', async () => {
    const m = monter([]);
    void m.c.demarrer();
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS - 1);
    expect(m.attentes()).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(m.attentes()).toBe(1);
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 5);
    expect(m.attentes()).toBe(6);
    m.c.annuler();
  });

  it('cancel during the wait: no further call, no message, no back-end command', async () => {
    const m = monter([]);
    const fin = m.c.demarrer();
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS + 500);
    expect(m.attentes()).toBe(1);
    m.c.annuler();
    expect(m.c.enAttente.value).toBe(false);
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 10);
    await fin;
    expect(m.attentes()).toBe(1);
    expect(m.appels).toEqual(['connexion_demarrer', 'connexion_attendre']);
    expect(m.c.erreur.value).toBe('');
    expect(m.succes).not.toHaveBeenCalled();
  });

  it('"annule" ends the wait and shows its text', async () => {
    const m = monter(['attente', { erreur: 'annule' }]);
    const fin = m.c.demarrer();
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 2);
    await fin;
    expect(m.c.enAttente.value).toBe(false);
    expect(m.c.erreur.value).toBe('texte:cx.err.annule');
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 5);
    expect(m.attentes()).toBe(2);
  });

  it('stops after 10 minutes with the timeout text', async () => {
    const m = monter([]);
    const fin = m.c.demarrer();
    await vi.advanceTimersByTimeAsync(LIMITE_MS - 1);
    expect(m.c.enAttente.value).toBe(true);
    expect(m.c.erreur.value).toBe('');
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS);
    await fin;
    expect(m.c.enAttente.value).toBe(false);
    expect(m.c.erreur.value).toBe('texte:cx.err.expire');
    const appelsALaFin = m.attentes();
    expect(appelsALaFin).toBeGreaterThanOrEqual(LIMITE_MS / INTERVALLE_MS - 1);
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 5);
    expect(m.attentes()).toBe(appelsALaFin);
  });

  it('network failures keep polling until the limit', async () => {
    const m = monter(Array.from({ length: 400 }, () => ({ erreur: 'reseau' })));
    const fin = m.c.demarrer();
    await vi.advanceTimersByTimeAsync(LIMITE_MS + INTERVALLE_MS);
    await fin;
    expect(m.c.erreur.value).toBe('texte:cx.err.expire');
  });

  it('a failing connexion_demarrer shows its text and never waits', async () => {
    const m = monter([], { erreur: 'non_configure' });
    await m.c.demarrer();
    expect(m.c.enAttente.value).toBe(false);
    expect(m.c.erreur.value).toBe('texte:cx.err.non_configure');
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS * 3);
    expect(m.attentes()).toBe(0);
  });

  it('pressing again after an error clears it and starts a fresh 10-minute attempt', async () => {
    const m = monter([{ erreur: 'trop' }]);
    const premier = m.c.demarrer();
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS);
    await premier;
    expect(m.c.erreur.value).toBe('texte:cx.err.trop');
    vi.advanceTimersByTime(LIMITE_MS); // time passes on the idle screen
    const fin = m.c.demarrer();
    expect(m.c.erreur.value).toBe('');
    await vi.advanceTimersByTimeAsync(LIMITE_MS - INTERVALLE_MS);
    expect(m.c.enAttente.value).toBe(true);
    m.c.annuler();
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS);
    await fin;
  });

  it('cancel then restart within the same 2 s: the old loop never polls for the new attempt', async () => {
    const m = monter([]);
    void m.c.demarrer();
    await vi.advanceTimersByTimeAsync(500);
    m.c.annuler();
    void m.c.demarrer();
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(INTERVALLE_MS);
    // Only the new loop polls: one call per 2 s, not two.
    expect(m.attentes()).toBe(1);
    m.c.annuler();
  });
});

describe('sign-in error texts', () => {
  it.each([
    ['non_configure', 'cx.err.non_configure'],
    ['reseau', 'cx.err.reseau'],
    ['expire', 'cx.err.expire'],
    ['annule', 'cx.err.annule'],
    ['trop', 'cx.err.trop'],
    ['etat_invalide', 'cx.err.autre'],
    ['', 'cx.err.autre'],
  ])('%j → %s', (code, cle) => {
    expect(cleErreurConnexion(code)).toBe(cle);
  });
});
