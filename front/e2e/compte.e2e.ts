import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

const espaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').trim();
const dico = (id: string) =>
  Object.assign(
    {},
    ...['cadre', 'compte'].map(
      (z) => JSON.parse(readFileSync(new URL(`../src/textes/app/${id}/${z}.json`, import.meta.url), 'utf8')) as Record<string, string>,
    ),
  ) as Record<string, string>;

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

async function ouvrirCompte(query = '') {
  await page.goto(`${origine}/?p=compte${query}`);
  await page.waitForSelector('.compte');
  await page.waitForFunction(() => document.querySelector('.compte__nom')?.textContent !== '…');
}

describe('account screen in the browser preview', () => {
  it('a bought game: profile, handle, purchase with invoice, update check', async () => {
    await ouvrirCompte();
    expect(await page.locator('.compte h1').innerText()).toBe('Mon compte');
    expect(await page.locator('.onglet-nav--actif').innerText()).toBe('Compte');
    expect(await page.locator('.compte__nom').innerText()).toBe('Lina');
    expect(espaces(await page.locator('.compte__discord').innerText())).toBe('Connecté avec Discord · @lina.live');
    expect(await page.locator('.compte__badge--cyan').innerText()).toBe('VEXORA GAMES');
    const achat = page.locator('.compte__achat');
    expect(await achat.count()).toBe(1);
    expect(espaces(await achat.locator('.compte__jeu').innerText())).toBe('VEXORA KESTRAD');
    expect(espaces(await achat.locator('.compte__date').innerText())).toBe('14 mars 2026');
    const champ = page.locator('.compte__champ');
    expect(await champ.getAttribute('spellcheck')).toBe('false');
    await champ.pressSequentially('@@abc déf');
    expect(await champ.inputValue()).toBe('abcdf');
    expect(await page.evaluate(() => localStorage.getItem('vxg_tiktok'))).toBe('abcdf');
    await page.locator('.compte__maj').click();
    await page.getByText('Tu as la dernière version.').waitFor();
    expect(espaces(await page.locator('.compte__version').innerText())).toMatch(/^Version 0\.1\.1\s+Rechercher une mise à jour$/);
    await capturer(page, 'compte');

    await noterOuvertures();
    await achat.locator('.compte__facture').click();
    expect(await ouvertes()).toEqual(['https://127.0.0.1:8443/factures/VXG-2026-0412.pdf']);
    await achat.locator('.compte__jeu').click();
    await page.waitForSelector('.ecran-jeu[data-slug="vexora-kestrad"]');
  });

  it('download limit: off, then set and shown back as saved; a value out of bounds is refused', async () => {
    await ouvrirCompte();
    const interrupteur = page.getByRole('switch', { name: 'Pendant qu’un jeu tourne, limiter les téléchargements à' });
    const champ = page.getByLabel('Limite de téléchargement en Mo/s');
    const etat = page.locator('.compte__limite-etat');
    await page.getByText('Pas de limite : les téléchargements vont à pleine vitesse.').waitFor();
    expect(await interrupteur.isChecked()).toBe(false);
    expect(await champ.inputValue()).toBe('2');
    await champ.fill('0,5');
    await champ.press('Enter');
    await interrupteur.click();
    await page.getByText('Limite enregistrée : 0,5 Mo/s au plus pendant qu’un jeu tourne.').waitFor();
    expect(await interrupteur.isChecked()).toBe(true);
    await capturer(page, 'compte-limite');

    await champ.fill('5000');
    await champ.press('Enter');
    await page.getByText('Indique un nombre de Mo/s entre 0,1 et 1000.').waitFor();
    expect(espaces(await etat.innerText())).toBe('Limite enregistrée : 0,5 Mo/s au plus pendant qu’un jeu tourne.');
    expect(await interrupteur.isChecked()).toBe(true);
  });

  it('Premium: gold badge, its end date, nothing bought', async () => {
    await ouvrirCompte('&possede=premium');
    expect(await page.locator('.compte__badge--or').innerText()).toBe('PREMIUM VEXORA');
    expect(espaces(await page.locator('.compte__ligne span').first().innerText())).toBe('Compte Vexora lié');
    expect(espaces(await page.locator('.compte__premium').innerText())).toBe('Premium Vexora actif jusqu’au 31 décembre 2026 : tous les jeux sont inclus.');
    await page.getByText('Aucun jeu acheté pour l’instant.').waitFor();
    await capturer(page, 'compte-premium');
  });

  it('a language chip switches the title bar and the screen at once, and the choice is remembered', async () => {
    await ouvrirCompte();
    const de = dico('de');
    await page.locator('.compte__langue[data-langue="de"]').click();
    // The language's texts are fetched first; once one text has changed, every other has too.
    await page.waitForFunction((t) => document.querySelector('.barre-titre__nav')?.textContent === t, `${de['nav.jeux']}${de['nav.compte']}`);
    expect(await page.locator('.barre-titre__nav').innerText()).toBe(`${de['nav.jeux']}\n${de['nav.compte']}`);
    expect(await page.locator('.pastille-relais').innerText()).toBe(`${de['relais.actif']} · 7480`);
    expect(await page.locator('.bouton-fenetre').first().getAttribute('title')).toBe(de['fen.reduire']);
    expect(await page.locator('.compte h1').innerText()).toBe(de['c.titre']);
    expect(espaces(await page.locator('.compte__deconnexion').innerText())).toBe(de['c.deconnexion']);
    expect(espaces(await page.locator('.compte__date').innerText())).toBe('14. März 2026');
    expect(await page.locator('.compte__langue--active').getAttribute('data-langue')).toBe('de');
    // No French sentence of the screen is left behind.
    const fr = dico('fr');
    const texte = await page.locator('.application').innerText();
    for (const cle of ['c.titre', 'c.discord', 'c.tiktok.note', 'c.langue', 'c.rechercher', 'c.separee', 'nav.jeux']) expect(texte).not.toContain(fr[cle]);
    await capturer(page, 'compte-de');

    await page.reload();
    await page.waitForSelector('.compte');
    expect(await page.locator('.compte h1').innerText()).toBe(de['c.titre']);
    const th = dico('th');
    await page.locator('.compte__langue[data-langue="th"]').click();
    await page.waitForFunction((t) => document.querySelector('.barre-titre__nav')?.textContent === t, `${th['nav.jeux']}${th['nav.compte']}`);
    expect(await page.locator('.compte h1').innerText()).toBe(th['c.titre']);
    await capturer(page, 'compte-th');
  });

  it('sign-out shows the sign-in screen', async () => {
    await ouvrirCompte();
    await page.locator('.compte__deconnexion').click();
    await page.waitForSelector('.connexion');
    expect(await page.locator('.barre-titre__nav').count()).toBe(0);
  });
});
