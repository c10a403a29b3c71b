import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier({ pressePapiers: true });
let page: Page;
const origine = navigateur.origine;

const espaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').trim();
const BASE = 'https://127.0.0.1:8443/launcher/kestrad/overlay/';
const VERROU = 'L’overlay perso et les packs sont inclus avec le jeu.';

// The service's overlay page, answered by the test: what the frame shows in place of the real one.
const PAGE_OVERLAY = `<!doctype html><html><body style="margin:0;width:1080px;height:1920px;background:transparent;font:64px sans-serif;color:#fff">
<h1 id="overlay-test" style="margin:80px;padding:40px;border:8px solid #25f4ee;border-radius:40px;background:rgba(7,8,12,.7)">OVERLAY</h1></body></html>`;

beforeEach(async () => {
  page = navigateur.page();
  await page.unrouteAll();
});

async function ouvrirOnglet(query: string) {
  const demandes: string[] = [];
  await page.route(`${BASE}**`, (route) => {
    demandes.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/html', body: PAGE_OVERLAY });
  });
  await page.goto(`${origine}/?p=jeu&onglet=overlay&${query}`);
  await page.waitForSelector('.onglet-overlay');
  return demandes;
}

const toast = () => page.locator('.toast');

describe('overlay and packs tab in the browser preview', () => {
  it('owned: the link, the framed page at broadcast size, copy, preset and a pack download', async () => {
    const demandes = await ouvrirOnglet('jeu=vexora-kestrad');
    const lien = `${BASE}?id=apercu-7f3k9q`;
    await page.getByText(lien, { exact: true }).waitFor();
    expect(await page.getByText(VERROU).count()).toBe(0);

    // The preview frames the page without an identifier; it is laid out at 1080 × 1920 and fills 300 px.
    const cadre = page.locator('iframe[title="overlay"]');
    expect(await cadre.getAttribute('src')).toBe(BASE);
    expect(await cadre.getAttribute('sandbox')).toBe('allow-scripts allow-same-origin');
    await page.frameLocator('iframe[title="overlay"]').locator('#overlay-test').waitFor();
    expect(demandes).toEqual([BASE]);
    const boite = await page.locator('.onglet-overlay__apercu').boundingBox();
    expect(boite!.width).toBeCloseTo(300, 0);
    expect(boite!.height).toBeCloseTo(533.3, 0);
    const cadreBoite = await cadre.boundingBox();
    expect(cadreBoite!.width).toBeCloseTo(300, 0);
    expect(await cadre.evaluate((e) => getComputedStyle(e).pointerEvents)).toBe('none');

    await page.getByRole('button', { name: 'Copier', exact: true }).click();
    await toast().getByText('Copié !').waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(lien);
    expect(await page.evaluate(() => localStorage.getItem('vxg_overlay_vexora-kestrad'))).toBe('1');

    expect(await page.locator('.onglet-overlay__tuile').count()).toBe(29);
    expect(espaces(await page.locator('.onglet-overlay__tuile').first().innerText())).toBe('Rose\nBombes rouges · ×5');
    await page.waitForFunction(() => [...document.images].every((i) => i.complete));
    await capturer(page, 'overlay-possede');

    await page.getByRole('button', { name: 'Copier le preset' }).click();
    await page.waitForFunction(() => navigator.clipboard.readText().then((t) => t.startsWith('VEXORA KESTRAD — preset Default\n')));
    const preset = (await page.evaluate(() => navigator.clipboard.readText())).split('\n');
    expect(preset).toHaveLength(30);
    expect(preset.at(-1)).toBe('Voiture de sport (7000) → Reset win');

    // The pack: percentages read from the button until the download ends.
    expect(await page.getByRole('button', { name: 'Ouvrir le dossier du pack' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Télécharger le pack' }).click();
    const vus: string[] = [];
    let capture = false;
    for (;;) {
      const lu = await page.evaluate(() => {
        const b = document.querySelector<HTMLButtonElement>('.onglet-overlay__pack .bouton--rose');
        return b && b.disabled ? b.textContent : null;
      });
      if (lu === null) break;
      if (vus.at(-1) !== lu) vus.push(lu);
      if (!capture && /^[4-6]\d %$/.test(espaces(lu))) {
        capture = true;
        await capturer(page, 'overlay-pack-en-cours');
      }
      await page.waitForTimeout(20);
    }
    const pcs = vus.filter((v) => v.endsWith('%')).map((v) => Number(v.match(/\d+/)![0]));
    expect(pcs.length).toBeGreaterThan(3);
    expect(pcs).toEqual([...pcs].sort((a, b) => a - b));
    await toast().getByText('Pack prêt dans C:\\Users\\Lina\\Documents\\Vexora Games - Packs\\vexora-kestrad').waitFor();
    await page.getByRole('button', { name: 'Ouvrir le dossier du pack' }).waitFor();
    expect(espaces(await page.locator('.onglet-overlay__pack .bouton--rose').innerText())).toBe('Télécharger le pack');

    // The play tab's checklist ticks the overlay line once the link was copied.
    await page.getByRole('tab', { name: 'Jouer' }).click();
    await page.locator('.pret__ligne[data-fait="true"]', { hasText: 'Overlay ajouté à ton logiciel de live' }).waitFor();
  });

  it('not owned: no link, no frame, two lock banners, the preset still there', async () => {
    const demandes = await ouvrirOnglet('jeu=vexora-kestrad&possede=0');
    await page.getByText(VERROU).first().waitFor();
    expect(await page.getByText(VERROU).count()).toBe(2);
    expect(await page.locator('iframe').count()).toBe(0);
    expect(await page.getByText('Création de ton lien…').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Télécharger le pack' }).count()).toBe(0);
    expect(await page.locator('.onglet-overlay__tuile').count()).toBe(29);
    expect(demandes).toEqual([]);
    await page.waitForFunction(() => [...document.images].every((i) => i.complete));
    await capturer(page, 'overlay-non-possede');
  });

  it('in English, with the markup of the broadcasting note as elements', async () => {
    await ouvrirOnglet('jeu=zandor&possede=premium&lang=en');
    await page.getByText('Your overlay').waitFor();
    expect(await page.locator('.onglet-overlay__obs b').allInnerTexts()).toEqual(['Browser', '1080 × 1920']);
    expect(await page.locator('.onglet-overlay__tuile').count()).toBe(13);
    await page.getByText('https://127.0.0.1:8443/launcher/zandor/overlay/?id=apercu-7f3k9q', { exact: true }).waitFor();
  });
});
