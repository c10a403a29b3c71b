// Draws the recommended gifts' pictures, /cadeaux/<id>.webp: one small vector drawing per gift
// (dessins.mjs) rendered by the machine's Chromium on a transparent 96×96 page, twice the size the
// screens show, then encoded by the browser's own WebP encoder, without its colour profile.
// Usage: node outils/cadeaux/generer.mjs   (CHROMIUM=/path/to/chromium to override)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { sansProfilCouleur } from '../images/sans-profil.mjs';
import { DESSINS } from './dessins.mjs';
import { TAILLE } from './formes.mjs';

const QUALITE = 0.9;

const racine = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sortie = join(racine, 'public', 'cadeaux');

const require = createRequire(import.meta.url);
const police = readFileSync(join(dirname(require.resolve('@fontsource-variable/unbounded/package.json')), 'files', 'unbounded-latin-wght-normal.woff2')).toString('base64');
const css = `@font-face{font-family:'Unbounded';font-weight:100 900;src:url(data:font/woff2;base64,${police}) format('woff2')}
html,body{margin:0;background:transparent}svg{display:block}`;

mkdirSync(sortie, { recursive: true });

const navigateur = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await navigateur.newPage({ viewport: { width: TAILLE, height: TAILLE } });
  for (const [id, dessin] of Object.entries(DESSINS)) {
    await page.setContent(`<!doctype html><html><head><style>${css}</style></head><body>${dessin}</body></html>`);
    await page.evaluate(() => document.fonts.ready);
    const png = (await page.screenshot({ type: 'png', omitBackground: true })).toString('base64');
    const donnees = await page.evaluate(async ([b64, qualite]) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      c.getContext('2d').drawImage(img, 0, 0);
      return c.toDataURL('image/webp', qualite).split(',')[1];
    }, [png, QUALITE]);
    writeFileSync(join(sortie, `${id}.webp`), sansProfilCouleur(Buffer.from(donnees, 'base64')));
  }
  console.log(`${Object.keys(DESSINS).length} images dans public/cadeaux/`);
} finally {
  await navigateur.close();
}
