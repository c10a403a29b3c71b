import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

beforeEach(async () => {
  page = navigateur.page();
});

// axe-core's own bundle, put into each page as it is.
const SOURCE_AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

interface Constat {
  id: string;
  impact: string | null;
  aide: string;
  noeuds: { cible: string; resume: string }[];
}

/** What this test reads of axe's answer. */
interface Axe {
  run(contexte: Document, options: object): Promise<{ violations: { id: string; impact?: string | null; help: string; nodes: { target: unknown[]; failureSummary?: string }[] }[] }>;
}

/** Everything axe finds on the page as it is now, every rule it runs by default. */
async function auditer(): Promise<Constat[]> {
  await page.evaluate(() => document.fonts.ready);
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: SOURCE_AXE });
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: Axe }).axe;
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({
      id: v.id,
      impact: v.impact ?? null,
      aide: v.help,
      noeuds: v.nodes.map((n) => ({ cible: n.target.join(' '), resume: n.failureSummary ?? '' })),
    }));
  });
}

/** Serious and critical findings fail the test, each printed with where it is. */
function graves(ecran: string, constats: Constat[]): string[] {
  const lignes = constats
    .filter((c) => c.impact === 'serious' || c.impact === 'critical')
    .flatMap((c) => c.noeuds.map((n) => `${ecran}: [${c.impact}] ${c.id} (${c.aide}) at ${n.cible}\n    ${n.resume.replace(/\n/g, '\n    ')}`));
  if (lignes.length > 0) console.log(lignes.join('\n'));
  return lignes;
}

async function attendreImages() {
  await page.waitForFunction(() => [...document.images].filter((i) => i.loading !== 'lazy').every((i) => i.complete && i.naturalWidth > 0));
}

/** Signed in: the screen is complete once the profile has come (the chip shows the name). */
async function attendreProfil() {
  await page.waitForFunction(() => document.querySelector('.puce-utilisateur')?.textContent?.includes('Lina'));
}

const ECRANS: [string, string, () => Promise<unknown>][] = [
  ['sign-in', '?p=connexion', () => page.waitForSelector('.connexion')],
  ['library', '?possede=0', async () => {
    await page.waitForSelector('.carte-jeu');
    await attendreProfil();
  }],
  ['library, games owned', '?possede=1&installe=1', async () => {
    await page.waitForSelector('.carte-jeu');
    await attendreProfil();
  }],
  ...(['jouer', 'liens', 'guide', 'overlay'] as const).map((onglet): [string, string, () => Promise<unknown>] => [
    `game screen, ${onglet} tab`,
    `?p=jeu&onglet=${onglet}&possede=1&installe=1`,
    async () => {
      await page.waitForSelector(`.onglet-jeu--actif`);
      await attendreProfil();
    },
  ]),
  ['account', '?p=compte', async () => {
    await page.waitForSelector('.compte');
    await page.waitForFunction(() => document.querySelector('.compte__nom')?.textContent !== '…');
  }],
  ['purchase dialog', '?p=jeu&possede=0&achat=1', () => page.waitForSelector('.dialogue .achat')],
  ['purchase dialog, waiver ticked', '?p=jeu&possede=0&achat=1', async () => {
    await page.locator('.dialogue .achat__renonciation input').check();
  }],
  // The preview's sale is closed: a start shows the refusal line.
  ['purchase dialog, start refused', '?p=jeu&possede=0&achat=1', async () => {
    await page.locator('.dialogue .achat__renonciation input').check();
    await page.locator('.dialogue .achat__carte').click();
    await page.waitForSelector('.achat__erreur');
  }],
];

describe('accessibility audit (axe-core) of every screen of the preview', () => {
  it.each(ECRANS)('%s: nothing serious or critical', async (ecran, query, pret) => {
    await page.goto(`${origine}/${query}`);
    await pret();
    await attendreImages();
    const constats = await auditer();
    expect(graves(ecran, constats)).toEqual([]);
  });
});

/** The class of what has the keyboard focus, and whether it is inside the dialog. */
const focus = () =>
  page.evaluate(() => ({
    classe: document.activeElement?.className ?? '',
    dedans: !!document.querySelector('.dialogue')?.contains(document.activeElement),
  }));

describe('the purchase dialog with the keyboard', () => {
  it('takes the focus, keeps Tab and Shift+Tab inside, and gives the focus back to its opener', async () => {
    await page.goto(`${origine}/?p=jeu&jeu=vexora-kestrad&possede=0`);
    await page.waitForSelector('.carte-possession .badge-jeu');
    const ouvreur = page.locator('.controle-jeu .bouton--rose');
    await ouvreur.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('dialog', { name: /KESTRAD/ }).waitFor();
    expect(await page.locator('.dialogue').getAttribute('aria-modal')).toBe('true');
    expect(await focus()).toEqual({ classe: expect.stringContaining('achat__croix'), dedans: true });

    // Round and round: neither the title bar nor the page behind the veil is ever reached.
    const vus = new Set<string>();
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press('Tab');
      const f = await focus();
      expect(f.dedans).toBe(true);
      vus.add(f.classe);
    }
    expect(vus.size).toBe(3);
    await page.locator('.achat__lien-cgv').focus();
    await page.keyboard.press('Tab');
    expect((await focus()).classe).toContain('achat__croix');
    await page.keyboard.press('Shift+Tab');
    expect((await focus()).classe).toContain('achat__lien-cgv');

    await page.keyboard.press('Escape');
    // The key is handled in the page's own time: wait for the dialog to go, then for the focus.
    await page.locator('.dialogue').waitFor({ state: 'detached' });
    await expect.poll(() => ouvreur.evaluate((b) => b === document.activeElement)).toBe(true);
  });

  it('closed with its cross, the focus goes back to the other buy button that opened it', async () => {
    await page.goto(`${origine}/?p=jeu&jeu=vexora-kestrad&possede=0`);
    await page.waitForSelector('.carte-possession .badge-jeu');
    const ouvreur = page.locator('.carte-possession .bouton--rose');
    await ouvreur.focus();
    await page.keyboard.press('Enter');
    await page.locator('.dialogue .achat').waitFor();
    // The dialog takes the focus once it has rendered: Enter goes to its cross only from then on.
    await expect.poll(() => page.evaluate(() => document.activeElement?.classList.contains('achat__croix') ?? false)).toBe(true);
    await page.keyboard.press('Enter');
    await page.locator('.dialogue').waitFor({ state: 'detached' });
    await expect.poll(() => ouvreur.evaluate((b) => b === document.activeElement)).toBe(true);
  });
});
