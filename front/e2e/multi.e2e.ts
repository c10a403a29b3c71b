import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier({ pressePapiers: true });
let page: Page;
const origine = navigateur.origine;

const espaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').trim();

beforeEach(async () => {
  page = navigateur.page();
});

const panneau = () => page.locator('.multi');
const badge = () => page.locator('.multi__badge').first();

async function ouvrir(query: string) {
  await page.goto(`${origine}/?p=jeu&jeu=vexora-kestrad&${query}`);
  await panneau().waitFor();
}

describe('multiplayer panel in the browser preview', () => {
  it('not installed: the install note, and the panel sits above the checklist', async () => {
    await ouvrir('etat=partie');
    await panneau().getByText('Installe le jeu pour jouer en solo ou en multi.').waitFor();
    expect(await badge().innerText()).toBe('JEU FERMÉ');
    const [multi, pret] = await Promise.all([panneau().boundingBox(), page.locator('.carte-pret').boundingBox()]);
    expect(multi!.y + multi!.height).toBeLessThan(pret!.y);
  });

  it.each([
    ['off', 'JEU FERMÉ', "Lance le jeu : son état s'affiche ici (solo, lobby, partie en cours)."],
    ['solo', 'SOLO', "Tu joues en solo : tes viewers t'attaquent ou t'aident."],
  ])('etat=%s: badge %s and its note', async (etat, b, note) => {
    await ouvrir(`installe=1&etat=${etat}`);
    await panneau().getByText(note).waitFor();
    expect(await badge().innerText()).toBe(b);
    await capturer(page, `multi-${etat}`);
  });

  it('etat=lobby: the code, copied without its dash, both players ready or not', async () => {
    await ouvrir('installe=1&etat=lobby');
    await panneau().getByText('K7Q-2XM').waitFor();
    expect(await badge().innerText()).toBe('LOBBY');
    const cartes = panneau().locator('.joueur-multi');
    expect((await cartes.allInnerTexts()).map(espaces)).toEqual(['L\n@lina.live\nBLEU · 0 % · PRÊT', 'N\n@nova_tv\nROUGE · 0 % · PAS PRÊT']);
    expect(await panneau().locator('.multi__vs').innerText()).toBe('VS');
    // Mirrored: the opponent's avatar is at the right of its name.
    const adverse = cartes.nth(1);
    const [avatar, nom] = await Promise.all([adverse.locator('.joueur-multi__avatar').boundingBox(), adverse.locator('.joueur-multi__pseudo').boundingBox()]);
    expect(avatar!.x).toBeGreaterThan(nom!.x);
    await panneau().getByRole('button', { name: 'Copier' }).click();
    await page.locator('.toast').getByText('Copié').waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('K7Q2XM');
    await panneau().getByRole('button', { name: 'Comment jouer en multi' }).click();
    expect(await panneau().locator('.multi__aide li').count()).toBe(4);
    await capturer(page, 'multi-lobby');
  });

  it('etat=partie: score in the players\' colours, map, frenzy, rage at 62 %', async () => {
    await ouvrir('installe=1&etat=partie');
    await panneau().locator('.multi__score').waitFor();
    expect(await badge().innerText()).toBe('EN PARTIE');
    const score = panneau().locator('.multi__score');
    expect(espaces(await score.innerText())).toBe('3 – 2');
    expect(await score.locator('span').evaluateAll((s) => s.map((e) => getComputedStyle(e).color))).toEqual(['rgb(61, 139, 255)', 'rgb(255, 59, 92)']);
    await panneau().getByText('Map · TERRASSES').waitFor();
    await panneau().getByText('FRÉNÉSIE').waitFor();
    const [barre, plein] = await Promise.all([panneau().locator('.multi__rage').boundingBox(), panneau().locator('.multi__rage-plein').boundingBox()]);
    expect(barre!.width).toBe(160);
    expect(plein!.width).toBeCloseTo(160 * 0.62, 0);
    expect((await panneau().locator('.joueur-multi').allInnerTexts()).map(espaces)).toEqual(['L\n@lina.live\nBLEU · 46 % · PRÊT', 'N\n@nova_tv\nROUGE · 39 % · PRÊT']);
    await capturer(page, 'multi-partie');
  });

  it('in Japanese', async () => {
    await ouvrir('installe=1&etat=partie&lang=ja');
    await panneau().locator('.multi__score').waitFor();
    expect(await badge().innerText()).toBe('対戦中');
    await panneau().getByText('フレンジー').waitFor();
  });
});
