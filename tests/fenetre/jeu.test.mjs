// A streamer's road through the real window, against the stand-in service and games.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  arreterService, captureVue, demarrerService, jusqua, lireOuvertures, ouvrirFenetre, pilotes, serviceDemo, tmp,
  fermerFenetres,
} from './outils.mjs';

// First steps: sign in through the stand-in's page, open a game from
// the library and install it from the stand-in service, watching the bar move.
describe('un jeu installé depuis la fenêtre', { skip: !serviceDemo && 'no stand-in service' }, () => {
  let fenetre;
  const maison = path.join(tmp, 'joueur');
  const archives = path.join(process.env.VXG_DEPLOIEMENT_LOCAL ?? '', '..', 'service-demo', 'archives');
  const css = (selecteur) => fenetre.executeScript('return document.querySelector(arguments[0]) !== null', selecteur);
  const cliquer = (selecteur) => fenetre.executeScript('document.querySelector(arguments[0]).click(); return null', selecteur);

  before(async () => {
    // The Premium account owns every game; downloads are slowed so that progress shows.
    await demarrerService('--premium', '--archives', archives, '--debit', '512');
    fenetre = await ouvrirFenetre('joueur');
  });
  after(async () => {
    await fermerFenetres();
    await arreterService();
  });

  test("se connecter, ouvrir kestrad depuis la bibliothèque et l'installer avec la barre qui avance", async () => {
    await jusqua('écran de connexion', () => css('.connexion__discord'));
    const avant = lireOuvertures().length;
    await cliquer('.connexion__discord');
    // The opener got the stand-in's identity page; the user's "Autoriser" is this POST.
    const page = await jusqua('page de connexion ouverte', () =>
      lireOuvertures().slice(avant).find((l) => /^https:\/\/127\.0\.0\.1:8443\/connexion\/[0-9a-f]+$/.test(l)));
    execFileSync('curl', ['-sSf', '--cacert', path.join(process.env.VXG_DEPLOIEMENT_LOCAL, 'ca.pem'),
      '-d', 'decision=autoriser', '-d', 'compte=2', page], { stdio: 'ignore' });
    await jusqua('bibliothèque avec Premium', () => css('.carte-jeu[data-slug="vexora-kestrad"] .badge--or'), 30000);
    await captureVue(fenetre, 'jeu-bibliotheque');

    await cliquer('.carte-jeu[data-slug="vexora-kestrad"]');
    await jusqua('écran du jeu', () => css('.ecran-jeu[data-slug="vexora-kestrad"] .controle-jeu .bouton--cyan'));
    await cliquer('.controle-jeu .bouton--cyan');
    const largeurs = new Set();
    let capturee = false;
    await jusqua('installation terminée', async () => {
      const l = await fenetre.executeScript(
        'const p = document.querySelector(".progression__plein"); return p ? p.style.width : null');
      if (l === null) return largeurs.size > 0 && css('.statut-jeu--installe');
      largeurs.add(l);
      if (!capturee && parseFloat(l) >= 30) {
        capturee = true;
        await captureVue(fenetre, 'jeu-installation');
      }
      return false;
    }, 120000);
    const pcs = [...largeurs].map(parseFloat);
    assert.ok(pcs.filter((p) => p > 0 && p < 100).length >= 3, `the bar moved through ${pcs.join(', ')}`);
    assert.deepEqual(pcs, [...pcs].sort((a, b) => a - b), 'the bar only moves forward');
    await captureVue(fenetre, 'jeu-installe');

    // On disk as the launcher records it: the game's folder with its executable, the registry beside it.
    const jeux = path.join(maison, 'donnees', 'com.vexora.games', 'jeux');
    const installes = JSON.parse(fs.readFileSync(path.join(jeux, 'installes.json'), 'utf8'));
    const versions = JSON.parse(fs.readFileSync(path.join(archives, 'games.json'), 'utf8'));
    assert.deepEqual(installes, { 'vexora-kestrad': versions.find((v) => v.id === 'vexora-kestrad').version });
    assert.ok(fs.readdirSync(path.join(jeux, 'vexora-kestrad')).some((f) => f.endsWith('.exe')));
  });
});
