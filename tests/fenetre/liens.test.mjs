// The links tab in the real window: a test call goes through the relay to the stand-in game and
// says truthfully whether the game got it, and the relay's journal entry arrives live.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import {
  arreterService, binaire, captureVue, demarrerService, jusqua, lireOuvertures, ouvrirFenetre, pilotes, recharger,
  serviceDemo, fermerFenetres,
} from './outils.mjs';

const jeuDemo = path.join(path.dirname(binaire), 'outils', 'jeu-demo', 'jeu-demo');

describe("l'onglet Liens teste un lien à travers le relais", { skip: !serviceDemo && 'no stand-in service' }, () => {
  let fenetre;
  let jeu = null;
  const recus = [];
  const css = (selecteur) => fenetre.executeScript('return document.querySelector(arguments[0]) !== null', selecteur);
  const cliquer = (selecteur) => fenetre.executeScript('document.querySelector(arguments[0]).click(); return null', selecteur);
  const texte = (selecteur) => fenetre.executeScript(
    'const e = document.querySelector(arguments[0]); return e ? e.textContent : null', selecteur);

  // The web view hands its last painted frame: let it paint what the checks just saw.
  async function photographier(nom) {
    await fenetre.executeAsyncScript(`const fini = arguments[arguments.length - 1];
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(fini, 400)));`);
    await captureVue(fenetre, nom);
  }

  // kestrad's stand-in on its catalogue port; each call it receives is one JSON line on its output.
  async function demarrerJeu() {
    jeu = spawn(jeuDemo, ['--court', 'kestrad'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let reste = '';
    jeu.stdout.on('data', (d) => {
      const lignes = (reste + d).split('\n');
      reste = lignes.pop();
      for (const l of lignes) if (l.trim()) recus.push(JSON.parse(l));
    });
    await jusqua('jeu-demo à l’écoute', async () => {
      try { return (await fetch('http://127.0.0.1:7444/etat')).ok; } catch { return false; }
    });
  }
  async function arreterJeu() {
    if (!jeu) return;
    const fini = new Promise((r) => jeu.once('exit', r));
    jeu.kill();
    await fini;
    jeu = null;
  }

  before(async () => {
    await demarrerService('--premium');
    fenetre = await ouvrirFenetre('liens');
  });
  after(async () => {
    await arreterJeu();
    await fermerFenetres();
    await arreterService();
  });

  test('« Tester » : reçu par le jeu avec l’entrée du journal en direct, puis « Jeu fermé » sans le jeu', async () => {
    // The window's language under Xvfb is English; the user chose French.
    await recharger(fenetre, 'écran de connexion rechargé',
      'localStorage.setItem("vxg_langue", "fr"); localStorage.removeItem("vxg_outil")',
      'return document.querySelector(".connexion__discord") !== null');
    const avant = lireOuvertures().length;
    await cliquer('.connexion__discord');
    const page = await jusqua('page de connexion ouverte', () =>
      lireOuvertures().slice(avant).find((l) => /^https:\/\/127\.0\.0\.1:8443\/connexion\/[0-9a-f]+$/.test(l)));
    execFileSync('curl', ['-sSf', '--cacert', path.join(process.env.VXG_DEPLOIEMENT_LOCAL, 'ca.pem'),
      '-d', 'decision=autoriser', '-d', 'compte=2', page], { stdio: 'ignore' });
    await jusqua('bibliothèque', () => css('.carte-jeu[data-slug="vexora-kestrad"]'), 30000);

    await cliquer('.carte-jeu[data-slug="vexora-kestrad"]');
    await jusqua('écran du jeu', () => css('.ecran-jeu[data-slug="vexora-kestrad"] .onglet-jeu'));
    await fenetre.executeScript('document.querySelectorAll(".onglet-jeu")[1].click(); return null');
    await jusqua('onglet Liens', () => css('.ligne-action [data-role="tester"]'));
    assert.equal(await texte('.onglet-liens__tete h2'), 'Les liens à coller dans ton outil');
    // Nothing of a former run: the journal panel starts empty.
    await fenetre.executeScript('document.querySelector(".panneau-journal [data-role=vider]")?.click(); return null');
    await jusqua('journal vide', async () => !(await css('.entree-journal')));

    await demarrerJeu();
    const recusAvant = recus.length;
    await cliquer('.ligne-action [data-role="tester"]');
    await jusqua('« Reçu par le jeu »', () => css('.ligne-action [data-resultat="ok"]'));
    assert.equal(await texte('.ligne-action [data-resultat]'), 'Reçu par le jeu');
    // The relay's event, not a re-read: the tab read the journal once when it opened.
    await jusqua('entrée du journal', () => css('.entree-journal'));
    assert.equal(await texte('.entree-journal .entree-journal__ligne'), 'Test Vexora Games · bombe');
    assert.equal(await texte('.entree-journal .entree-journal__detail'), 'Test Vexora Games · POST');
    assert.match(await texte('.entree-journal time'), /^\d\d:\d\d:\d\d$/);
    assert.ok(await css('.entree-journal__point--ok'));
    await photographier('liens-teste-recu');

    // What the game got: the action's path, the viewer completed by the relay from the test body.
    const appel = recus.slice(recusAvant).find((r) => r.route === 'action');
    assert.ok(appel, `the game received ${JSON.stringify(recus.slice(recusAvant))}`);
    const parametres = Object.fromEntries(appel.parametres);
    assert.equal(parametres.fx, 'bombe');
    assert.equal(parametres.n, '5');
    assert.equal(parametres.gift, 'Rose');
    assert.equal(parametres.d, '1');
    assert.equal(appel.parametres.at(-1)[0], 'username');
    assert.equal(parametres.username, 'Test Vexora Games');

    await jusqua('résultat effacé après 4 s', async () => !(await css('.ligne-action [data-resultat]')), 8000);

    await arreterJeu();
    await cliquer('.ligne-action [data-role="tester"]');
    await jusqua('« Jeu fermé »', () => css('.ligne-action [data-resultat="ko"]'));
    assert.equal(await texte('.ligne-action [data-resultat]'), 'Jeu fermé');
    await jusqua('deuxième entrée du journal', async () =>
      (await fenetre.executeScript('return document.querySelectorAll(".entree-journal").length')) === 2);
    assert.equal(await texte('.entree-journal .entree-journal__detail'), 'Test Vexora Games · POST · jeu fermé');
    assert.ok(!(await css('.entree-journal:first-child .entree-journal__point--ok')));
    await photographier('liens-teste-ferme');
  });
});
