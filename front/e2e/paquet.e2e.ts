import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { CADEAUX } from '../src/jeux/actions';
import { LANGUES } from '../src/textes/langues';

// Texts that only the preview simulator holds: its sample account, overlay id and versus code.
const TEMOINS = ['lina.live', 'apercu-7f3k9q', 'K7Q2XM', 'vxgApercu'];

function contenu(dossier: string): string {
  return readdirSync(dossier, { recursive: true, encoding: 'utf8' })
    .map((f) => join(dossier, f))
    .filter((f) => statSync(f).isFile() && /\.(js|html|css)$/.test(f))
    .map((f) => readFileSync(f, 'utf8'))
    .join('\n');
}

describe('bundles', () => {
  it('the preview carries the simulator and the bundle the shell embeds does not', () => {
    const apercu = contenu(resolve(process.env.VXG_DIST ?? 'dist-apercu'));
    const shell = contenu(resolve(process.env.VXG_DIST_SHELL ?? 'dist'));
    for (const t of TEMOINS) {
      expect(apercu, t).toContain(t);
      expect(shell, t).not.toContain(t);
    }
  });

  it('the shell bundle holds a WebP picture for every recommended gift', () => {
    const dist = resolve(process.env.VXG_DIST_SHELL ?? 'dist');
    for (const c of CADEAUX) {
      const octets = readFileSync(join(dist, c.img));
      expect(octets.subarray(0, 4).toString('latin1'), c.img).toBe('RIFF');
      expect(octets.subarray(8, 12).toString('latin1'), c.img).toBe('WEBP');
    }
  });

  it('the page carries the French and English texts only; each other language is a chunk of its own', () => {
    const dist = resolve(process.env.VXG_DIST_SHELL ?? 'dist');
    const principal = /src="\/(assets\/index-[\w-]+\.js)"/.exec(readFileSync(join(dist, 'index.html'), 'utf8'))![1]!;
    const page = readFileSync(join(dist, principal), 'utf8');
    const morceaux = readdirSync(join(dist, 'assets'));
    for (const { id } of LANGUES) {
      // The language's longest library text that needs no escaping in a script.
      const textes = Object.values(JSON.parse(readFileSync(`src/textes/app/${id}/biblio.json`, 'utf8')) as Record<string, string>);
      const temoin = textes.filter((t) => !/["'`\\{<&]/.test(t)).sort((a, b) => b.length - a.length)[0]!;
      const morceau = morceaux.find((f) => f.startsWith(`textes-${id}-`));
      if (id === 'fr' || id === 'en') {
        expect(page, id).toContain(temoin);
        expect(morceau, id).toBeUndefined();
      } else {
        expect(page, id).not.toContain(temoin);
        expect(readFileSync(join(dist, 'assets', morceau!), 'utf8'), id).toContain(temoin);
      }
    }
  });
});
