import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

beforeEach(async () => {
  page = navigateur.page();
});

interface Apercu {
  emettre(nom: string, donnees: unknown): void;
}

async function ouvrir(query = '') {
  await page.goto(`${origine}/?p=jeu&onglet=liens&possede=1&installe=1${query}`);
  await page.waitForSelector('.activite-liens');
  await page.evaluate(() => document.fonts.ready);
}

/** What the chart draws, read from the page: every bar's counts and rectangles. */
function lireGraphique() {
  return page.evaluate(() => {
    const svg = document.querySelector<SVGSVGElement>('.activite-liens svg')!;
    const hauteur = svg.viewBox.baseVal.height;
    const barres = [...svg.querySelectorAll('g[data-minute]')].map((g) => {
      const h = (c: string) => Number(g.querySelector(`.${c}`)?.getAttribute('height') ?? 0);
      const y = (c: string) => Number(g.querySelector(`.${c}`)?.getAttribute('y') ?? hauteur);
      return {
        ok: Number(g.getAttribute('data-ok')),
        echec: Number(g.getAttribute('data-echec')),
        hOk: h('activite-liens__ok'),
        hEchec: h('activite-liens__echec'),
        yOk: y('activite-liens__ok'),
        yEchec: y('activite-liens__echec'),
      };
    });
    return { hauteur, barres, label: svg.getAttribute('aria-label'), role: svg.getAttribute('role') };
  });
}

describe('activity chart in the browser preview', () => {
  it('follows the events the shell sends, stacked in the journal\'s colours, with the ranking beside it', async () => {
    await ouvrir();
    // The preview's journal: three delivered calls to kestrad (bombe, tourelle, roue), counted at start.
    await page.waitForFunction(() => document.querySelector('.activite-liens svg')?.getAttribute('aria-label')?.endsWith(': 3'));

    await page.evaluate(() => {
      const apercu = (window as unknown as { vxgApercu: Apercu }).vxgApercu;
      const appel = (route: string, ok: boolean, jeu = 'kestrad') =>
        apercu.emettre('relais', { heure: Date.now(), jeu, route, viewer: 'nova_tv', outil: 'TikFinity', methode: 'POST', ok, detail: ok ? '' : 'jeu fermé' });
      for (const [route, ok] of [['bombe', true], ['tourelle', false], ['bombe', true], ['roue', true], ['tourelle', false], ['bombe', true]] as const) appel(route, ok);
      appel('roi', true, 'orvane');
    });
    await page.waitForFunction(() => document.querySelector('.activite-liens svg')?.getAttribute('aria-label')?.includes(': 9'));

    const { hauteur, barres, label, role } = await lireGraphique();
    expect(role).toBe('img');
    expect(label).toBe('Appels des 30 dernières minutes : 9, dont 2 en échec');
    expect(barres).toHaveLength(30);
    expect(barres.reduce((n, b) => n + b.ok, 0)).toBe(7);
    expect(barres.reduce((n, b) => n + b.echec, 0)).toBe(2);
    const pic = Math.max(...barres.map((b) => b.ok + b.echec));
    for (const b of barres) {
      expect(b.hOk).toBeCloseTo((b.ok / pic) * hauteur, 5);
      expect(b.hEchec).toBeCloseTo((b.echec / pic) * hauteur, 5);
      // Delivered from the base, failed right on top of them.
      if (b.ok > 0) expect(b.yOk + b.hOk).toBeCloseTo(hauteur, 5);
      if (b.echec > 0) expect(b.yEchec + b.hEchec).toBeCloseTo(hauteur - b.hOk, 5);
    }

    expect(await page.locator('.activite-liens ol li').evaluateAll((lis) => lis.map((li) => [...li.children].map((c) => c.textContent)))).toEqual([
      ['bombe', '4'],
      ['roue', '2'],
      ['tourelle', '1'],
    ]);

    // The journal's own green and rose.
    const couleurs = await page.evaluate(() => {
      const fond = (s: string) => getComputedStyle(document.querySelector(s)!).backgroundColor;
      const remplissage = (s: string) => getComputedStyle(document.querySelector(s)!).fill;
      return {
        ok: [remplissage('.activite-liens__ok'), fond('.entree-journal[data-ok="true"] .entree-journal__point')],
        echec: [remplissage('.activite-liens__echec'), fond('.entree-journal[data-ok="false"]:not([data-refusee]) .entree-journal__point')],
      };
    });
    expect(couleurs.ok).toEqual(['rgb(62, 224, 122)', 'rgb(62, 224, 122)']);
    expect(couleurs.echec).toEqual(['rgb(255, 45, 107)', 'rgb(255, 45, 107)']);

    // Above the journal, in its column; nothing moves at rest.
    const [graphique, journal] = await Promise.all([page.locator('.activite-liens').boundingBox(), page.locator('.panneau-journal').boundingBox()]);
    expect(graphique!.y + graphique!.height).toBeLessThanOrEqual(journal!.y);
    expect(Math.round(graphique!.x)).toBe(Math.round(journal!.x));
    expect(Math.round(graphique!.width)).toBe(Math.round(journal!.width));
    expect(await page.evaluate(() => document.getAnimations().filter((a) => document.querySelector('.activite-liens')!.contains((a.effect as KeyframeEffect).target)).length)).toBe(0);
    await capturer(page, 'liens-activite');

    // Another tab and back: the counts stay.
    await page.getByRole('tab', { name: 'Guide' }).click();
    await page.getByRole('tab', { name: 'Liens webhook' }).click();
    await page.waitForSelector('.activite-liens svg');
    expect((await lireGraphique()).label).toBe('Appels des 30 dernières minutes : 9, dont 2 en échec');
  });

  it('a game without a call in 30 minutes shows one quiet line', async () => {
    await ouvrir('&jeu=zandor');
    const vide = page.locator('.activite-liens__vide');
    await vide.waitFor();
    expect(await vide.innerText()).toBe('Aucun appel pour ce jeu ces 30 dernières minutes.');
    expect(await page.locator('.activite-liens svg').count()).toBe(0);
    await capturer(page, 'liens-activite-vide');
  });
});
