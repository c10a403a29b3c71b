import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

const erreurs = (id: string) =>
  JSON.parse(readFileSync(new URL(`../src/textes/app/${id}/erreurs.json`, import.meta.url), 'utf8')) as Record<string, string>;

beforeEach(async () => {
  page = navigateur.page();
});

/** Installs kestrad in the preview, whose install ends with the given back-end text; returns the toast. */
async function installerEnEchec(echec: string, lang: string): Promise<string> {
  await page.goto(`${origine}/?p=jeu&lang=${lang}&echec=${encodeURIComponent(echec)}`);
  await page.waitForSelector('.ecran-jeu .carte-possession .badge-jeu');
  await page.locator('.controle-jeu .bouton').click();
  const toast = page.locator('.toast');
  await toast.waitFor({ timeout: 15_000 });
  return toast.innerText();
}

describe('back-end errors in the browser preview', () => {
  it('German: a failed download reads in German, the numbers of the sentence kept', async () => {
    const texte = await installerEnEchec('Téléchargement interrompu : 9 Mo reçus sur 10 Mo. Vérifie ta connexion et relance.', 'de');
    const attendu = erreurs('de')['err.telechargement_incomplet']!.replace('{recus}', '9').replace('{attendus}', '10');
    expect(texte).toBe(attendu);
    expect(texte).toBe('Download unterbrochen: 9 MB von 10 MB empfangen. Prüfe deine Verbindung und starte neu.');
    await capturer(page, 'erreur-de');
    // the game stays installable
    await page.locator('.controle-jeu .bouton').waitFor();
    expect(await page.locator('.progression').count()).toBe(0);
  });

  it('French: the sentence arrives byte for byte, its system text included; an unknown text is left alone', async () => {
    const phrase = 'Serveur Vexora injoignable : Could not resolve host: vexora.test';
    expect(await installerEnEchec(phrase, 'fr')).toBe(phrase);
    await page.evaluate(() => localStorage.clear());
    expect(await installerEnEchec('Quelque chose d’inattendu', 'de')).toBe('Quelque chose d’inattendu');
  });
});
