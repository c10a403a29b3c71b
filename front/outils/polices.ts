import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import type { Plugin } from 'vite';

// The two variable fonts come from their npm packages instead of committed copies. The page asks for
// them under stable names (/fonts/…); the latin file of each is the main one, the other subsets
// only load for the scripts that need them (unicode-range in the style sheet).
const require = createRequire(import.meta.url);
const dossier = (paquet: string) => join(dirname(require.resolve(`${paquet}/package.json`)), 'files');

export const FICHIERS_POLICES: Record<string, [string, string]> = {
  'fonts/unbounded.woff2': ['@fontsource-variable/unbounded', 'unbounded-latin-wght-normal.woff2'],
  'fonts/unbounded-latin-ext.woff2': ['@fontsource-variable/unbounded', 'unbounded-latin-ext-wght-normal.woff2'],
  'fonts/unbounded-cyrillic.woff2': ['@fontsource-variable/unbounded', 'unbounded-cyrillic-wght-normal.woff2'],
  'fonts/unbounded-cyrillic-ext.woff2': ['@fontsource-variable/unbounded', 'unbounded-cyrillic-ext-wght-normal.woff2'],
  'fonts/unbounded-vietnamese.woff2': ['@fontsource-variable/unbounded', 'unbounded-vietnamese-wght-normal.woff2'],
  'fonts/instrument.woff2': ['@fontsource-variable/instrument-sans', 'instrument-sans-latin-wght-normal.woff2'],
  'fonts/instrument-latin-ext.woff2': ['@fontsource-variable/instrument-sans', 'instrument-sans-latin-ext-wght-normal.woff2'],
};

export function cheminPolice(nom: string): string {
  const entree = FICHIERS_POLICES[nom];
  if (!entree) throw new Error(`unknown font ${nom}`);
  return join(dossier(entree[0]), entree[1]);
}

export function polices(): Plugin {
  return {
    name: 'vxg-polices',
    configureServer(serveur) {
      serveur.middlewares.use((req, res, suite) => {
        const nom = (req.url ?? '').split('?')[0]!.replace(/^\//, '');
        if (!(nom in FICHIERS_POLICES)) return suite();
        res.setHeader('Content-Type', 'font/woff2');
        res.end(readFileSync(cheminPolice(nom)));
      });
    },
    generateBundle() {
      for (const nom of Object.keys(FICHIERS_POLICES)) {
        this.emitFile({ type: 'asset', fileName: nom, source: readFileSync(cheminPolice(nom)) });
      }
    },
  };
}
