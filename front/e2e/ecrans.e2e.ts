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

async function ouvrir(query: string) {
  await page.goto(`${origine}/${query}`);
  await page.waitForSelector('.barre-titre');
}

const carte = (slug: string) => page.locator(`.carte-jeu[data-slug="${slug}"]`);

async function attendreBibliotheque() {
  await page.waitForSelector('.carte-jeu');
  await page.waitForFunction(() => !document.body.textContent?.includes('Chargement de ta bibliothèque'));
  // Covers decoded, so that the captures show them.
  await page.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
}

describe('front end in the browser preview', () => {
  it('sign-in screen: texts, no navigation, waiting box and cancel', async () => {
    await ouvrir('?p=connexion');
    await page.waitForSelector('.connexion');
    expect(await page.title()).toBe('Vexora Games');
    expect(await page.locator('html').getAttribute('lang')).toBe('fr');
    expect(await page.locator('.connexion__titre').innerText()).toBe('Tes viewers\njouent avec toi.');
    expect(await page.locator('.connexion__sur').innerText()).toMatch(/le launcher des jeux vexora/i);
    expect(espaces(await page.locator('.connexion__points li').first().innerText())).toContain('49,99 € par jeu, à vie');
    expect(await page.locator('.barre-titre__nav').count()).toBe(0);
    expect(await page.locator('.puce-utilisateur').count()).toBe(0);
    await page.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
    await capturer(page, 'connexion');

    await page.getByRole('button', { name: 'Se connecter avec Discord' }).click();
    await page.getByText('Autorise Vexora Games dans la page Discord qui vient de s’ouvrir…').waitFor();
    expect(await page.getByRole('button', { name: 'Se connecter avec Discord' }).count()).toBe(0);
    await capturer(page, 'connexion-attente');
    await page.getByRole('button', { name: 'Annuler' }).click();
    await page.getByRole('button', { name: 'Se connecter avec Discord' }).waitFor();
    expect(await page.locator('.connexion__erreur').count()).toBe(0);
  });

  it('library with possede=0: every game for sale at 49,99 €', async () => {
    await ouvrir('?possede=0');
    await attendreBibliotheque();
    expect(await page.locator('.carte-jeu').count()).toBe(7);
    for (const badge of await page.locator('.carte-jeu .badge').allInnerTexts()) expect(espaces(badge)).toBe('49,99 € · À VIE');
    for (const bouton of await page.locator('.carte-jeu button').allInnerTexts()) expect(bouton.trim()).toBe('Acheter');
    expect(await page.locator('.puce-utilisateur').innerText()).toContain('Lina');
    await capturer(page, 'biblio-possede-0');
  });

  it('library with possede=1: kestrad is yours, not installed, the others for sale', async () => {
    await ouvrir('?possede=1');
    await attendreBibliotheque();
    const k = carte('vexora-kestrad');
    expect(await k.locator('.badge').innerText()).toBe('À TOI');
    expect(await k.innerText()).toContain('Pas encore installé');
    expect((await k.locator('button').innerText()).trim()).toBe('Ouvrir');
    expect((await carte('zandor').locator('button').innerText()).trim()).toBe('Acheter');
    // Title bar: navigation, relay pill with its tooltip, chip with the name's initial.
    expect(await page.locator('.onglet-nav--actif').innerText()).toBe('Mes jeux');
    const pill = page.locator('.pastille-relais');
    expect(await pill.innerText()).toBe('Relais actif · 7480');
    expect(await pill.getAttribute('title')).toBe('127.0.0.1:7480');
    expect(await page.locator('.puce-utilisateur__avatar').innerText()).toBe('L');
    await k.hover();
    await capturer(page, 'biblio-possede-1');
  });

  it('library with possede=premium: every game comes with Premium', async () => {
    await ouvrir('?possede=premium');
    await attendreBibliotheque();
    const badges = await page.locator('.carte-jeu .badge').allInnerTexts();
    expect(badges).toHaveLength(7);
    expect(new Set(badges)).toEqual(new Set(['PREMIUM VEXORA']));
    for (const bouton of await page.locator('.carte-jeu button').allInnerTexts()) expect(bouton.trim()).toBe('Ouvrir');
    await capturer(page, 'biblio-premium');
  });

  it('library with installe=1: kestrad installed in 1.0.2, ready to play; a card opens its game', async () => {
    await ouvrir('?possede=1&installe=1');
    await attendreBibliotheque();
    const k = carte('vexora-kestrad');
    expect(await k.innerText()).toContain('Installé · version 1.0.2');
    expect((await k.locator('button').innerText()).trim()).toBe('Jouer');
    await capturer(page, 'biblio-installe');
    await k.locator('button').click();
    await page.waitForSelector('.ecran-jeu[data-slug="vexora-kestrad"]');
    await page.locator('.retour-jeu').click();
    await page.waitForSelector('.carte-jeu');
  });

  it('a language change re-renders the title bar at once and is remembered', async () => {
    await ouvrir('');
    await attendreBibliotheque();
    expect(await page.locator('.barre-titre__nav').innerText()).toBe('Mes jeux\nCompte');
    await page.evaluate(() => (window as unknown as { vxgApercu: { changerLangue(id: string): void } }).vxgApercu.changerLangue('de'));
    expect(await page.locator('.barre-titre__nav').innerText()).toBe('Meine Spiele\nKonto');
    expect(await page.locator('.pastille-relais').innerText()).toBe('Relay aktiv · 7480');
    expect(await page.locator('.bouton-fenetre').first().getAttribute('title')).toBe('Minimieren');
    expect(await page.locator('.biblio__entete h1').innerText()).toBe('Meine Spiele');
    await capturer(page, 'langue-de');
    await page.reload();
    await page.waitForSelector('.barre-titre__nav');
    expect(await page.locator('.barre-titre__nav').innerText()).toBe('Meine Spiele\nKonto');
  });

  it('?lang= picks the language when none is stored', async () => {
    await ouvrir('?p=connexion&lang=ja');
    await page.waitForSelector('.connexion');
    expect(await page.getByRole('button', { name: 'Discord でログイン' }).count()).toBe(1);
  });
});
