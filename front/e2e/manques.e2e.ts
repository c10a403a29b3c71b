import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';

// The preview's kestrad missed N calls while closed (?manques=N) and answers again.
const navigateur = navigateurDuFichier();
let page: Page;
const origine = navigateur.origine;

beforeEach(async () => {
  page = navigateur.page();
});

const bandeau = () => page.locator('.bandeau-manques');
const renvoyes = () => page.locator('.entree-journal', { hasText: 'renvoyé' });

describe('calls a game missed, in the browser preview', () => {
  it('links tab: the banner once the game is back, one call resent from the journal, then the rest in one press', async () => {
    await page.goto(`${origine}/?p=jeu&onglet=liens&manques=5`);
    await bandeau().waitFor();
    expect(await bandeau().innerText()).toContain('5 appels n’ont pas atteint le jeu');
    // The preview's journal holds the five failures (each still kept) and one failed call to bromli,
    // which is not this game's.
    expect(await page.locator('.panneau-journal [data-role="renvoyer"]').count()).toBe(5);
    await capturer(page, 'manques-liens');
    await page.locator('.panneau-journal').scrollIntoViewIfNeeded();
    await capturer(page, 'manques-journal');

    await page.locator('.entree-journal', { hasText: 'kaya.fx' }).locator('[data-role="renvoyer"]').click();
    await page.waitForFunction(() => document.querySelector('.bandeau-manques')?.textContent?.includes('4 appels'));
    expect(await renvoyes().count()).toBe(1);
    expect(await page.locator('.panneau-journal [data-role="renvoyer"]').count()).toBe(4);

    await page.getByRole('button', { name: 'Les envoyer' }).click();
    await page.locator('.toast', { hasText: 'Envoyés au jeu : 4' }).waitFor();
    await bandeau().waitFor({ state: 'detached' });
    expect(await renvoyes().count()).toBe(5);
    expect(await page.locator('.panneau-journal [data-role="renvoyer"]').count()).toBe(0);
    // Replayed in their order: the journal shows the newest first.
    const viewers = await renvoyes().locator('.entree-journal__ligne b').allInnerTexts();
    expect(viewers).toEqual(['ile.sun', 'marco77', 'theo_live', 'nina.rose', 'kaya.fx']);
    await page.locator('.panneau-journal').scrollIntoViewIfNeeded();
    await capturer(page, 'manques-envoyes');
  });

  it('play tab: the readiness card offers them too, and "Oublier" lets them go', async () => {
    await page.goto(`${origine}/?p=jeu&installe=1&manques=1`);
    const carte = page.locator('.carte-pret');
    await carte.locator('.bandeau-manques').waitFor();
    expect(await carte.locator('.bandeau-manques').innerText()).toContain('1 appel n’a pas atteint le jeu');
    await carte.locator('.bandeau-manques').scrollIntoViewIfNeeded();
    await capturer(page, 'manques-jouer');
    await carte.getByRole('button', { name: 'Oublier' }).click();
    await carte.locator('.bandeau-manques').waitFor({ state: 'detached' });
    await page.getByRole('tab', { name: 'Liens webhook' }).click();
    await page.waitForSelector('.ligne-action');
    expect(await bandeau().count()).toBe(0);
  });

  it('in English', async () => {
    await page.goto(`${origine}/?p=jeu&onglet=liens&manques=2&lang=en`);
    await bandeau().waitFor();
    expect(await bandeau().innerText()).toContain('2 calls did not reach the game');
    expect(await bandeau().getByRole('button', { name: 'Send them' }).count()).toBe(1);
  });
});
