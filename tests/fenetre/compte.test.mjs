// The account screen and the purchase dialog in the real window, against the stand-in service:
// its flags each show their text, the language chips switch everything at once and the choice
// outlives a restart of the program.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import http from 'selenium-webdriver/http/index.js';
import {
  arreterService, attendre, binaire, captureVue, captures, demarrerService, jusqua, lireOuvertures, maniere, mode, ouvrirFenetre, pilotes,
  serviceDemo, tmp, fermerFenetres,
} from './outils.mjs';

// The application dictionary of a language, as the front end merges its area files.
const dossierTextes = path.resolve(import.meta.dirname, '../../front/src/textes/app');
const dico = (langue) =>
  Object.assign({}, ...fs.readdirSync(path.join(dossierTextes, langue)).filter((f) => f.endsWith('.json'))
    .map((f) => JSON.parse(fs.readFileSync(path.join(dossierTextes, langue, f), 'utf8'))));

const cleLocale = process.env.VXG_DEPLOIEMENT_LOCAL && path.join(process.env.VXG_DEPLOIEMENT_LOCAL, 'minisign.key');
const sansService = !(serviceDemo && cleLocale && fs.existsSync(cleLocale)) && 'no stand-in service or local signing key';

describe("l'écran du compte et l'achat dans la fenêtre", { skip: sansService }, () => {
  let fenetre;
  const css = (selecteur) => fenetre.executeScript('return document.querySelector(arguments[0]) !== null', selecteur);
  const texte = (selecteur) => fenetre.executeScript(
    'const e = document.querySelector(arguments[0]); return e ? e.innerText.replace(/[\\u00a0\\u202f]/g, " ").trim() : null', selecteur);
  const cliquer = (selecteur) => fenetre.executeScript('document.querySelector(arguments[0]).click(); return null', selecteur);
  const textes = (selecteur) => fenetre.executeScript(
    'return [...document.querySelectorAll(arguments[0])].map((e) => e.innerText.replace(/[\\u00a0\\u202f]/g, " ").trim())', selecteur);
  // The title bar as the user reads it: navigation, relay pill, window buttons' tooltips.
  const barre = () => fenetre.executeScript(`
    const t = (s) => [...document.querySelectorAll(s)].map((e) => e.innerText.replace(/[\\u00a0\\u202f]/g, ' ').trim());
    return { nav: t('.barre-titre__nav button'), relais: t('.pastille-relais')[0],
             boutons: [...document.querySelectorAll('.bouton-fenetre')].map((b) => b.title) };`);
  // A browser's app window draws its own window controls: the page served to it draws none.
  const barreAttendue = (d) => ({
    nav: [d['nav.jeux'], d['nav.compte']], relais: `${d['relais.actif']} · 7480`,
    boutons: maniere.pageServie ? [] : [d['fen.reduire'], d['fen.agrandir'], d['fen.fermer']],
  });

  async function seConnecter(compte) {
    await jusqua('écran de connexion', () => css('.connexion__discord'));
    const avant = lireOuvertures().length;
    await cliquer('.connexion__discord');
    const page = await jusqua('page de connexion ouverte', () =>
      lireOuvertures().slice(avant).find((l) => /^https:\/\/127\.0\.0\.1:8443\/connexion\/[0-9a-f]+$/.test(l)));
    execFileSync('curl', ['-sSf', '--cacert', path.join(process.env.VXG_DEPLOIEMENT_LOCAL, 'ca.pem'),
      '-d', 'decision=autoriser', '-d', `compte=${compte}`, page], { stdio: 'ignore' });
    await jusqua('bibliothèque', () => css('.carte-jeu .badge'), 30000);
    // The profile (ownership, sale settings) comes a question after the session opens.
    await jusqua('puce du profil', () => css('.puce-utilisateur'));
  }

  before(async () => {
    // Sales closed, PayPal closed, a Premium account, and a version 0.2.0 announced with a signed
    // installer that the service then fails to serve.
    const archives = path.join(tmp, 'archives-compte');
    const installateur = path.join(archives, 'vexora-games_0.2.0_amd64.AppImage');
    fs.mkdirSync(archives, { recursive: true });
    fs.writeFileSync(installateur, 'vexora-games 0.2.0\n');
    execFileSync('minisign', ['-S', '-s', cleLocale, '-m', installateur, '-x', `${installateur}.sig`], { stdio: 'ignore' });
    fs.rmSync(installateur);
    await demarrerService('--vente-fermee', '--paypal-ferme', '--premium', '--mise-a-jour', '0.2.0', '--archives', archives);
    fenetre = await ouvrirFenetre('compte');
  });
  after(async () => {
    await fermerFenetres();
    await arreterService();
  });

  test("sans langue choisie la fenêtre est en anglais ; la vente fermée et PayPal fermé montrent leur texte", async () => {
    const en = dico('en');
    await seConnecter(1);
    assert.deepEqual(await barre(), barreAttendue(en));
    await cliquer('.carte-jeu[data-slug="zandor"]');
    await jusqua('écran du jeu', () => css('.ecran-jeu[data-slug="zandor"] .controle-jeu .bouton--rose'));
    await cliquer('.controle-jeu .bouton--rose');
    await jusqua("dialogue d'achat", () => css('.dialogue .achat[data-slug="zandor"]'));
    // PayPal is closed in the profile's sale settings: only the card is offered.
    assert.equal(await css('.achat__paypal'), false);
    assert.equal(await fenetre.executeScript('return document.querySelector(".achat__carte").disabled'), true);
    await cliquer('.achat__renonciation input');
    await cliquer('.achat__carte');
    await jusqua('refus de la vente fermée', async () => (await texte('.achat__erreur')) === en['a.err.vente_fermee']);
    assert.equal(await fenetre.executeScript('return document.querySelector(".achat").dataset.paiement'), '');
    await captureVue(fenetre, 'compte-vente-fermee');
    // The sales conditions go to the browser, on the service's own page.
    const avant = lireOuvertures().length;
    await cliquer('.achat__lien-cgv');
    await jusqua('CGV ouvertes', () => lireOuvertures().slice(avant).includes('https://127.0.0.1:8443/cgv.php#vexora-games'));
    await cliquer('.achat__croix');
    await jusqua('dialogue fermé', async () => !(await css('.dialogue')));
  });

  test("la mise à jour annoncée est trouvée, et son installation impossible le dit clairement", async () => {
    const en = dico('en');
    await cliquer('.barre-titre__nav button:nth-child(2)');
    await jusqua('écran du compte', () => css('.compte .compte__maj'));
    assert.equal(await texte('.compte__achats .compte__note'), en['c.aucun_achat']);
    assert.equal(await texte('.compte__ligne span'), en['c.games']);
    await cliquer('.compte__maj');
    await jusqua('mise à jour trouvée', async () => (await texte('.compte__maj-etat')) === en['j.dispo'].replace('{v}', '0.2.0'));
    assert.equal(await texte('.compte__maj'), en['c.installer']);
    await fenetre.executeScript('window.marqueCompte = 1; return null');
    await cliquer('.compte__maj');
    await jusqua("échec de l'installation", async () => (await texte('.compte__echec')) === en['c.maj_echec'], 30000);
    assert.equal(await fenetre.executeScript('return document.querySelector(".compte__maj").disabled'), false);
    assert.equal(await fenetre.executeScript('return window.marqueCompte'), 1, 'no restart after a failed install');
    await captureVue(fenetre, 'compte-maj-echec');
  });

  test('la limite de téléchargement se règle dans la fenêtre et reste dans reglages.json', async () => {
    const en = dico('en');
    await cliquer('.barre-titre__nav button:nth-child(2)');
    await jusqua('réglage de la limite', () => css('.compte .compte__limite-interrupteur'));
    await jusqua('limite lue, coupée', async () => (await texte('.compte__limite-etat')) === en['c.limite.inactive']);
    assert.equal(await fenetre.executeScript('return document.querySelector(".compte__limite-champ").value'), '2');
    await fenetre.executeScript(`const c = document.querySelector('.compte__limite-champ');
      c.value = '1.5';
      c.dispatchEvent(new Event('input', { bubbles: true }));
      c.dispatchEvent(new Event('change', { bubbles: true }));
      return null`);
    await jusqua('valeur enregistrée', () => fenetre.executeScript('return !document.querySelector(".compte__limite-interrupteur").disabled'));
    await cliquer('.compte__limite-interrupteur');
    await jusqua('limite active', async () => (await texte('.compte__limite-etat')) === en['c.limite.active'].replace('{n}', '1.5'));
    const fichier = path.join(tmp, 'compte', 'donnees', 'com.vexora.games', 'reglages.json');
    assert.deepEqual(JSON.parse(fs.readFileSync(fichier, 'utf8')), { limite_active: true, limite_mo_s: 1.5 });
    await captureVue(fenetre, 'compte-limite');
  });

  test('le compte Premium montre son badge et sa date de fin', async () => {
    const en = dico('en');
    await cliquer('.compte__deconnexion');
    await seConnecter(2);
    await cliquer('.barre-titre__nav button:nth-child(2)');
    await jusqua('écran du compte Premium', () => css('.compte .compte__badge--or'));
    assert.equal(await texte('.compte__badge--or'), en['bib.premium']);
    assert.equal(await texte('.compte__premium'), en['c.premium_jusqua'].replace('{d}', '31 December 2030'));
    assert.equal(await texte('.compte__discord'), `${en['c.discord']} · @streamer.premium`);
    assert.equal(await texte('.compte__achats .compte__note'), en['c.aucun_achat']);
  });

  test('une puce de langue change tous les textes visibles à la fois, barre de titre comprise', async () => {
    const en = dico('en');
    const de = dico('de');
    const avant = await fenetre.executeScript('return document.body.innerText');
    assert.ok(avant.includes(en['c.titre']) && avant.includes(en['c.separee']));
    // One click: the language's texts are fetched, then everything turns German in one render
    // (read as soon as the screen's first text changed), nothing English is left.
    const apres = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      new MutationObserver((_m, o) => { o.disconnect(); fini(document.body.innerText); })
        .observe(document.querySelector('.compte'), { childList: true, characterData: true, subtree: true });
      document.querySelector('.compte__langue[data-langue="de"]').click();`);
    for (const cle of ['c.titre', 'c.discord', 'c.tiktok.note', 'c.langue', 'c.rechercher', 'c.separee', 'c.aucun_achat', 'c.deconnexion']) {
      assert.ok(apres.includes(de[cle]), `${cle}: ${de[cle]}`);
      assert.ok(!apres.includes(en[cle]), `${cle} still in English`);
    }
    assert.deepEqual(await barre(), barreAttendue(de));
    assert.equal(await fenetre.executeScript('return document.querySelector(".compte__champ").placeholder'), de['c.tiktok.exemple']);
    assert.deepEqual(await textes('.compte__langue--active'), ['Deutsch']);
    await captureVue(fenetre, 'compte-langue-de');
  });

  test('le choix de langue survit au redémarrage du programme', {
    skip: !maniere.fenetreX && `VXG_MODE=${mode}: the driver re-attaches through the GTK web view's inspector server (the served page's restart: navigateur.test.mjs)`,
  }, async () => {
    const de = dico('de');
    // Restarted at once: the choice written a moment ago must survive (WebKit stores it lazily).
    // The restart replaces the program's image: the web view comes back on the library, in German.
    const pid = pidProgramme(path.join(tmp, 'compte'));
    assert.ok(pid, 'the program of this window runs');
    const inspecteur = fs.readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0')
      .find((v) => v.startsWith('WEBKIT_INSPECTOR_SERVER='))?.split('=')[1];
    assert.ok(inspecteur, 'the driver reaches the program through its inspector server');
    await fenetre.executeScript('window.__VXG__.processus.redemarrer(); return null;').catch(() => {});
    let relance;
    try {
      relance = await rattacher(inspecteur);
      // Same process (its image replaced), a new page.
      assert.equal(pidProgramme(path.join(tmp, 'compte')), pid);
      assert.equal(await relance.executeScript('return window.marqueCompte ?? null'), null);
      await jusqua('bibliothèque après redémarrage', () =>
        relance.executeScript('return document.querySelector(".carte-jeu .badge") !== null'), 30000);
      const barreRelancee = await relance.executeScript(`
        const t = (s) => [...document.querySelectorAll(s)].map((e) => e.innerText.replace(/[\\u00a0\\u202f]/g, ' ').trim());
        return { nav: t('.barre-titre__nav button'), relais: t('.pastille-relais')[0],
                 boutons: [...document.querySelectorAll('.bouton-fenetre')].map((b) => b.title) };`);
      assert.deepEqual(barreRelancee, barreAttendue(de));
      assert.equal(await relance.executeScript('return document.querySelector(".biblio__entete h1").innerText'), de['bib.titre']);
      await captureVue(relance, 'compte-apres-redemarrage');
    } finally {
      await relance?.quit().catch(() => {});
      try { process.kill(pid); } catch {}
    }
  });
});

// The program started for the window whose home folder is `maison`.
function pidProgramme(maison) {
  for (const d of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      if (fs.readFileSync(`/proc/${d}/cmdline`, 'utf8').split('\0')[0] !== binaire) continue;
      if (fs.readFileSync(`/proc/${d}/environ`, 'utf8').split('\0').includes(`HOME=${maison}`)) return Number(d);
    } catch {}
  }
  return null;
}

// A second driver, attached to the running program through the inspector server it was started
// with (the first driver's connection died with the old process image).
async function rattacher(inspecteur) {
  const port = 4490;
  const journal = fs.openSync(path.join(captures, 'compte-rattache.log'), 'w');
  const pilote = spawn('WebKitWebDriver', [`--port=${port}`, `--target=${inspecteur}`], { stdio: ['ignore', journal, journal] });
  pilotes.push(pilote);
  const url = `http://127.0.0.1:${port}`;
  await jusqua('WebKitWebDriver rattaché', async () => {
    try { return (await fetch(`${url}/status`)).ok; } catch { return false; }
  });
  const session = await jusqua('session sur le programme relancé', async () => {
    const essai = WebDriver.createSession(new http.Executor(new http.HttpClient(url)), new Capabilities({}));
    const limite = new Promise((fini) => setTimeout(() => fini(null), 10000));
    try {
      return await Promise.race([essai, limite]);
    } catch {
      return null;
    }
  }, 30000);
  await session.manage().setTimeouts({ script: 20000 });
  return session;
}
