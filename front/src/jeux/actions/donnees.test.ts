import { describe, expect, it } from 'vitest';
import fr from '../../textes/jeu/fr.json';
import { jeuParSlug } from '../catalogue';
import { CADEAUX, cadeau } from './cadeaux';
import { GROUPES_PAR_JEU, groupesDe } from './groupes';
import { clesJeu } from './textes';
import { couleurTon } from './ton';

// The game dictionary also holds the multiplayer panel's texts ("mp."); the actions own the keys
// filed under a game's short name.
const COURTS = ['bromli', 'kestrad', 'orvane', 'moltzepha', 'zandor', 'quillot', 'grux'];
const FR: Record<string, string> = Object.fromEntries(Object.entries(fr as Record<string, string>).filter(([c]) => COURTS.some((court) => c.startsWith(`${court}.`))));
const JEUX = Object.keys(GROUPES_PAR_JEU);
const route = (chemin: string) => chemin.split('?')[0]!;
const parametres = (chemin: string) => new URLSearchParams(chemin.split('?')[1] ?? '');
const doublons = (liste: string[]) => liste.filter((x, i) => liste.indexOf(x) !== i);

describe('action tables', () => {
  it.each([
    ['vexora-bromli', 9, 39],
    ['vexora-kestrad', 7, 33],
    ['vexora-orvane', 5, 19],
    ['molt-zepha', 7, 29],
    ['zandor', 8, 22],
    ['quillot', 5, 15],
    ['grux-tanvel', 4, 15],
  ])('%s has %i groups and %i actions', (slug, groupes, actions) => {
    expect(groupesDe(slug)).toHaveLength(groupes);
    expect(groupesDe(slug).flatMap((g) => g.actions)).toHaveLength(actions);
  });

  it('covers exactly the seven games', () => {
    expect(JEUX).toHaveLength(7);
    expect(groupesDe('inconnu')).toEqual([]);
    expect(groupesDe('toString')).toEqual([]);
  });

  describe.each(JEUX)('%s', (slug) => {
    const groupes = groupesDe(slug);
    const actions = groupes.flatMap((g) => g.actions);

    it('calls only routes of the game in the catalogue, without viewer parameters', () => {
      const jeu = jeuParSlug(slug);
      expect(jeu).toBeDefined();
      expect(actions.map((a) => route(a.chemin)).filter((r) => !jeu!.routes.includes(r))).toEqual([]);
      const viewer = ['username', 'avatar', 'uid', 'gift', 'd'];
      expect(actions.filter((a) => viewer.some((p) => parametres(a.chemin).has(p))).map((a) => a.cle)).toEqual([]);
    });

    it('has unique group ids and action keys', () => {
      expect(doublons(groupes.map((g) => g.id))).toEqual([]);
      expect(doublons(actions.map((a) => a.cle))).toEqual([]);
    });

    it('recommends known gifts, or a free trigger instead, and names the chat command', () => {
      for (const a of actions) {
        expect(a.cadeaux.filter((id) => cadeau(id) === undefined), a.cle).toEqual([]);
        if (a.declencheur) expect(a.cadeaux, a.cle).toEqual([]);
        expect(a.declencheur === 'chat', a.cle).toBe(a.mot !== undefined);
        if (a.mot) expect(a.mot, a.cle).toMatch(/^!\S+$/);
      }
    });

    it('gives an amount wherever a text or a composed title shows one, taken from the path', () => {
      for (const a of actions) {
        const t = a.titre;
        const montre =
          FR[a.desc]?.includes('{n}') ||
          (t.sorte === 'texte' && FR[t.cle]?.includes('{n}')) ||
          t.sorte === 'effet' ||
          t.sorte === 'win';
        if (montre) expect(a.n, a.cle).toBeDefined();
        if (a.n !== undefined) expect([...parametres(a.chemin).values()], a.cle).toContain(String(a.n));
      }
    });
  });

  it('uses every key of the French game dictionary, and only those', () => {
    const utilisees = new Set(JEUX.flatMap((slug) => [...clesJeu(groupesDe(slug))]));
    expect([...utilisees].filter((c) => FR[c] === undefined)).toEqual([]);
    expect(Object.keys(FR).filter((c) => !utilisees.has(c))).toEqual([]);
  });

  it('keys every game text under the game it belongs to', () => {
    const courts: Record<string, string> = Object.fromEntries(JEUX.map((s) => [s, jeuParSlug(s)!.court]));
    for (const slug of JEUX) {
      const ailleurs = [...clesJeu(groupesDe(slug))].filter((c) => !c.startsWith(`${courts[slug]}.`));
      expect(ailleurs, slug).toEqual([]);
    }
  });

  it('takes the shared Bonus texts from the application dictionary for zandor and quillot only', () => {
    const app = JEUX.flatMap((slug) =>
      groupesDe(slug)
        .filter((g) => g.titre.dico === 'app' || g.desc?.dico === 'app')
        .map((g) => [slug, g.id, g.titre.cle, g.desc?.cle]),
    );
    expect(app).toEqual([
      ['zandor', 'bonus', 'g.bonus', 'g.bonus.d'],
      ['quillot', 'bonus', 'g.bonus', 'g.bonus.d'],
    ]);
  });

  it('flags markup exactly where a text holds some', () => {
    for (const slug of JEUX) {
      for (const g of groupesDe(slug)) {
        const desc = g.desc?.dico === 'jeu' ? FR[g.desc.cle] ?? '' : '';
        expect(g.balisage === true, `${slug} ${g.id}`).toBe(/<\/?b>/.test(desc));
      }
    }
    const balises = Object.entries(FR).filter(([, t]) => /[<>]|&amp;/.test(t)).map(([c]) => c);
    expect(balises).toEqual(['orvane.g.gratuit.d']);
  });
});

describe('gifts', () => {
  it('lists 58 gifts once each, every one recommended somewhere, with its picture', () => {
    expect(CADEAUX).toHaveLength(58);
    expect(doublons(CADEAUX.map((c) => String(c.id)))).toEqual([]);
    const recommandes = new Set(JEUX.flatMap((s) => groupesDe(s).flatMap((g) => g.actions.flatMap((a) => a.cadeaux))));
    expect(CADEAUX.filter((c) => !recommandes.has(c.id)).map((c) => c.id)).toEqual([]);
    for (const c of CADEAUX) expect(c.img).toBe(`/cadeaux/${c.id}.webp`);
  });

  it.each([
    [5269, undefined, 'TikTok', 1],
    [6203, undefined, 'Autoroute au coucher de soleil', 10000],
    [1035742, undefined, 'Missile', 5],
    [6845, undefined, 'Elise l’éléphante', 5000],
    [10825, 'vexora-kestrad', "Observation d'étoiles", 2200],
    [9947, undefined, 'Collier d’amitié', 10],
    [9947, 'vexora-bromli', 'Collier d’amitié', 10],
    [9947, 'molt-zepha', 'Collier d’amitié', 10],
    [9947, 'vexora-kestrad', "Collier d'amitié", 10],
  ])('%i in %s is "%s" at %i coins', (id, slug, nom, pieces) => {
    expect(cadeau(id, slug)).toEqual({ id, nom, pieces, img: `/cadeaux/${id}.webp` });
  });

  it('knows no other gift', () => {
    expect(cadeau(1)).toBeUndefined();
    expect(cadeau(1, 'vexora-kestrad')).toBeUndefined();
  });

  it('keeps the shared table untouched by a per-game name', () => {
    cadeau(9947, 'vexora-kestrad');
    expect(CADEAUX.find((c) => c.id === 9947)!.nom).toBe('Collier d’amitié');
  });
});

describe('tones', () => {
  it.each([
    ['gold', '#ffd24a'],
    ['red', '#ff3b5c'],
    ['rouge', '#ff3b5c'],
    ['green', '#3ee07a'],
    ['cyan', '#25f4ee'],
    ['violet', '#a854f7'],
    ['rose', '#ff2d6b'],
    ['orange', '#ff8a1f'],
    ['blue', '#3d8bff'],
    ['bleu', '#3d8bff'],
    ['vert', '#25f4ee'],
    ['', '#25f4ee'],
    ['constructor', '#25f4ee'],
  ])('%s is %s', (ton, couleur) => {
    expect(couleurTon(ton)).toBe(couleur);
  });
});
