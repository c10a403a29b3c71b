import { readdirSync, readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, CAPTURES, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

const espaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').trim();
/** A language's application dictionary: the union of its area files. */
function dico(id: string): Record<string, string> {
  const dossier = new URL(`../src/textes/app/${id}/`, import.meta.url);
  return Object.assign({}, ...readdirSync(dossier).map((f) => JSON.parse(readFileSync(new URL(f, dossier), 'utf8'))));
}

beforeEach(async () => {
  page = navigateur.page();
});

async function ouvrirJeu(query: string) {
  await page.goto(`${origine}/?p=jeu&${query}`);
  await page.waitForSelector('.ecran-jeu');
  await page.waitForSelector('.carte-possession .badge-jeu');
  await page.waitForFunction(() => [...document.images].filter((i) => i.loading !== 'lazy').every((i) => i.complete && i.naturalWidth > 0));
}

const controle = () => page.locator('.controle-jeu');

describe('game screen in the browser preview', () => {
  it('kestrad owned and installed: launch, readiness, features, purchase line, folder card', async () => {
    await ouvrirJeu('installe=1');
    expect(espaces(await controle().locator('.bouton').innerText())).toBe('Lancer le jeu');
    expect(espaces(await controle().locator('.statut-jeu').innerText())).toBe('Installé · version 1.0.2');
    expect(await page.locator('.entete-jeu').evaluate((e) => e.getBoundingClientRect().height)).toBe(290);
    expect(await page.locator('.pret__ligne[data-fait="true"]').allInnerTexts()).toEqual(['Jeu installé', 'Liens collés dans ton outil', 'Vexora Games ouvert (relais 7480)']);
    expect(await page.locator('.fonctions li').count()).toBe(4);
    expect(await page.locator('.galerie img').count()).toBe(3);
    expect(espaces(await page.locator('.achat-jeu').innerText())).toMatch(/^Acheté le 14 mars 2026 · VXG-2026-0412\s+Facture$/);
    expect(await page.getByRole('button', { name: 'Ouvrir le dossier' }).count()).toBe(1);
    await page.locator('.galerie img').last().scrollIntoViewIfNeeded();
    await page.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
    await page.locator('.application__page').evaluate((e) => e.scrollTo(0, 0));
    await capturer(page, 'jeu-kestrad-installe');
  });

  it('a game not owned: purchase offered, tab bar reachable, the purchase dialog opens', async () => {
    await ouvrirJeu('jeu=vexora-kestrad&possede=0');
    const bouton = page.locator('.controle-jeu .bouton--rose');
    expect(espaces(await bouton.innerText())).toBe('Acheter · 49,99 €');
    expect(espaces(await page.locator('.statut-jeu').innerText())).toBe('Paiement unique, le jeu est à toi pour toujours.');
    expect(await page.getByRole('tab').allInnerTexts()).toEqual(['Jouer', 'Liens webhook', 'Guide', 'Overlay et packs']);
    expect(await page.locator('.carte-dossier').count()).toBe(0);
    await capturer(page, 'jeu-non-possede');
    await bouton.click();
    await page.locator('.dialogue .achat[data-slug="vexora-kestrad"]').waitFor();
    await page.keyboard.press('Escape');
    // The key is handled in the page's own time: wait for the dialog to go.
    await page.locator('.dialogue').waitFor({ state: 'detached' });
    expect(await page.locator('.dialogue').count()).toBe(0);
    await page.getByRole('tab', { name: 'Guide' }).click();
    expect(await page.locator('.entete-jeu').evaluate((e) => e.getBoundingClientRect().height)).toBe(196);
    expect(await page.locator('.entete-jeu__accroche').count()).toBe(0);
    await page.getByText('Brancher TikFinity en 4 étapes').waitFor();
  });

  it('Premium: the gold badge and its note', async () => {
    await ouvrirJeu('possede=premium&jeu=zandor');
    expect(await page.locator('.carte-possession .badge-jeu').innerText()).toBe('PREMIUM VEXORA');
    await page.getByText('Inclus dans ton Premium Vexora').waitFor();
    expect(espaces(await page.locator('.controle-jeu .bouton').innerText())).toBe('Installer');
    await capturer(page, 'jeu-premium');
  });

  it('an install moves the bar from 0 to the signature check, then offers to launch', async () => {
    await ouvrirJeu('');
    await page.getByRole('button', { name: 'Installer' }).click();
    await page.waitForSelector('.progression');
    const vus = new Set<string>();
    let capture = false;
    for (;;) {
      // Read without waiting: the bar goes away when the install ends.
      const lu = await page.evaluate(() => document.querySelector('.progression__texte')?.textContent ?? null);
      if (lu === null) break;
      const texte = espaces(lu);
      vus.add(texte);
      if (!capture && /Téléchargement… [3-7]\d/.test(texte)) {
        capture = true;
        await page.screenshot({ path: `${CAPTURES}/jeu-installation.png` });
      }
      await page.waitForTimeout(30);
    }
    const pourcentages = [...vus].filter((t) => t.startsWith('Téléchargement')).map((t) => Number(t.match(/(\d+)/)![1]));
    expect(pourcentages.length).toBeGreaterThan(3);
    expect(pourcentages).toEqual([...pourcentages].sort((a, b) => a - b));
    expect(vus.has('Vérification de la signature…')).toBe(true);
    await page.getByRole('button', { name: 'Lancer le jeu' }).waitFor();
    expect(espaces(await page.locator('.statut-jeu').innerText())).toBe('Installé · version 1.0.2');
  });

  it('uninstall asks first, can be cancelled, then removes the game', async () => {
    await ouvrirJeu('installe=1');
    await page.getByRole('button', { name: 'Désinstaller' }).click();
    await page.getByText('VEXORA KESTRAD sera retiré de cet ordinateur. Tu pourras le réinstaller quand tu veux.').waitFor();
    await capturer(page, 'jeu-desinstallation');
    await page.getByRole('button', { name: 'Annuler' }).click();
    await page.getByRole('button', { name: 'Désinstaller' }).click();
    await page.getByRole('button', { name: 'Confirmer' }).click();
    await page.getByRole('button', { name: 'Installer' }).waitFor();
    expect(await page.locator('.carte-dossier').count()).toBe(0);
    expect(espaces(await page.locator('.statut-jeu').innerText())).toBe('Pas encore installé');
  });

  it.each(['de', 'ja'])('the screen in %s', async (id) => {
    const d = dico(id);
    await ouvrirJeu(`installe=1&lang=${id}`);
    expect(espaces(await page.locator('.controle-jeu .bouton').innerText())).toBe(d['j.lancer']);
    expect(await page.locator('.carte-pret h3').innerText()).toBe(d['j.pret']!.toUpperCase());
    expect(await page.getByRole('tab').allInnerTexts()).toEqual(['j.o.jouer', 'j.o.liens', 'j.o.guide', 'j.o.overlay'].map((k) => d[k]));
    await capturer(page, `jeu-${id}`);
  });
});

describe('download detail under the bar', () => {
  it('received size, speed and time left from the progress events; hidden while the total is unknown', async () => {
    // A fake clock: the preview's install sends 4 MiB of its 40 MiB every 160 ms of this clock. It
    // flows as real time until paused; paused once the page is up, only runFor moves it, so no
    // progress event can slip in between two looks of the test.
    const debut = Date.UTC(2026, 2, 14, 19, 0, 0);
    await page.clock.install({ time: debut });
    await page.goto(`${origine}/?p=jeu`);
    await page.waitForSelector('.controle-jeu .bouton--cyan');
    await page.clock.pauseAt(debut + 60_000);
    await page.getByRole('button', { name: 'Installer' }).click();
    await page.clock.runFor(160 * 6);
    await page.waitForSelector('.detail-telechargement');
    const parties = async () => (await page.locator('.detail-telechargement > span').allInnerTexts()).map(espaces);
    // Timers fire at exact steps of the fake clock, so the speed is exactly 4 MiB per 160 ms.
    const [recu, vitesse, restant] = await parties();
    expect(recu).toMatch(/^(20|24|28) Mo sur 40 Mo$/);
    expect(vitesse).toBe('25 Mo/s');
    expect(restant).toBe('encore 1 s');
    await capturer(page, 'jeu-installation-detail');
    // An event without a total (a server that sends no length) hides the line.
    await page.evaluate(() =>
      (window as unknown as { vxgApercu: { emettre(n: string, d: unknown): void } }).vxgApercu.emettre('progres', { slug: 'vexora-kestrad', recu: 21 * 1024 * 1024, total: null }),
    );
    expect(await page.locator('.detail-telechargement').count()).toBe(0);
    await page.clock.runFor(160 * 20);
  });
});
