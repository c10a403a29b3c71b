import { describe, expect, it, vi } from 'vitest';
import type { EntreeJournal, Manques } from '../noyau/commandes';
import type { Pont } from './dependances';
import { creerManques, INTERVALLE_SONDE_MS } from './manques';

const entree = (autre: Partial<EntreeJournal>): EntreeJournal => ({
  heure: 1000,
  jeu: 'kestrad',
  route: 'bombe',
  viewer: 'luna',
  outil: 'TikFinity',
  methode: 'POST',
  ok: false,
  detail: 'jeu fermé',
  ...autre,
});

const appel = (id: number, viewer = `v${id}`) => ({ heure: 1000, id, outil: 'TikFinity', route: 'bombe', viewer });

/** A bridge answering relais_manques with each answer in turn (the last one repeats), and timers held by the test. */
function monter(reponses: unknown[] = [{}], autres: Record<string, (args: unknown) => unknown> = {}) {
  const minuteurs: { ms: number; f: () => void; annule: boolean }[] = [];
  const auditeurs: ((e: unknown) => void)[] = [];
  const appeler = vi.fn(async (nom: string, args?: unknown) => {
    if (nom === 'relais_manques') {
      const r = reponses.length > 1 ? reponses.shift() : reponses[0];
      if (r instanceof Error) throw r.message;
      return r;
    }
    const f = autres[nom];
    return f ? f(args) : null;
  });
  const pont = {
    appeler: appeler as unknown as Pont['appeler'],
    ecouter: ((_n: string, h: (e: unknown) => void) => {
      auditeurs.push(h);
      return () => {};
    }) as unknown as Pont['ecouter'],
  };
  const manques = creerManques(pont, (ms, f) => {
    const m = { ms, f, annule: false };
    minuteurs.push(m);
    return () => {
      m.annule = true;
    };
  });
  manques.ecouter();
  const emettre = (e: EntreeJournal) => auditeurs.forEach((h) => h(e));
  const actifs = () => minuteurs.filter((m) => !m.annule);
  const lectures = () => appeler.mock.calls.filter(([nom]) => nom === 'relais_manques').length;
  /** Fires the pending timers and lets the reads they start settle. */
  const sonner = async () => {
    for (const m of actifs()) {
      m.annule = true;
      m.f();
    }
    await new Promise((r) => setTimeout(r, 0));
  };
  return { manques, appeler, emettre, actifs, lectures, sonner };
}

const attendreLecture = () => new Promise((r) => setTimeout(r, 0));

describe('kept calls heard from the relay events', () => {
  it.each<[string, Manques, EntreeJournal, Manques]>([
    ['a call the game did not answer is added, the game not answering', {}, entree({ manque: 4 }),
      { kestrad: { appels: [{ heure: 1000, id: 4, outil: 'TikFinity', route: 'bombe', viewer: 'luna' }], joignable: false } }],
    ['a failed call without a kept call (the game refused it) adds nothing', {}, entree({ detail: 'panne' }), {}],
    ['a replay that reached the game removes its call', { kestrad: { appels: [appel(1), appel(2)], joignable: true } },
      entree({ ok: true, detail: '', manque: 1, rejeu: true }), { kestrad: { appels: [appel(2)], joignable: true } }],
    ['a replay the game refused also removes it (the game received it)', { kestrad: { appels: [appel(1)], joignable: true } },
      entree({ detail: 'panne', manque: 1, rejeu: true }), {}],
    ['a replay without answer keeps it and marks the game silent', { kestrad: { appels: [appel(1)], joignable: true } },
      entree({ manque: 1, rejeu: true }), { kestrad: { appels: [appel(1)], joignable: false } }],
    ['a call that reached the game shows it answers again', { kestrad: { appels: [appel(1)], joignable: false } },
      entree({ ok: true, detail: '' }), { kestrad: { appels: [appel(1)], joignable: true } }],
    ['another game answering changes nothing here', { kestrad: { appels: [appel(1)], joignable: false } },
      entree({ jeu: 'bromli', ok: true, detail: '' }), { kestrad: { appels: [appel(1)], joignable: false } }],
  ])('%s', (_cas, avant, e, apres) => {
    const { manques, emettre } = monter();
    manques.etat.value = avant;
    emettre(e);
    expect(manques.etat.value).toEqual(apres);
  });
});

describe('following a game', () => {
  it('no timer at rest: nothing kept, one read and nothing after', async () => {
    const { manques, actifs, lectures } = monter([{}]);
    const fin = manques.suivre('kestrad');
    await attendreLecture();
    expect(lectures()).toBe(1);
    expect(actifs()).toEqual([]);
    fin();
  });

  it('reads again every few seconds while the game does not answer, and stops once it does', async () => {
    const silencieux = { kestrad: { appels: [appel(1)], joignable: false } };
    const revenu = { kestrad: { appels: [appel(1)], joignable: true } };
    const { manques, actifs, lectures, sonner } = monter([silencieux, silencieux, revenu]);
    const fin = manques.suivre('kestrad');
    await attendreLecture();
    expect(actifs().map((m) => m.ms)).toEqual([INTERVALLE_SONDE_MS]);
    await sonner();
    expect(lectures()).toBe(2);
    expect(actifs()).toHaveLength(1);
    await sonner();
    expect(lectures()).toBe(3);
    expect(manques.etat.value.kestrad?.joignable).toBe(true);
    expect(actifs()).toEqual([]);
    fin();
  });

  it('a call kept while followed starts the probing; leaving stops it', async () => {
    const { manques, emettre, actifs } = monter([{}]);
    const fin = manques.suivre('kestrad');
    await attendreLecture();
    expect(actifs()).toEqual([]);
    emettre(entree({ manque: 9 }));
    expect(actifs()).toHaveLength(1);
    emettre(entree({ manque: 10 }));
    expect(actifs()).toHaveLength(1);  // one pace, however many calls
    fin();
    expect(actifs()).toEqual([]);
  });

  it('an unreadable answer is an empty store', async () => {
    const { manques } = monter([{ kestrad: { appels: 'x', joignable: true }, bromli: 3 }]);
    expect(await manques.lire()).toBe(true);
    expect(manques.etat.value).toEqual({});
  });
});

describe('sending and forgetting', () => {
  it('a second press while sending does not reach the back end; the result comes back, the list is read again', async () => {
    let finir: (v: unknown) => void = () => {};
    const { manques, appeler, lectures } = monter([{}], {
      relais_envoyer_manques: () => new Promise((r) => (finir = r)),
    });
    const premier = manques.envoyer('kestrad');
    expect(manques.envois.value.has('kestrad')).toBe(true);
    expect(await manques.envoyer('kestrad')).toBe('envoi_en_cours');
    finir({ envoyes: 3, restants: 0 });
    expect(await premier).toEqual({ envoyes: 3, restants: 0 });
    expect(appeler.mock.calls.filter(([n]) => n === 'relais_envoyer_manques')).toEqual([['relais_envoyer_manques', { jeu: 'kestrad' }]]);
    expect(manques.envois.value.size).toBe(0);
    expect(lectures()).toBe(1);
  });

  it('a refusal of the back end comes back as its text', async () => {
    const { manques } = monter([{}], {
      relais_envoyer_manques: () => {
        throw 'envoi_en_cours';
      },
      relais_renvoyer: () => {
        throw 'appel_absent';
      },
    });
    expect(await manques.envoyer('kestrad')).toBe('envoi_en_cours');
    expect(await manques.renvoyer(3)).toBe('appel_absent');
  });

  it('forgetting empties the game at once and tells the back end; a resend says whether the game took it', async () => {
    const { manques, appeler } = monter([{}], { relais_renvoyer: () => ({ envoye: false }) });
    manques.etat.value = { kestrad: { appels: [appel(1)], joignable: true }, bromli: { appels: [appel(2)], joignable: false } };
    expect(manques.garde('kestrad', 1)).toBe(true);
    expect(manques.garde('kestrad', 2)).toBe(false);
    expect(manques.garde('kestrad', undefined)).toBe(false);
    await manques.oublier('kestrad');
    expect(appeler).toHaveBeenCalledWith('relais_oublier_manques', { jeu: 'kestrad' });
    expect(manques.garde('kestrad', 1)).toBe(false);
    expect(await manques.renvoyer(2)).toBe(false);
    expect(appeler).toHaveBeenCalledWith('relais_renvoyer', { id: 2 });
  });
});
