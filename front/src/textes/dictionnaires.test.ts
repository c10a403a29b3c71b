import typesCles from './cles.ts?raw';
import { describe, expect, it } from 'vitest';
import { PRESENTATIONS, cleAccroche, clesPoints } from '../jeux/presentation';
import { DICTIONNAIRES_APP, DICTIONNAIRES_JEU, estCleApp } from './i18n';
import { LANGUES } from './langues';
import type { Dictionnaires } from './recherche';

const placeholders = (t: string) => (t.match(/\{\w+\}/g) ?? []).sort();
const balises = (t: string) => t.match(/<\/?[a-z]+>|&amp;/g) ?? [];

describe.each([
  ['application', DICTIONNAIRES_APP],
  ['game', DICTIONNAIRES_JEU],
] as [string, Dictionnaires][])('%s dictionaries', (_nom, DICOS) => {
  const fr = DICOS.fr!;

  it('exist for all sixteen languages', () => {
    expect(Object.keys(DICOS).sort()).toEqual(LANGUES.map((l) => l.id).sort());
  });

  describe.each(LANGUES.filter((l) => l.id !== 'fr').map((l) => l.id))('%s', (id) => {
    const dico = DICOS[id] ?? {};

    it('has exactly the French keys', () => {
      expect(Object.keys(dico).sort()).toEqual(Object.keys(fr).sort());
    });

    it('keeps every placeholder and tag of the French text, and leaves no text empty', () => {
      const fautes: string[] = [];
      for (const [cle, texte] of Object.entries(fr)) {
        const traduit = dico[cle];
        if (typeof traduit !== 'string' || traduit.trim() === '') {
          fautes.push(`${cle}: empty`);
          continue;
        }
        if (placeholders(traduit).join() !== placeholders(texte).join()) fautes.push(`${cle}: placeholders ${placeholders(traduit)}`);
        if (balises(traduit).join() !== balises(texte).join()) fautes.push(`${cle}: markup ${balises(traduit)}`);
      }
      expect(fautes).toEqual([]);
    });

    it('is a translation, not a copy of the French sentences', () => {
      const copies = Object.entries(fr)
        .filter(([, texte]) => texte.length >= 30 && !/^[^a-zà-ÿ]*$/.test(texte))
        .filter(([cle, texte]) => dico[cle] === texte)
        .map(([cle]) => cle);
      expect(copies).toEqual([]);
    });
  });

  it('uses only the small markup subset', () => {
    for (const dico of Object.values(DICOS)) {
      for (const texte of Object.values(dico!)) {
        for (const b of balises(texte)) expect(['<b>', '</b>', '<code>', '</code>', '&amp;']).toContain(b);
      }
    }
  });
});

it('holds the tagline and the four points of every game the library shows', () => {
  for (const jeu of PRESENTATIONS) {
    for (const cle of [cleAccroche(jeu.court), ...clesPoints(jeu.court)]) expect(estCleApp(cle), cle).toBe(true);
  }
});

describe('application dictionary areas', () => {
  const fichiers = import.meta.glob<Record<string, string>>('./app/*/*.json', { eager: true, import: 'default' });
  const zones = (langue: string) =>
    Object.keys(fichiers)
      .filter((c) => c.startsWith(`./app/${langue}/`))
      .map((c) => c.replace(/^.*\/([\w-]+)\.json$/, '$1'))
      .sort();

  it('every language has the same area files, and the key type names each French one', () => {
    for (const l of LANGUES) expect(zones(l.id), l.id).toEqual(zones('fr'));
    const types = typesCles;
    for (const z of zones('fr')) expect(types).toContain(`from './app/fr/${z}.json'`);
  });

  it('no key is defined in two areas', () => {
    const vues = new Map<string, string>();
    const doubles: string[] = [];
    for (const [chemin, dico] of Object.entries(fichiers).filter(([c]) => c.startsWith('./app/fr/'))) {
      for (const cle of Object.keys(dico)) {
        if (vues.has(cle)) doubles.push(`${cle}: ${vues.get(cle)} and ${chemin}`);
        vues.set(cle, chemin);
      }
    }
    expect(doubles).toEqual([]);
  });
});
