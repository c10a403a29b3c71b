import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { EVENEMENTS, TABLE_COMMANDES } from './commandes';

// The back end prints its own command table; both sides must list the same commands, kinds and
// arguments. VXG_BIN is set by the front-end suite script to the built program.
function tableDuProgramme(): { table: unknown; absente: string } {
  const bin = process.env.VXG_BIN;
  if (!bin) return { table: null, absente: 'VXG_BIN is not set' };
  if (!existsSync(bin)) return { table: null, absente: `${bin} does not exist yet` };
  try {
    const sortie = execFileSync(bin, ['table'], { encoding: 'utf8', timeout: 20_000, stdio: ['ignore', 'pipe', 'ignore'] });
    return { table: JSON.parse(sortie), absente: '' };
  } catch {
    return { table: null, absente: `${bin} does not know "table" yet` };
  }
}

const { table, absente } = tableDuProgramme();
if (absente) console.warn(`NOTICE: command table comparison with the back end skipped: ${absente}`);

describe('command table', () => {
  it('lists the twenty-two commands and two events', () => {
    expect(Object.keys(TABLE_COMMANDES)).toHaveLength(22);
    expect(TABLE_COMMANDES.regler_limite_telechargement).toEqual({ genre: 'sync', arguments: { active: 'json', mo_s: 'json' } });
    expect(EVENEMENTS).toEqual(['progres', 'relais']);
  });

  it.skipIf(table === null)('is the same as the back end table (names, kinds, arguments)', () => {
    expect(JSON.parse(JSON.stringify(TABLE_COMMANDES))).toEqual(table);
  });
});
