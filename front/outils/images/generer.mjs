// Draws the launcher's artwork: /logo.svg and the three pictures of each game under /jeux/.
// The scenes are vector drawings (scenes.mjs) rendered by the machine's Chromium, then encoded
// as the file names ask (JPEG by the screenshot, WebP by the browser's own encoder).
// Usage: node outils/images/generer.mjs   (CHROMIUM=/path/to/chromium to override)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { sansProfilCouleur } from './sans-profil.mjs';
import { createRequire } from 'node:module';
import { LOGO } from './logo.mjs';
import { H, L } from './primitives.mjs';
import { SCENES } from './scenes.mjs';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sortie = join(racine, 'public');
const EXTENSIONS = { bromli: 'webp' };

const require = createRequire(import.meta.url);
const police = () =>
  readFileSync(join(dirname(require.resolve('@fontsource-variable/unbounded/package.json')), 'files', 'unbounded-latin-wght-normal.woff2')).toString('base64');
const css = `@font-face{font-family:'Unbounded';font-weight:100 900;src:url(data:font/woff2;base64,${police()}) format('woff2')}
html,body{margin:0;background:#07080c}svg{display:block}`;

mkdirSync(join(sortie, 'jeux'), { recursive: true });
writeFileSync(join(sortie, 'logo.svg'), LOGO);

const navigateur = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await navigateur.newPage({ viewport: { width: L, height: H } });
  for (const [court, dessiner] of Object.entries(SCENES)) {
    for (const v of [1, 2, 3]) {
      await page.setContent(`<!doctype html><html><head><style>${css}</style></head><body>${dessiner(v)}</body></html>`);
      await page.evaluate(() => document.fonts.ready);
      const ext = EXTENSIONS[court] ?? 'jpg';
      const fichier = join(sortie, 'jeux', `${court}-${v}.${ext}`);
      if (ext === 'jpg') {
        writeFileSync(fichier, sansProfilCouleur(await page.screenshot({ type: 'jpeg', quality: 86 })));
      } else {
        const png = (await page.screenshot({ type: 'png' })).toString('base64');
        const donnees = await page.evaluate(async (b64) => {
          const img = new Image();
          img.src = `data:image/png;base64,${b64}`;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = img.width;
          c.height = img.height;
          c.getContext('2d').drawImage(img, 0, 0);
          return c.toDataURL('image/webp', 0.86).split(',')[1];
        }, png);
        writeFileSync(fichier, sansProfilCouleur(Buffer.from(donnees, 'base64')));
      }
      console.log(`${court}-${v}.${ext}`);
    }
  }
} finally {
  await navigateur.close();
}
