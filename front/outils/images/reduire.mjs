// Smaller copies of the game pictures (public/jeux/<jeu>-<n>-<largeur>.<ext>), so that a card, a
// thumbnail or the sign-in collage decodes a picture near the size it shows instead of the full
// 1280 × 720 one (the web view keeps every decoded picture in memory). Scaled by the machine's
// Chromium, encoded as the file names ask, without the colour profile the browser puts in.
// Usage: node outils/images/reduire.mjs   (CHROMIUM=/path/to/chromium to override)
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { sansProfilCouleur } from './sans-profil.mjs';
// The widths of src/jeux/images.ts (LARGEURS_REDUITES).
const LARGEURS_REDUITES = [320, 640];

const dossier = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'public', 'jeux');
const originaux = readdirSync(dossier).filter((f) => /^[a-z]+-\d\.(jpg|webp)$/.test(f));

const navigateur = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
});
try {
  const page = await navigateur.newPage();
  for (const fichier of originaux) {
    const [nom, ext] = fichier.split('.');
    const type = ext === 'jpg' ? 'image/jpeg' : 'image/webp';
    const source = `data:${type};base64,${readFileSync(join(dossier, fichier)).toString('base64')}`;
    for (const largeur of LARGEURS_REDUITES) {
      const donnees = await page.evaluate(
        async ({ source, largeur, type }) => {
          const img = new Image();
          img.src = source;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = largeur;
          c.height = Math.round((img.height * largeur) / img.width);
          const g = c.getContext('2d');
          g.imageSmoothingQuality = 'high';
          g.drawImage(img, 0, 0, c.width, c.height);
          return c.toDataURL(type, 0.86).split(',')[1];
        },
        { source, largeur, type },
      );
      writeFileSync(join(dossier, `${nom}-${largeur}.${ext}`), sansProfilCouleur(Buffer.from(donnees, 'base64')));
      console.log(`${nom}-${largeur}.${ext}`);
    }
  }
} finally {
  await navigateur.close();
}
