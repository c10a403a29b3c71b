// Gifts sent while the game was down are not lost: the relay keeps them, the window offers them
// once the game answers again, and "Les envoyer" delivers each one once, in order.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  arreterService, attendre, captureVue, captures, demarrerService, fermerFenetres, jusqua, lireOuvertures, ouvrirFenetre,
  recharger, serviceDemo, tmp, vivant,
} from './outils.mjs';

const deploiement = process.env.VXG_DEPLOIEMENT_LOCAL ?? '';
const archivesConstruites = path.join(deploiement, '..', 'service-demo', 'archives');
const sansMonde = !(serviceDemo && fs.existsSync(path.join(archivesConstruites, 'games.json'))) && 'no stand-in service or archives';
const SLUG = 'vexora-kestrad';
const LIEN = 'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5';

describe('les appels reçus jeu fermé arrivent au jeu relancé', { skip: sansMonde }, () => {
  let fenetre;
  const nom = 'manques';
  const jeux = path.join(tmp, nom, 'donnees', 'com.vexora.games', 'jeux');
  const journalJeu = path.join(captures, `${nom}.log`);

  const css = (selecteur) => fenetre.executeScript('return document.querySelector(arguments[0]) !== null', selecteur);
  const cliquer = (selecteur) => fenetre.executeScript('document.querySelector(arguments[0]).click(); return null', selecteur);
  const texte = (selecteur) => fenetre.executeScript(
    'const e = document.querySelector(arguments[0]); return e ? e.innerText.replace(/[\\u00a0\\u202f]/g, " ").trim() : null', selecteur);
  const nombre = (selecteur) => fenetre.executeScript('return document.querySelectorAll(arguments[0]).length', selecteur);

  async function photographier(nomCapture, montrer = null) {
    await fenetre.executeAsyncScript(`const fini = arguments[arguments.length - 1];
      if (arguments[0]) document.querySelector(arguments[0])?.scrollIntoView({ block: 'center' });
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(fini, 300)));`, montrer);
    await captureVue(fenetre, nomCapture);
  }

  // The game's processes: started from its installed folder; their output is the launcher's log.
  function processusDuJeu() {
    const pids = [];
    for (const d of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
      try {
        if (fs.readlinkSync(`/proc/${d}/exe`).startsWith(`${jeux}/`)) pids.push(Number(d));
      } catch {}
    }
    return pids.filter(vivant);
  }
  const recus = () => fs.readFileSync(journalJeu, 'utf8').split('\n').filter((l) => l.startsWith('{"methode"')).map((l) => JSON.parse(l));
  const jeuRepond = async () => {
    try { return (await fetch('http://127.0.0.1:7444/etat')).ok; } catch { return false; }
  };
  async function lancerDepuisLaFenetre() {
    await jusqua('« Lancer le jeu »', async () => (await texte('.controle-jeu .bouton--cyan')) === 'Lancer le jeu'
      && fenetre.executeScript('return !document.querySelector(".controle-jeu .bouton--cyan").disabled'));
    await cliquer('.controle-jeu .bouton--cyan');
    await jusqua('le jeu répond sur 7444', jeuRepond);
  }

  before(async () => {
    await demarrerService('--premium', '--donnees', path.join(tmp, 'service-manques'), '--archives', archivesConstruites);
    fenetre = await ouvrirFenetre(nom);
  });
  after(async () => {
    for (const pid of processusDuJeu()) try { process.kill(pid); } catch {}
    await fermerFenetres();
    await arreterService();
  });

  test('jeu arrêté, cinq appels TikFinity (502), jeu relancé depuis la fenêtre, « Les envoyer » : reçus une fois chacun, dans l’ordre', async () => {
    await recharger(fenetre, 'écran de connexion rechargé',
      'localStorage.setItem("vxg_langue", "fr"); localStorage.setItem("vxg_outil", "tikfinity")',
      'return document.querySelector(".connexion__discord") !== null');
    const avant = lireOuvertures().length;
    await cliquer('.connexion__discord');
    const page = await jusqua('page de connexion ouverte', () =>
      lireOuvertures().slice(avant).find((l) => /^https:\/\/127\.0\.0\.1:8443\/connexion\/[0-9a-f]+$/.test(l)));
    execFileSync('curl', ['-sSf', '--cacert', path.join(deploiement, 'ca.pem'),
      '-d', 'decision=autoriser', '-d', 'compte=2', page], { stdio: 'ignore' });
    await jusqua('bibliothèque', () => css(`.carte-jeu[data-slug="${SLUG}"]`), 30000);
    await cliquer(`.carte-jeu[data-slug="${SLUG}"]`);
    await jusqua('écran du jeu', () => css(`.ecran-jeu[data-slug="${SLUG}"] .controle-jeu .bouton--cyan`));
    if ((await texte('.controle-jeu .bouton--cyan')) === 'Installer') {
      await cliquer('.controle-jeu .bouton--cyan');
      await jusqua('jeu installé', () => css('.statut-jeu--installe'), 120000);
    }
    await lancerDepuisLaFenetre();

    await fenetre.executeScript('document.querySelectorAll(".onglet-jeu")[1].click(); return null');
    await jusqua('onglet Liens', () => css('.ligne-action [data-role="tester"]'));
    await fenetre.executeScript('document.querySelector(".panneau-journal [data-role=vider]")?.click(); return null');
    await jusqua('journal vide', async () => !(await css('.entree-journal')));

    // The game goes down in the middle of the live.
    for (const pid of processusDuJeu()) process.kill(pid);
    await jusqua('jeu arrêté', async () => processusDuJeu().length === 0 && !(await jeuRepond()));

    // Five gifts meanwhile, as TikFinity posts them: each answered 502 "jeu_ferme" as before.
    const viewers = ['ana_1', 'bo_2', 'cy_3', 'dee_4', 'eli_5'];
    for (const v of viewers) {
      const r = await fetch(LIEN, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'User-Agent': 'TikFinity/2.0 (Windows)' },
        body: JSON.stringify({ uniqueId: v, nickname: v, giftName: 'Rose', diamondCount: 1, repeatCount: 1, tikfinityUserId: 4182 }),
      });
      assert.equal(r.status, 502);
      assert.equal(await r.text(), '{"detail":"jeu fermé","erreur":"jeu_ferme","ok":false}');
    }
    await jusqua('cinq entrées « Renvoyer »', async () => (await nombre('.panneau-journal [data-role="renvoyer"]')) === 5);
    // Nothing to send while the game does not answer.
    assert.equal(await css('.bandeau-manques'), false);
    await photographier('manques-jeu-ferme', '.panneau-journal');

    // The streamer starts the game again from the window; the tab sees it answer.
    const recusAvant = recus().length;
    await lancerDepuisLaFenetre();
    await jusqua('bandeau des appels manqués', () => css('.bandeau-manques'), 20000);
    assert.match(await texte('.bandeau-manques'), /^5 appels n’ont pas atteint le jeu/);
    await photographier('manques-bandeau', '.bandeau-manques');

    await cliquer('[data-role="envoyer-manques"]');
    await jusqua('« Envoyés au jeu : 5 »', async () => (await texte('.toast')) === 'Envoyés au jeu : 5', 30000);
    await jusqua('bandeau parti', async () => !(await css('.bandeau-manques')));
    // Let any stray duplicate arrive before counting.
    await attendre(1500);
    const livres = recus().slice(recusAvant).filter((r) => r.route === 'action');
    assert.deepEqual(livres.map((r) => Object.fromEntries(r.parametres).username), viewers);
    for (const r of livres) {
      assert.deepEqual(r.parametres.map(([k]) => k), ['fx', 'n', 'uid', 'gift', 'd', 'username']);
      assert.equal(Object.fromEntries(r.parametres).fx, 'bombe');
    }
    assert.equal(await nombre('.panneau-journal [data-role="renvoyer"]'), 0);
    assert.equal(await fenetre.executeScript(
      'return [...document.querySelectorAll(".entree-journal__detail")].filter((e) => e.innerText.endsWith("renvoyé")).length'), 5);
    await photographier('manques-envoyes', '.panneau-journal');
  });
});
