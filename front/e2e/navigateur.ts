import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, inject } from 'vitest';

// Debian's Chromium, headless, with a fresh profile that is thrown away afterwards.
const DRAPEAUX = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export const CAPTURES = resolve(process.env.VXG_CAPTURES ?? '../build/captures/front');

export async function ouvrirNavigateur(): Promise<{ contexte: BrowserContext; fermer: () => Promise<void> }> {
  const profil = mkdtempSync(join(tmpdir(), 'vxg-chromium-'));
  mkdirSync(CAPTURES, { recursive: true });
  const contexte = await chromium.launchPersistentContext(profil, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: DRAPEAUX,
    viewport: { width: 1280, height: 800 },
    locale: 'fr-FR',
  });
  return {
    contexte,
    fermer: async () => {
      await contexte.close();
      rmSync(profil, { recursive: true, force: true });
    },
  };
}

export async function capturer(page: Page, nom: string): Promise<void> {
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: join(CAPTURES, `${nom}.png`), fullPage: false });
}

/**
 * One browser for a test file and, before each of its tests, the page back on the app's origin with
 * no stored preferences (the language choice is stored). Gives the address served and the page.
 */
export function navigateurDuFichier(options: { pressePapiers?: boolean } = {}) {
  const origine = inject('origine');
  let contexte: BrowserContext | undefined;
  let fermer: (() => Promise<void>) | undefined;
  let page: Page | undefined;
  beforeAll(async () => {
    ({ contexte, fermer } = await ouvrirNavigateur());
    if (options.pressePapiers) await contexte.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: origine });
  });
  afterAll(async () => {
    await fermer?.();
  });
  beforeEach(async () => {
    page = contexte!.pages()[0] ?? (await contexte!.newPage());
    await page.goto(`${origine}/logo.svg`);
    await page.evaluate(() => localStorage.clear());
  });
  return { origine, page: () => page! };
}
