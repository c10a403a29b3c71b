import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import { describe, expect, it } from 'vitest';

// The layers of front/src, lowest first, written once: a module may import its own layer or a lower
// one, never a higher one. genere/styles: what the build writes and the theme; stockage: the browser's
// local storage; textes: dictionaries; jeux: what is known of each game; noyau: the bridge and the
// helpers every screen uses; domaine: the stores; composants: shared pieces of screen; ecrans: the
// screens; apercu: the preview's stand-in for the shell and the reading of its address; cadre: the
// frame that composes stores and screens; racine: main.tsx, which starts it all. Tests are left out: a test may compose anything.
const COUCHES = ['genere', 'styles', 'stockage', 'textes', 'jeux', 'noyau', 'domaine', 'composants', 'ecrans', 'apercu', 'cadre', 'racine'];

/** The layer of a path under src/: its first folder; a file straight under src/ is the root. */
function couche(chemin: string): string {
  const parties = chemin.split('/');
  return parties.length === 1 ? 'racine' : parties[0]!;
}

const IMPORTS = /(?:^|[\s;])(?:import|export)\s[^'"]*?from\s*['"]([^'"]+)['"]|(?:^|[\s;])import\s*\(?\s*['"]([^'"]+)['"]/g;

/** Every import that runs up, or into or out of a folder with no layer, as "from → to". */
function importsMontants(sources: Record<string, string>): string[] {
  const fautes: string[] = [];
  for (const [chemin, texte] of Object.entries(sources)) {
    for (const m of texte.matchAll(IMPORTS)) {
      const cible = m[1] ?? m[2]!;
      if (!cible.startsWith('.')) continue;
      const resolue = normalize(join(dirname(chemin), cible)).replaceAll('\\', '/');
      const [de, vers] = [couche(chemin), couche(resolue)];
      const [i, j] = [COUCHES.indexOf(de), COUCHES.indexOf(vers)];
      if (i < 0 || j < 0 || j > i) fautes.push(`${chemin} → ${resolue}`);
    }
  }
  return fautes.sort();
}

function lireSources(racine: string, dossier = racine, sources: Record<string, string> = {}): Record<string, string> {
  for (const nom of readdirSync(dossier)) {
    const chemin = join(dossier, nom);
    if (statSync(chemin).isDirectory()) lireSources(racine, chemin, sources);
    else if (/\.tsx?$/.test(nom) && !/\.test\.tsx?$/.test(nom) && nom !== 'preparation-tests.ts')
      sources[relative(racine, chemin).replaceAll('\\', '/')] = readFileSync(chemin, 'utf8');
  }
  return sources;
}

describe('layers of the front end', () => {
  it.each([
    ['a lower layer imported', { 'ecrans/jeu/A.tsx': "import { t } from '../../textes/i18n';" }, []],
    ['its own layer', { 'domaine/a.ts': "import type { B } from './b';\nexport * from './c';" }, []],
    ['a package', { 'noyau/a.ts': "import { signal } from '@preact/signals';" }, []],
    ['a screen importing the frame', { 'ecrans/b/B.tsx': "import { useCadre } from '../../cadre/etat';" }, ['ecrans/b/B.tsx → cadre/etat']],
    ['a type only, still a dependency', { 'textes/i18n.ts': "import type { X } from '../noyau/preferences';" }, ['textes/i18n.ts → noyau/preferences']],
    ['a lazy import', { 'domaine/a.ts': "const m = await import('../ecrans/x');" }, ['domaine/a.ts → ecrans/x']],
    ['an export from above', { 'noyau/a.ts': "export { x } from '../domaine/x';" }, ['noyau/a.ts → domaine/x']],
    ['the root from below', { 'cadre/a.ts': "import '../main';" }, ['cadre/a.ts → main']],
    ['a folder with no layer', { 'divers/a.ts': "import { t } from '../textes/i18n';" }, ['divers/a.ts → textes/i18n']],
    ['several lines, one fault', { 'composants/A.tsx': "import {\n  a,\n  b,\n} from '../ecrans/x';\nimport { c } from '../noyau/c';" }, ['composants/A.tsx → ecrans/x']],
  ])('%s', (_nom, sources, attendu) => {
    expect(importsMontants(sources)).toEqual(attendu);
  });

  it('no module of front/src imports a higher layer', () => {
    const sources = lireSources(join(__dirname));
    expect(Object.keys(sources).length).toBeGreaterThan(80);
    expect(importsMontants(sources)).toEqual([]);
  });
});
