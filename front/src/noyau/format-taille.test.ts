import { describe, expect, it } from 'vitest';
import { formaterDuree, formaterTaille } from './format';

const espaces = (s: string) => s.replace(/[\u00a0\u202f]/g, ' ');

describe('sizes and durations in the locale', () => {
  it.each([
    [512, 'fr-FR', '0,5 ko'],
    [1536 * 1024, 'fr-FR', '1,5 Mo'],
    [40 * 1024 * 1024, 'fr-FR', '40 Mo'],
    [40 * 1024 * 1024, 'en-GB', '40 MB'],
    [3.25 * 1024 ** 3, 'de-DE', '3,3 GB'],
  ])('%d bytes in %s read %s', (octets, locale, attendu) => {
    expect(espaces(formaterTaille(octets, locale))).toBe(attendu);
  });

  it.each([
    [9, 'fr-FR', '9 s'],
    [125, 'fr-FR', '2 min 5 s'],
    [3725, 'en-GB', '1 hr 2 mins'],
  ])('%d s in %s read %s', (s, locale, attendu) => {
    expect(espaces(formaterDuree(s, locale))).toBe(attendu);
  });
});
