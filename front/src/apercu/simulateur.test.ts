import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../jeux/catalogue';
import { creerSimulateur } from './simulateur';

const MAINTENANT = 1_760_000_000_000;
const appeler = (query: string, nom: string, args: Record<string, unknown> = {}) =>
  creerSimulateur(query, { horloge: () => MAINTENANT, pas: 0 }).appeler(nom, args);

type Profil = { ok: boolean; compte: { premium: boolean }; jeux: { slug: string; prix: number; acces: string | null; achat: unknown }[]; vente: unknown };
const profil = async (query: string) => {
  const r = (await appeler(query, 'api', { chemin: 'games/moi.php', corps: {} })) as { status: number; corps: Profil };
  expect(r.status).toBe(200);
  return r.corps;
};

describe('preview simulator', () => {
  it.each([
    ['', true],
    ['?p=connexion', false],
    ['?p=jeu', true],
  ])('session_ouverte with %j is %s', async (query, attendu) => {
    expect(await appeler(query, 'session_ouverte')).toBe(attendu);
  });

  it.each(['connexion_demarrer', 'deconnexion', 'relais_vider', 'installer_jeu', 'lancer_jeu', 'commande_inconnue'])(
    '%s answers null',
    async (nom) => {
      expect(await appeler('', nom)).toBeNull();
    },
  );

  it('never completes a sign-in', async () => {
    expect(await appeler('?p=connexion', 'connexion_attendre')).toBe('attente');
  });

  it.each([
    ['', {}],
    ['?installe=1', { 'vexora-kestrad': '1.0.2' }],
    ['?installe=1&jeu=zandor', { zandor: '1.0.2' }],
    ['?installe=0', {}],
  ])('jeux_installes with %j', async (query, attendu) => {
    expect(await appeler(query, 'jeux_installes')).toEqual(attendu);
  });

  it('lists every catalogue game at version 1.0.2, 40 Mo', async () => {
    const liste = (await appeler('', 'catalogue')) as { id: string; version: string; size: string }[];
    expect(liste.map((e) => e.id)).toEqual(CATALOGUE.map((j) => j.slug));
    expect(liste.every((e) => e.version === '1.0.2' && e.size === '40 Mo')).toBe(true);
  });

  it('relais_etat: port 7480, no error, four sample calls newest first, one failed to bromli', async () => {
    const e = (await appeler('', 'relais_etat')) as { port: number; erreur: null; journal: { heure: number; jeu: string; ok: boolean; methode: string; viewer: string; detail: string; outil: string }[] };
    expect(e.port).toBe(7480);
    expect(e.erreur).toBeNull();
    expect(e.journal).toHaveLength(4);
    const reussis = e.journal.filter((x) => x.ok);
    expect(reussis.every((x) => x.jeu === 'kestrad' && x.methode === 'POST' && ['TikFinity', 'Tik360'].includes(x.outil))).toBe(true);
    expect(reussis).toHaveLength(3);
    expect(e.journal.find((x) => !x.ok)).toMatchObject({ jeu: 'bromli', methode: 'GET', viewer: 'Viewer', detail: 'jeu fermé' });
    const heures = e.journal.map((x) => x.heure);
    expect([...heures].sort((a, b) => b - a)).toEqual(heures);
    expect(heures.every((h) => h <= MAINTENANT && h >= MAINTENANT - 120_000)).toBe(true);
  });

  it('?manques=5: five calls kestrad missed, in the journal as failures; sent one by one as replays, then none kept', async () => {
    const sim = creerSimulateur('?manques=5', { horloge: () => MAINTENANT, pas: 0 });
    const liste = (await sim.appeler('relais_manques', {})) as Record<string, { appels: { id: number; viewer: string }[]; joignable: boolean }>;
    expect(Object.keys(liste)).toEqual(['kestrad']);
    expect(liste.kestrad!.joignable).toBe(true);
    expect(liste.kestrad!.appels.map((a) => a.id)).toEqual([1, 2, 3, 4, 5]);
    const journal = ((await sim.appeler('relais_etat', {})) as { journal: { manque?: number; ok: boolean; heure: number }[] }).journal;
    expect(journal.filter((e) => e.manque !== undefined).map((e) => [e.manque, e.ok])).toEqual([[5, false], [4, false], [3, false], [2, false], [1, false]]);
    const heures = journal.map((e) => e.heure);
    expect([...heures].sort((a, b) => b - a)).toEqual(heures);

    const vus: { manque?: number; rejeu?: boolean; ok: boolean }[] = [];
    sim.ecouter('relais', (e) => vus.push(e as never));
    await expect(sim.appeler('relais_renvoyer', { id: 9 })).rejects.toBe('appel_absent');
    expect(await sim.appeler('relais_renvoyer', { id: 2 })).toEqual({ envoye: true });
    expect(await sim.appeler('relais_envoyer_manques', { jeu: 'kestrad' })).toEqual({ envoyes: 4, restants: 0 });
    expect(vus.map((e) => [e.manque, e.rejeu, e.ok])).toEqual([2, 1, 3, 4, 5].map((id) => [id, true, true]));
    expect(await sim.appeler('relais_manques', {})).toEqual({});
  });

  it('without ?manques nothing is kept; forgetting empties the list', async () => {
    expect(await appeler('', 'relais_manques')).toEqual({});
    const sim = creerSimulateur('?manques=3', { pas: 0 });
    expect(await sim.appeler('relais_oublier_manques', { jeu: 'kestrad' })).toBeNull();
    expect(await sim.appeler('relais_manques', {})).toEqual({});
  });

  it('pack_present is false', async () => {
    expect(await appeler('', 'pack_present', { slug: 'zandor' })).toBe(false);
  });

  it('a pack download reports its progress under pack:<slug>, returns the folder, and the pack is then present', async () => {
    const sim = creerSimulateur('', { pas: 0 });
    const vus: unknown[] = [];
    sim.ecouter('progres', (e) => vus.push(e));
    const chemin = await sim.appeler('installer_pack', { slug: 'zandor' });
    expect(chemin).toMatch(/Vexora Games - Packs\\zandor$/);
    expect(vus).toHaveLength(11);
    expect(vus.at(-1)).toMatchObject({ slug: 'pack:zandor', total: 40 * 1024 * 1024, recu: 40 * 1024 * 1024 });
    expect(await sim.appeler('pack_present', { slug: 'zandor' })).toBe(true);
    expect(await sim.appeler('pack_present', { slug: 'quillot' })).toBe(false);
  });

  describe('profile per "possede"', () => {
    it('default: the game "jeu" (kestrad) is bought, with a purchase; the others are not owned', async () => {
      const p = await profil('');
      expect(p.ok).toBe(true);
      expect(p.jeux.map((j) => j.slug)).toEqual(CATALOGUE.map((j) => j.slug));
      expect(p.jeux.every((j) => j.prix === 49.99)).toBe(true);
      const achetes = p.jeux.filter((j) => j.acces);
      expect(achetes.map((j) => j.slug)).toEqual(['vexora-kestrad']);
      expect(achetes[0]!.acces).not.toBe('premium');
      expect(achetes[0]!.achat).toMatchObject({ ref: expect.any(String), montant: 49.99 });
      expect(p.vente).toEqual({ active: false, mode: 'test', paypal: true });
    });
    it('possede=0: nothing owned', async () => {
      const p = await profil('?possede=0');
      expect(p.jeux.every((j) => !j.acces && j.achat === null)).toBe(true);
    });
    it('possede=premium: every game through Premium', async () => {
      const p = await profil('?possede=premium');
      expect(p.jeux.every((j) => j.acces === 'premium')).toBe(true);
      expect(p.compte.premium).toBe(true);
    });
    it('possede=1&jeu=quillot: quillot is the bought one', async () => {
      const p = await profil('?possede=1&jeu=quillot');
      expect(p.jeux.filter((j) => j.acces).map((j) => j.slug)).toEqual(['quillot']);
    });
  });

  it.each([
    ['kestrad/overlay.php', 200, { ok: true, id: expect.any(String) }],
    ['liens/overlay.php?jeu=bromli', 200, { ok: true, id: expect.any(String) }],
    ['games/achat.php', 503, { ok: false, error: 'vente_fermee' }],
    ['games/autre.php', 200, { ok: true }],
  ])('api %s', async (chemin, status, corps) => {
    expect(await appeler('', 'api', { chemin, corps: {} })).toEqual({ status, corps });
  });

  describe('appel_local', () => {
    const etat = async (query: string) =>
      (await appeler(query, 'appel_local', { url: 'http://127.0.0.1:7444/etat' })) as { status: number; corps: string };

    it('etat=off: nothing answers', async () => {
      expect(await etat('?etat=off')).toEqual({ status: 0, corps: '' });
    });
    it('default is solo on the map ARÈNE', async () => {
      const r = await etat('');
      expect(r.status).toBe(200);
      expect(JSON.parse(r.corps)).toEqual({ scene: 'jeu', mode: 'solo', map: 'ARÈNE' });
    });
    it('lobby: hosting on HANGAR with a six-character code, user blue and ready, opponent red not ready, no wins', async () => {
      const v = JSON.parse((await etat('?etat=lobby')).corps);
      expect(v.scene).toBe('menu');
      expect(v.versus).toMatchObject({ etat: 'lobby', role: 'hote', map: 'HANGAR' });
      expect(v.versus.code).toMatch(/^[A-Z0-9]{6}$/);
      expect(v.versus.moi).toMatchObject({ couleur: 'bleu', pret: true, wins: 0 });
      expect(v.versus.adv).toMatchObject({ couleur: 'rouge', pret: false, wins: 0 });
    });
    it('partie: TERRASSES, frenzy, rage 0.62, 3–2 wins, 46 % and 39 %', async () => {
      const v = JSON.parse((await etat('?etat=partie')).corps);
      expect(v.scene).toBe('jeu');
      expect(v.versus).toMatchObject({ etat: 'partie', map: 'TERRASSES', frenesie: true, rage: 0.62 });
      expect(v.versus.moi).toMatchObject({ couleur: 'bleu', wins: 3, part: 46 });
      expect(v.versus.adv).toMatchObject({ couleur: 'rouge', wins: 2, part: 39 });
    });
    it('any other URL answers ok', async () => {
      const r = (await appeler('?etat=off', 'appel_local', { url: 'http://127.0.0.1:4233/roue' })) as { status: number; corps: string };
      expect(r.status).toBe(200);
      expect(JSON.parse(r.corps)).toEqual({ ok: true });
    });
  });

  it('test calls are recorded and answered as a browser test tells; /etat keeps its canned answer', async () => {
    const sim = creerSimulateur('', { horloge: () => MAINTENANT, pas: 0 });
    const corps = { nickname: 'Test Vexora Games' };
    sim.repondreAppels({ status: 502, corps: '{"ok":false}' });
    expect(await sim.appeler('appel_local', { url: 'http://127.0.0.1:7480/kestrad/roue', corps })).toEqual({ status: 502, corps: '{"ok":false}' });
    expect(((await sim.appeler('appel_local', { url: 'http://127.0.0.1:7444/etat' })) as { status: number }).status).toBe(200);
    sim.repondreAppels('adresse refusée');
    await expect(sim.appeler('appel_local', { url: 'http://127.0.0.1:7480/kestrad/roue' })).rejects.toBe('adresse refusée');
    sim.repondreAppels(null);
    expect(((await sim.appeler('appel_local', { url: 'http://127.0.0.1:7480/kestrad/roue' })) as { status: number }).status).toBe(200);
    expect(sim.appelsLocaux.map((a) => a.url)).toEqual([
      'http://127.0.0.1:7480/kestrad/roue',
      'http://127.0.0.1:7444/etat',
      'http://127.0.0.1:7480/kestrad/roue',
      'http://127.0.0.1:7480/kestrad/roue',
    ]);
    expect(sim.appelsLocaux[0]!.corps).toEqual(corps);
  });

  it('the download limit starts off, keeps a valid change and refuses a bad one as the back end does', async () => {
    const sim = creerSimulateur('', { pas: 0 });
    expect(await sim.appeler('limite_telechargement', {})).toEqual({ active: false, mo_s: 2 });
    expect(await sim.appeler('regler_limite_telechargement', { active: true, mo_s: 0.5 })).toEqual({ active: true, mo_s: 0.5 });
    await expect(sim.appeler('regler_limite_telechargement', { active: true, mo_s: 1001 })).rejects.toBe(
      'Limite refusée : indique un nombre de Mo/s entre 0,1 et 1000.',
    );
    await expect(sim.appeler('regler_limite_telechargement', { active: 'oui', mo_s: 3 })).rejects.toMatch(/^Réglage refusé/);
    expect(await sim.appeler('limite_telechargement', {})).toEqual({ active: true, mo_s: 0.5 });
  });

  it('an emptied journal stays empty', async () => {
    const sim = creerSimulateur('', { horloge: () => MAINTENANT, pas: 0 });
    expect(((await sim.appeler('relais_etat', {})) as { journal: unknown[] }).journal).toHaveLength(4);
    await sim.appeler('relais_vider', {});
    expect(((await sim.appeler('relais_etat', {})) as { journal: unknown[] }).journal).toEqual([]);
  });
});
