import { describe, expect, it } from 'vitest';
import { nettoyerPseudo } from './pseudo';

describe('TikTok handle cleaning', () => {
  it.each([
    ['@@abc déf', 'abcdf'],
    ['@My.Name!', 'My.Name'],
    ['lina_live.77', 'lina_live.77'],
    ['', ''],
    ['@', ''],
    ['ab@cd', 'abcd'],
    ['ｌｉｎａ ñandú 名前', 'and'],
    ['x'.repeat(45), 'x'.repeat(40)],
    // The 40 characters are counted after cleaning, not before.
    [`@${'a b'.repeat(20)}`, 'ab'.repeat(20)],
  ])('%j → %j', (saisie, attendu) => {
    expect(nettoyerPseudo(saisie)).toBe(attendu);
  });
});
