import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import genere from '../genere/erreurs.json';
import { DICTIONNAIRES_APP } from '../textes/i18n';
import { LANGUES } from '../textes/langues';
import { CLE_INTERNE, TABLE_ERREURS } from './erreurs';

// The table the build wrote for the front end must be the one the program prints. VXG_BIN is set by
// the front-end suite script to the built program; there a missing or silent program fails. Run by
// hand without it, the comparison is skipped with a notice, unless CI is set.
function tableDuProgramme(): { table: unknown; absente: string } {
  const bin = process.env.VXG_BIN;
  if (!bin) return { table: null, absente: 'VXG_BIN is not set' };
  if (!existsSync(bin)) return { table: null, absente: `${bin} does not exist` };
  try {
    const sortie = execFileSync(bin, ['erreurs'], { encoding: 'utf8', timeout: 20_000, stdio: ['ignore', 'pipe', 'pipe'] });
    return { table: JSON.parse(sortie), absente: '' };
  } catch (e) {
    return { table: null, absente: `${bin} erreurs: ${String(e)}` };
  }
}

const { table, absente } = tableDuProgramme();
const sauter = !process.env.VXG_BIN && !process.env.CI;
if (sauter) console.warn(`NOTICE: error table comparison with the back end skipped: ${absente}`);

const placeholders = (texte: string) => (texte.match(/\{\w+\}/g) ?? []).map((p) => p.slice(1, -1)).sort();
const cleDe = (code: string, genre: string) => (genre === 'code' ? `j.err.${code}` : `err.${code}`);

describe('error table', () => {
  it.skipIf(sauter)('generated for the front end is the one the program prints', () => {
    expect(absente).toBe('');
    expect(table).toEqual(genere);
  });

  it('every sentence and code has its key in all sixteen languages; a sentence’s French key is its very text', () => {
    const fautes: string[] = [];
    for (const e of TABLE_ERREURS.filter((x) => x.genre !== 'diagnostic')) {
      const cle = cleDe(e.code, e.genre);
      if (e.genre === 'phrase' && DICTIONNAIRES_APP.fr?.[cle] !== e.texte) fautes.push(`${cle}: French text is not ${JSON.stringify(e.texte)}`);
      for (const { id } of LANGUES) {
        const texte = DICTIONNAIRES_APP[id]?.[cle];
        if (typeof texte !== 'string' || texte.trim() === '') fautes.push(`${id} ${cle}: missing`);
        // A sentence fills the back end's parts; a code's sentence may only name the service host.
        else if (e.genre === 'phrase' ? placeholders(texte).join() !== [...e.variables].sort().join() : placeholders(texte).some((p) => p !== 'hote'))
          fautes.push(`${id} ${cle}: parts ${placeholders(texte).join()}`);
      }
    }
    expect(fautes).toEqual([]);
  });

  // Apart: the front end's own sentence for every diagnostic, which no entry may take.
  it('every error key of the dictionaries serves an entry of its kind, apart from the internal-error sentence', () => {
    const parCode = new Map(TABLE_ERREURS.map((e) => [e.code, e]));
    const orphelines = Object.keys(DICTIONNAIRES_APP.fr ?? {}).filter((cle) => {
      const m = /^(j\.)?err\.(\w+)$/.exec(cle);
      if (!m || cle === CLE_INTERNE) return false;
      return parCode.get(m[2]!)?.genre !== (m[1] ? 'code' : 'phrase');
    });
    expect(orphelines).toEqual([]);
    expect(TABLE_ERREURS.some((e) => cleDe(e.code, e.genre) === CLE_INTERNE)).toBe(false);
    expect(placeholders(DICTIONNAIRES_APP.fr?.[CLE_INTERNE] ?? '')).toEqual(['detail']);
  });

  it('diagnostics have no key', () => {
    const avecCle = TABLE_ERREURS.filter((e) => e.genre === 'diagnostic')
      .flatMap((e) => [`err.${e.code}`, `j.err.${e.code}`])
      .filter((cle) => LANGUES.some(({ id }) => DICTIONNAIRES_APP[id]?.[cle] !== undefined));
    expect(avecCle).toEqual([]);
  });
});
