import { describe, expect, it, vi } from 'vitest';
import { creerEtatCadre } from './etat';
import { routeInitiale } from '../apercu/demande';

type Reponses = Record<string, unknown | (() => unknown)>;

/** A back end answering from a table; an Error value is thrown as its message (a bare string). */
function monter(reponses: Reponses, query = '', dansShell = false) {
  const appels: { nom: string; args: unknown }[] = [];
  const appeler = vi.fn(async (nom: string, args?: unknown) => {
    appels.push({ nom, args });
    const r = reponses[nom];
    const v = typeof r === 'function' ? (r as () => unknown)() : r;
    if (v instanceof Error) throw v.message;
    return v;
  });
  const etat = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell, query });
  return { etat, appels, appeler };
}

const profilValide = { ok: true, compte: { nom: 'Lina', avatar: '' }, jeux: [], vente: {} };
const attendreCalme = () => new Promise((r) => setTimeout(r, 0));

describe('start-up', () => {
  it('makes the four calls together and applies their answers', async () => {
    const { etat, appels } = monter({
      session_ouverte: true,
      catalogue: [{ id: 'zandor', version: '2.0.0' }],
      relais_etat: { erreur: 'port occupé', journal: [], port: 7480 },
      jeux_installes: { zandor: '1.0.0' },
      api: { status: 200, corps: profilValide },
    });
    const demarrage = etat.demarrer();
    // The profile question leaves with them (its answer is taken once the session is known open).
    expect(appels.map((a) => a.nom).sort()).toEqual(['api', 'catalogue', 'jeux_installes', 'relais_etat', 'session_ouverte']);
    await demarrage;
    await attendreCalme();
    expect(etat.session.connecte.value).toBe(true);
    expect(etat.installations.versions.value).toEqual([{ id: 'zandor', version: '2.0.0' }]);
    expect(etat.relais.etat.value.erreur).toBe('port occupé');
    expect(etat.installations.installes.value).toEqual({ zandor: '1.0.0' });
    expect(appels.filter((a) => a.nom === 'api')).toEqual([{ nom: 'api', args: { chemin: 'games/moi.php', corps: {} } }]);
    expect(etat.session.profil.value).toEqual(profilValide);
  });

  it('each failure has its own default', async () => {
    const { etat } = monter({
      session_ouverte: new Error('boom'),
      catalogue: new Error('reseau'),
      relais_etat: new Error('x'),
      jeux_installes: new Error('y'),
    });
    etat.installations.installes.value = { grux: '0.9' };
    await etat.demarrer();
    expect(etat.session.connecte.value).toBe(false);
    expect(etat.installations.versions.value).toEqual([]);
    expect(etat.relais.etat.value).toEqual({ erreur: null, journal: [], port: 7480 });
    expect(etat.installations.installes.value).toEqual({ grux: '0.9' });
  });

  it('without a session the profile is not taken, and not asked again', async () => {
    const { etat, appels } = monter({
      session_ouverte: false,
      catalogue: [],
      relais_etat: null,
      jeux_installes: {},
      api: { status: 200, corps: profilValide },
    });
    await etat.demarrer();
    await attendreCalme();
    expect(etat.session.connecte.value).toBe(false);
    expect(etat.session.profil.value).toBeNull();
    expect(appels.filter((a) => a.nom === 'api')).toHaveLength(1);
  });
});

describe('profile loading', () => {
  const connecte = async (api: unknown) => {
    const m = monter({ session_ouverte: true, catalogue: [], relais_etat: null, jeux_installes: {}, api });
    await m.etat.demarrer();
    await attendreCalme();
    return m;
  };

  it('401 signs out: flag false, profile cleared, back to the library', async () => {
    let status = 200;
    const { etat } = await connecte(() => ({ status, corps: profilValide }));
    expect(etat.session.profil.value).not.toBeNull();
    etat.ouvrirCompte();
    status = 401;
    await etat.session.chargerProfil();
    expect(etat.session.connecte.value).toBe(false);
    expect(etat.session.profil.value).toBeNull();
    expect(etat.route.value).toEqual({ nom: 'biblio' });
  });

  it.each([
    ['status 500', { status: 500, corps: profilValide }],
    ['status 200 with ok false', { status: 200, corps: { ok: false } }],
    ['status 200 with ok "true" as text', { status: 200, corps: { ok: 'true' } }],
    ['status 200 without a body', { status: 200, corps: null }],
    ['a failing call', new Error('reseau')],
  ])('%s sets the error flag and keeps the profile as it was', async (_n, reponse) => {
    let r: unknown = { status: 200, corps: profilValide };
    const { etat } = await connecte(() => r);
    r = reponse;
    await etat.session.chargerProfil();
    expect(etat.session.erreurProfil.value).toBe(true);
    expect(etat.session.connecte.value).toBe(true);
    expect(etat.session.profil.value).toEqual(profilValide);
  });

  it('a reload clears the error flag while it runs', async () => {
    let r: unknown = new Error('reseau');
    const { etat } = await connecte(() => r);
    expect(etat.session.erreurProfil.value).toBe(true);
    r = { status: 200, corps: profilValide };
    const rechargement = etat.session.chargerProfil();
    expect(etat.session.erreurProfil.value).toBe(false);
    await rechargement;
    expect(etat.session.profil.value).toEqual(profilValide);
  });

  it('an answer arriving after sign-out is dropped', async () => {
    let liberer: (v: unknown) => void = () => {};
    const { etat } = monter({ api: () => new Promise((r) => (liberer = r)) });
    etat.session.definirConnecte(true);
    etat.session.deconnecter();
    liberer({ status: 200, corps: profilValide });
    await attendreCalme();
    expect(etat.session.profil.value).toBeNull();
    expect(etat.session.connecte.value).toBe(false);
  });

  it('signing in again loads the profile again', async () => {
    const { etat, appels } = await connecte({ status: 200, corps: profilValide });
    etat.session.deconnecter();
    etat.session.definirConnecte(true);
    await attendreCalme();
    expect(appels.filter((a) => a.nom === 'api')).toHaveLength(2);
  });
});

describe('initial screen', () => {
  it.each([
    [true, '?p=compte', { nom: 'biblio' }],
    [false, '', { nom: 'biblio' }],
    [false, '?p=jeu', { nom: 'jeu', slug: 'vexora-kestrad', onglet: 'jouer' }],
    [false, '?p=jeu&jeu=zandor', { nom: 'jeu', slug: 'zandor', onglet: 'jouer' }],
    [false, '?p=jeu&onglet=guide', { nom: 'jeu', slug: 'vexora-kestrad', onglet: 'guide' }],
    [false, '?p=jeu&onglet=autre', { nom: 'jeu', slug: 'vexora-kestrad', onglet: 'jouer' }],
    [false, '?p=compte', { nom: 'compte' }],
    [false, '?p=connexion', { nom: 'biblio' }],
  ])('in shell %s with %j', (dansShell, query, attendu) => {
    expect(routeInitiale(dansShell, query)).toEqual(attendu);
  });
});
