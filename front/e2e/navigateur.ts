import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';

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
