import { describe, expect, it } from 'vitest';
import { choisirLangue, LANGUES } from './langues';

describe('language at start', () => {
  it.each([
    ['stored language wins', { stockee: 'de', query: '?lang=es', navigateur: 'it-IT' }, 'de'],
    ['stored value that is not a language is ignored', { stockee: 'xx', query: '?lang=es', navigateur: 'it-IT' }, 'es'],
    ['query lang when nothing stored', { stockee: '', query: '?p=connexion&lang=ja', navigateur: 'it-IT' }, 'ja'],
    ['unknown query lang falls to the web view', { stockee: '', query: '?lang=zz', navigateur: 'pt-BR' }, 'pt'],
    ['web view language, case ignored', { stockee: '', query: '', navigateur: 'TR-tr' }, 'tr'],
    ['"in" counts as Indonesian', { stockee: '', query: '', navigateur: 'in-ID' }, 'id'],
    ['unknown web view language gives English', { stockee: '', query: '', navigateur: 'zh-CN' }, 'en'],
    ['nothing at all gives English', { stockee: '', query: '', navigateur: '' }, 'en'],
  ])('%s', (_nom, sources, attendu) => {
    expect(choisirLangue(sources)).toBe(attendu);
  });

  it('knows sixteen languages in display order, French first', () => {
    expect(LANGUES.map((l) => l.id).join(' ')).toBe('fr en es de it id pt vi th tr ru ja ko pl ro uk');
  });
});
