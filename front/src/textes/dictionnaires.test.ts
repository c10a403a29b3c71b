import { describe, expect, it } from 'vitest';
import { DICTIONNAIRES_APP } from './i18n';
import { LANGUES } from './langues';

const fr = DICTIONNAIRES_APP.fr!;
const placeholders = (t: string) => (t.match(/\{\w+\}/g) ?? []).sort();
const balises = (t: string) => t.match(/<\/?[a-z]+>|&amp;/g) ?? [];

describe('application dictionaries', () => {
  it('exist for all sixteen languages', () => {
    expect(Object.keys(DICTIONNAIRES_APP).sort()).toEqual(LANGUES.map((l) => l.id).sort());
  });

  describe.each(LANGUES.filter((l) => l.id !== 'fr').map((l) => l.id))('%s', (id) => {
    const dico = DICTIONNAIRES_APP[id] ?? {};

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
    for (const dico of Object.values(DICTIONNAIRES_APP)) {
      for (const texte of Object.values(dico!)) {
        for (const b of balises(texte)) expect(['<b>', '</b>', '<code>', '</code>', '&amp;']).toContain(b);
      }
    }
  });
});
