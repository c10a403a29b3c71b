import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';
import { polices } from './outils/polices.ts';

// The dictionaries of a language other than French and English (which the page carries) make one
// chunk, fetched when the language is chosen.
function morceauTextes(id: string): string | null {
  const m = /\/textes\/(?:app\/(\w+)\/[\w-]+|jeu\/(\w+))\.json$/.exec(id);
  const l = m?.[1] ?? m?.[2];
  return l && l !== 'fr' && l !== 'en' ? `textes-${l}` : null;
}

// `vite build` makes the bundle the shell embeds; `--mode apercu` (and the dev server) the preview,
// which alone carries the simulator.
export default defineConfig(({ command, mode }) => ({
  plugins: [preact(), polices()],
  define: { __APERCU__: JSON.stringify(command === 'serve' || mode === 'apercu') },
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    rolldownOptions: { output: { codeSplitting: { groups: [{ name: morceauTextes }] } } },
  },
  server: { host: '127.0.0.1' },
  preview: { host: '127.0.0.1' },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{ts,tsx}', 'outils/**/*.test.mjs'],
    restoreMocks: true,
    setupFiles: ['src/preparation-tests.ts'],
  },
}));
