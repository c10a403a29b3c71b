import { describe, expect, it } from 'vitest';
import { chercher, remplacer, type Dictionnaires } from './recherche';

const dicos: Dictionnaires = {
  fr: { a: 'A fr', b: 'B fr', c: 'C fr' },
  en: { a: 'A en', b: 'B en' },
  de: { a: 'A de' },
};

describe('lookup', () => {
  it.each([
    ['current language', 'de', 'a', 'A de'],
    ['missing in German, present in English', 'de', 'b', 'B en'],
    ['missing in German and English, present in French', 'de', 'c', 'C fr'],
    ['missing everywhere shows the key', 'de', 'j.rien', 'j.rien'],
    ['a language without dictionary falls back too', 'ja', 'a', 'A en'],
  ] as const)('%s', (_n, langue, cle, attendu) => {
    expect(chercher(dicos, langue, cle)).toBe(attendu);
  });
});

describe('placeholders', () => {
  it.each([
    ['no values leaves the text untouched', 'Téléchargement… {pc} %', undefined, 'Téléchargement… {pc} %'],
    ['a value replaces its placeholder', 'Téléchargement… {pc} %', { pc: 42 }, 'Téléchargement… 42 %'],
    ['a placeholder without value stays as it is', '{p} · {q}', { p: 'x' }, 'x · {q}'],
    ['every occurrence is replaced', '{v}-{v}', { v: '1' }, '1-1'],
    ['values are not read as patterns', '{a}', { a: '$& {b}' }, '$& {b}'],
    ['inherited names are not values', '{toString}', {}, '{toString}'],
  ])('%s', (_n, texte, valeurs, attendu) => {
    expect(remplacer(texte, valeurs)).toBe(attendu);
  });
});
