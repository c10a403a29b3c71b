import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

const espaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').trim();

beforeEach(async () => {
  page = navigateur.page();
});

// What the page asked the browser to open (the addresses are the service's, which is not running here).
async function noterOuvertures() {
  await page.evaluate(() => {
    const w = window as unknown as { ouvertes: string[] };
    w.ouvertes = [];
    window.open = (url?: string | URL) => {
      w.ouvertes.push(String(url));
      return null;
    };
  });
}
const ouvertes = () => page.evaluate(() => (window as unknown as { ouvertes: string[] }).ouvertes);

async function attendreImages() {
  await page.waitForFunction(() => [...document.images].filter((i) => i.loading !== 'lazy').every((i) => i.complete && i.naturalWidth > 0));
}

const dialogue = () => page.locator('.dialogue .achat');

describe('purchase dialog in the browser preview', () => {
  it('achat=1 opens it at once; a start is refused because the sale is not open, and nothing waits', async () => {
    await page.goto(`${origine}/?p=jeu&jeu=zandor&possede=0&achat=1`);
    await dialogue().waitFor();
    await attendreImages();
    expect(await dialogue().getAttribute('data-slug')).toBe('zandor');
    expect(espaces(await dialogue().locator('.achat__prix').innerText())).toBe('49,99 €');
    expect(await dialogue().locator('.achat__avantages li').count()).toBe(3);
    const carte = dialogue().locator('.achat__carte');
    const paypal = dialogue().locator('.achat__paypal');
    expect(espaces(await carte.innerText())).toBe('Payer 49,99 € par carte');
    expect(await carte.isDisabled()).toBe(true);
    expect(await paypal.isDisabled()).toBe(true);
    // The dialog keeps to its width and shows the cover band across it.
    const boite = await page.locator('.dialogue').boundingBox();
    expect(boite!.width).toBe(560);
    expect(await dialogue().locator('.achat__bandeau').evaluate((e) => e.getBoundingClientRect().height)).toBe(150);
    await capturer(page, 'achat-ouvert');

    await dialogue().locator('.achat__renonciation input').check();
    expect(await carte.isEnabled()).toBe(true);
    await carte.click();
    await page.getByText('La vente ouvre bientôt. Rien n’a été débité.').waitFor();
    expect(await dialogue().getAttribute('data-paiement')).toBe('');
    expect(await carte.isEnabled()).toBe(true);
    expect(await dialogue().locator('.achat__renonciation input').isChecked()).toBe(true);
    await capturer(page, 'achat-vente-fermee');

    // PayPal is refused the same way; then Escape closes a dialog that is not waiting.
    await paypal.click();
    await page.getByText('La vente ouvre bientôt. Rien n’a été débité.').waitFor();
    await page.keyboard.press('Escape');
    // The key is handled in the page's own time: wait for the dialog to go.
    await page.locator('.dialogue').waitFor({ state: 'detached' });
    expect(await page.locator('.dialogue').count()).toBe(0);
  });

  it('the game screen’s buy buttons open it; the cross closes it; the sales conditions open in a new tab', async () => {
    await page.goto(`${origine}/?p=jeu&jeu=vexora-kestrad&possede=0`);
    await page.waitForSelector('.carte-possession .badge-jeu');
    await page.locator('.controle-jeu .bouton--rose').click();
    await dialogue().waitFor();
    await noterOuvertures();
    await dialogue().locator('.achat__lien-cgv').click();
    expect(await ouvertes()).toEqual(['https://127.0.0.1:8443/cgv.php#vexora-games']);
    await dialogue().locator('.achat__croix').click();
    expect(await page.locator('.dialogue').count()).toBe(0);
    await page.locator('.carte-possession .bouton--rose').click();
    await dialogue().waitFor();
    await page.locator('.voile').click({ position: { x: 8, y: 8 } });
    expect(await page.locator('.dialogue').count()).toBe(0);
  });

  it('leaving the game screen through the title bar takes the dialog away', async () => {
    await page.goto(`${origine}/?p=jeu&jeu=zandor&possede=0&achat=1`);
    await dialogue().waitFor();
    await page.locator('.barre-titre__nav .onglet-nav', { hasText: 'Mes jeux' }).click();
    await page.waitForSelector('.biblio');
    expect(await page.locator('.voile').count()).toBe(0);
  });

  it('in Japanese', async () => {
    await page.goto(`${origine}/?p=jeu&jeu=grux-tanvel&possede=0&achat=1&lang=ja`);
    await dialogue().waitFor();
    expect(await dialogue().locator('.achat__paypal').innerText()).toBe('PayPal で支払う');
    await dialogue().locator('.achat__renonciation input').check();
    await dialogue().locator('.achat__carte').click();
    await page.getByText('販売はまもなく開始します。請求は発生していません。').waitFor();
    await attendreImages();
    await capturer(page, 'achat-ja');
  });
});
