import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { capturer, navigateurDuFichier } from './navigateur';
import { groupesDe } from '../src/jeux/actions';

const navigateur = navigateurDuFichier({ pressePapiers: true });
let page: Page;
const origine = navigateur.origine;

beforeEach(async () => {
  page = navigateur.page();
});

async function ouvrir(onglet: 'liens' | 'guide', query = '') {
  await page.goto(`${origine}/?p=jeu&onglet=${onglet}${query}`);
  await page.waitForSelector(onglet === 'liens' ? '.ligne-action' : '.guide-outil');
  if (onglet === 'liens') {
    // The tab's first frame holds only the rows the window shows; the others follow it.
    const slug = await page.getAttribute('.ecran-jeu', 'data-slug');
    const lignes = groupesDe(slug!).flatMap((g) => g.actions).length;
    await page.waitForFunction((n) => document.querySelectorAll('.ligne-action').length === n, lignes);
  }
  await page.evaluate(() => document.fonts.ready);
}

const outilChoisi = () => page.locator('.onglet-liens [role="radio"][aria-checked="true"]').innerText();
const premierLien = () => page.locator('.ligne-action__lien').first().innerText();
const presse = () => page.evaluate(() => navigator.clipboard.readText());
const ligne = (titre: string) => page.locator('.ligne-action', { has: page.locator('.ligne-action__titre', { hasText: titre }) });

interface Apercu {
  emettre(nom: string, donnees: unknown): void;
  appelsLocaux: { url: string; corps: unknown }[];
  repondreAppels(r: { status: number; corps: string } | string | null): void;
}

describe('links tab in the browser preview', () => {
  it('switches tools, keeps the choice across a reload, and lets the preview query choose', async () => {
    await ouvrir('liens');
    expect(await outilChoisi()).toBe('TikFinity');
    expect(await premierLien()).toBe('http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5');
    expect(await page.locator('.ligne-action').count()).toBe(33);
    expect(await page.locator('.onglet-liens__combo').count()).toBe(1);
    await capturer(page, 'liens-tikfinity');

    await page.getByRole('radio', { name: 'StreamToEarn' }).click();
    expect(await premierLien()).toBe('http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5&username={nickname}');
    await page.reload();
    await page.waitForSelector('.ligne-action');
    expect(await outilChoisi()).toBe('StreamToEarn');
    expect(await premierLien()).toBe('http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5&username={nickname}');

    await page.getByRole('radio', { name: 'Autre outil' }).click();
    const champ = page.locator('.bandeau-liens__variable input');
    expect(await champ.getAttribute('spellcheck')).toBe('false');
    await champ.fill('%nickname%');
    expect(await premierLien()).toBe('http://127.0.0.1:7444/action?fx=bombe&n=5&d=0&gift=Webhook&uid=%nickname%&username=%nickname%');
    await champ.fill('');
    expect(await premierLien()).toBe('http://127.0.0.1:7444/action?fx=bombe&n=5&d=0&gift=Webhook&uid={nickname}&username={nickname}');
    expect(await page.locator('.onglet-liens__combo').count()).toBe(0);
    await champ.fill('{user}');
    await page.reload();
    await page.waitForSelector('.ligne-action');
    expect(await outilChoisi()).toBe('Autre outil');
    expect(await page.locator('.bandeau-liens__variable input').inputValue()).toBe('{user}');
    await capturer(page, 'liens-autre');

    await ouvrir('liens', '&outil=tik360');
    expect(await outilChoisi()).toBe('Tik360');
  });

  it('copies a link and the whole list; a double click selects the whole link', async () => {
    await ouvrir('liens');
    await ligne('Drone bleu').locator('[data-role="copier"]').click();
    await page.locator('.toast', { hasText: 'Copié !' }).waitFor();
    expect(await presse()).toBe('http://127.0.0.1:7480/kestrad/action?fx=drone&n=35');

    await page.getByRole('button', { name: 'Copier toute la liste' }).click();
    await page.waitForFunction(() => navigator.clipboard.readText().then((t) => t.startsWith('VEXORA KESTRAD')));
    const lignes = (await presse()).split('\n');
    expect(lignes.slice(0, 5)).toEqual([
      'VEXORA KESTRAD — TikFinity',
      '',
      '# Attaque',
      'Bombes rouges · ×5 — Rose (1)',
      'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5',
    ]);
    expect(lignes).toContain('Blackout · 8 s — Observation d\'étoiles (2200)');

    const lien = ligne('Tir rapide').locator('.ligne-action__lien');
    await lien.dblclick({ position: { x: 30, y: 8 } });
    expect(await page.evaluate(() => getSelection()?.toString())).toBe('http://127.0.0.1:7480/kestrad/action?fx=boost&n=25');
  });

  it('a test call goes through the relay and shows each of its three results for 4 seconds', async () => {
    await ouvrir('liens');
    const rangee = ligne('Blackout');
    const resultat = rangee.locator('[data-resultat]');
    await rangee.locator('[data-role="tester"]').click();
    await resultat.waitFor();
    expect(await resultat.innerText()).toBe('Reçu par le jeu');
    expect(await resultat.getAttribute('data-resultat')).toBe('ok');
    const appel = await page.evaluate(() => (window as unknown as { vxgApercu: Apercu }).vxgApercu.appelsLocaux.at(-1));
    expect(appel).toEqual({
      url: 'http://127.0.0.1:7480/kestrad/action?fx=blackout&n=8',
      corps: { nickname: 'Test Vexora Games', username: 'vexora_test', giftName: "Observation d'étoiles", coins: 2200, repeatCount: 1 },
    });
    await capturer(page, 'liens-test-recu');
    // Gone 4 s after the answer.
    await resultat.waitFor({ state: 'detached', timeout: 6000 });

    for (const [reponse, texte] of [
      [{ status: 502, corps: '{"ok":false,"erreur":"jeu_ferme"}' }, 'Jeu fermé'],
      [{ status: 0, corps: '' }, 'Relais arrêté'],
    ] as const) {
      await page.evaluate((r) => (window as unknown as { vxgApercu: Apercu }).vxgApercu.repondreAppels(r), reponse);
      await rangee.locator('[data-role="tester"]').click();
      await resultat.waitFor();
      expect(await resultat.innerText()).toBe(texte);
      expect(await resultat.evaluate((e) => getComputedStyle(e).color)).toBe('rgb(255, 45, 107)');
      await capturer(page, `liens-test-${reponse.status}`);
      await resultat.waitFor({ state: 'detached', timeout: 6000 });
    }
  });

  it('the journal: sample entries of this game only, live entries at the head, "Vider" empties it', async () => {
    await ouvrir('liens');
    const entrees = page.locator('.entree-journal');
    expect(await entrees.count()).toBe(3);
    expect(await entrees.locator('.entree-journal__ligne').allInnerTexts()).toEqual(['luna_gaming · bombe', 'maxou.77 · tourelle', 'sofia.lx · roue']);
    expect(await entrees.first().locator('.entree-journal__detail').innerText()).toBe('TikFinity · POST');
    expect(await entrees.first().locator('time').innerText()).toMatch(/^\d\d:\d\d:\d\d$/);

    const heure = Date.now();
    await page.evaluate((h) => {
      const apercu = (window as unknown as { vxgApercu: Apercu }).vxgApercu;
      apercu.emettre('relais', { heure: h, jeu: 'kestrad', route: 'drone', viewer: 'nova_tv', outil: 'Tik360', methode: 'GET', ok: false, detail: '' });
      apercu.emettre('relais', { heure: h, jeu: 'orvane', route: 'roi', viewer: 'ailleurs', outil: '', methode: 'POST', ok: true, detail: '' });
    }, heure);
    expect(await entrees.count()).toBe(4);
    const nouvelle = entrees.first();
    expect(await nouvelle.locator('.entree-journal__ligne').innerText()).toBe('nova_tv · drone');
    expect(await nouvelle.locator('.entree-journal__detail').innerText()).toBe('Tik360 · GET · Jeu fermé');
    expect(await nouvelle.locator('time').innerText()).toBe(
      new Date(heure).toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' }),
    );
    expect(await nouvelle.locator('.entree-journal__point').evaluate((e) => getComputedStyle(e).backgroundColor)).toBe('rgb(255, 45, 107)');
    await capturer(page, 'liens-journal');

    await page.getByRole('button', { name: 'Vider' }).click();
    await page.getByText('Rien reçu pour l’instant. Clique « Tester » ou envoie un cadeau depuis ton outil.').waitFor();
    expect(await page.getByRole('button', { name: 'Vider' }).count()).toBe(0);
    // Emptied for every game, and still empty when the tab reads the journal again.
    await page.getByRole('tab', { name: 'Guide' }).click();
    await page.getByRole('tab', { name: 'Liens webhook' }).click();
    await page.waitForSelector('.ligne-action');
    expect(await entrees.count()).toBe(0);
  });

  it("another game's tab shows its own entries: bromli's closed game", async () => {
    await ouvrir('liens', '&jeu=vexora-bromli');
    const entrees = page.locator('.entree-journal');
    expect(await entrees.count()).toBe(1);
    expect(await entrees.locator('.entree-journal__ligne').innerText()).toBe('Viewer · fruit');
    expect(await entrees.locator('.entree-journal__detail').innerText()).toBe('GET · jeu fermé');
  });

  it('in English: a call a web page sent, refused, with the page it came from', async () => {
    await ouvrir('liens', '&lang=en');
    const heure = Date.now();
    await page.evaluate((h) => {
      (window as unknown as { vxgApercu: Apercu }).vxgApercu.emettre('relais', {
        heure: h, jeu: 'kestrad', route: 'nuke', viewer: 'Viewer', outil: '', methode: 'GET', ok: false, detail: 'page web refusée', origine: 'https://evil.example',
      });
    }, heure);
    const refusee = page.locator('.entree-journal').first();
    await page.locator('.entree-journal__ligne', { hasText: 'Viewer · nuke' }).waitFor();
    expect(await refusee.locator('.entree-journal__ligne').innerText()).toBe('Viewer · nuke');
    expect(await refusee.locator('.entree-journal__detail').innerText()).toBe('GET · web page refused');
    expect(await refusee.locator('.entree-journal__origine').innerText()).toBe('from https://evil.example');
    expect(await refusee.locator('.entree-journal__point').evaluate((e) => getComputedStyle(e).backgroundColor)).toBe('rgb(255, 210, 74)');
    // The sample entries that came without an origin show none.
    expect(await page.locator('.entree-journal__origine').count()).toBe(1);
    await capturer(page, 'liens-journal-refus');
  });
});

describe('guide tab in the browser preview', () => {
  it('TikFinity: four steps, the verified note, three boxes; the choice is shared with the links tab', async () => {
    await ouvrir('guide');
    expect(await page.locator('.guide-outil__titre').innerText()).toBe('Brancher TikFinity en 4 étapes');
    expect(await page.locator('.guide-outil__etapes li').count()).toBe(4);
    expect(await page.locator('.guide-outil__etapes b').first().innerText()).toBe('Actions & Events');
    expect(await page.locator('.schema-relais__boite b').allInnerTexts()).toEqual(['TikFinity', 'Vexora Games', 'KESTRAD']);
    expect(await page.locator('.schema-relais__boite code').allInnerTexts()).toEqual(['GET / POST', '127.0.0.1:7480', '127.0.0.1:7444']);
    await capturer(page, 'guide-tikfinity');

    await page.locator('.guide-outil [data-outil="synclive"]').click();
    await page.getByRole('tab', { name: 'Liens webhook' }).click();
    await page.waitForSelector('.ligne-action');
    expect(await outilChoisi()).toBe('SyncLive');
  });

  it('another tool: its steps with code, two boxes', async () => {
    await page.evaluate(() => localStorage.setItem('vxg_outil', 'autre'));
    await ouvrir('guide', '&jeu=quillot');
    expect(await page.locator('.guide-outil__titre').innerText()).toBe('Brancher un autre outil en 4 étapes');
    expect(await page.locator('.guide-outil__etapes code').allInnerTexts()).toEqual(['{nickname}', '%nickname%', 'username=']);
    expect(await page.locator('.schema-relais__boite b').allInnerTexts()).toEqual(['Ton outil', 'QUILLOT']);
    await capturer(page, 'guide-autre');
  });
});
