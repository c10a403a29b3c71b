import { describe, expect, it } from 'vitest';
import { formaterDate, formaterPrix } from './format';

const espaces = (s: string) => s.replace(/[\u00a0\u202f]/g, ' ');

describe('formats', () => {
  it.each([
    ['fr-FR', '49,99 €'],
    ['en-GB', '€49.99'],
    ['de-DE', '49,99 €'],
  ])('price in %s', (locale, attendu) => {
    expect(espaces(formaterPrix(49.99, locale))).toBe(attendu);
  });

  it.each([
    ['a service date in French', '2026-10-10 17:42:00', 'fr-FR', '10 octobre 2026'],
    ['a service date in English', '2026-10-10 17:42:00', 'en-GB', '10 October 2026'],
    ['empty gives empty', '', 'fr-FR', ''],
    ['absent gives empty', null, 'fr-FR', ''],
    ['unreadable is shown as it came', 'bientôt', 'fr-FR', 'bientôt'],
  ])('%s', (_n, texte, locale, attendu) => {
    expect(formaterDate(texte, locale)).toBe(attendu);
  });
});
