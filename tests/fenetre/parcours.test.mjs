// A new streamer's whole road in one window, from an empty data folder and home: sign in, buy a
// game, install it, take an update, launch it, receive a live event through the relay, fetch the
// pack, uninstall, sign out. Each step leans on what the previous one left.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  arreterService, captureVue, catalogue, cheminMontre, demarrerService, dossierArchives, dossierDocuments, dossierDonnees,
  fermerFenetres, jusqua, lignesDesJeux, lireOuvertures, mode, ouvertureLue, ouvrirFenetre, processusSous, recharger, serviceDemo, tmp,
} from './outils.mjs';

const service = 'https://127.0.0.1:8443';
const deploiement = process.env.VXG_DEPLOIEMENT_LOCAL ?? '';
const archivesConstruites = dossierArchives;
const sansMonde = !(serviceDemo && fs.existsSync(path.join(archivesConstruites, 'games.json'))) && 'no stand-in service or archives';

const SLUG = 'vexora-kestrad';
const jeuCatalogue = catalogue.jeux.find((j) => j.slug === SLUG);

// What the user sees in French, as the application dictionary says it.
const dossierTextes = path.resolve(import.meta.dirname, '../../front/src/textes/app/fr');
const fr = Object.assign({}, ...fs.readdirSync(dossierTextes).filter((f) => f.endsWith('.json'))
  .map((f) => JSON.parse(fs.readFileSync(path.join(dossierTextes, f), 'utf8'))));
const remplir = (texte, valeurs) => texte.replace(/\{(\w+)\}/g, (_, k) => valeurs[k]);

// One POST to the stand-in's pages, as the user's click in the browser would send it.
const poster = (adresse, ...champs) => execFileSync('curl', ['-sS', '--cacert', path.join(deploiement, 'ca.pem'),
  ...champs.flatMap((c) => ['-d', c]), adresse], { encoding: 'utf8' });

describe("la route d'un nouveau streamer, dans une seule fenêtre", { skip: sansMonde }, () => {
  let fenetre;
  const maison = path.join(tmp, 'parcours');
  const donnees = dossierDonnees('parcours');
  const jeux = path.join(donnees, 'jeux');
  const dossierJeu = path.join(jeux, SLUG);
  const registre = path.join(jeux, 'installes.json');
  const dossierPack = path.join(dossierDocuments('parcours'), 'Vexora Games - Packs', SLUG);
  const donneesService = path.join(tmp, 'service-parcours');
  const archivesMaj = path.join(tmp, 'archives-parcours');
  let versionInitiale;

  // Each step leans on the previous one: after a failure the later steps are skipped, so that the
  // report names the step that broke rather than everything after it.
  let etapeEchouee = null;
  const etape = (nom, corps) => test(nom, async (t) => {
    if (etapeEchouee) return t.skip(`after the failed step « ${etapeEchouee} »`);
    try {
      await corps(t);
    } catch (e) {
      etapeEchouee = nom;
      throw e;
    }
  });

  const css = (selecteur) => fenetre.executeScript('return document.querySelector(arguments[0]) !== null', selecteur);
  const cliquer = (selecteur) => fenetre.executeScript('document.querySelector(arguments[0]).click(); return null', selecteur);
  const texte = (selecteur) => fenetre.executeScript(
    'const e = document.querySelector(arguments[0]); return e ? e.innerText.replace(/[\\u00a0\\u202f]/g, " ").trim() : null', selecteur);
  const sansEspaces = (t) => t.replace(/[\u00a0\u202f]/g, ' ');
  const onglet = (i) => fenetre.executeScript('document.querySelectorAll(".onglet-jeu")[arguments[0]].click(); return null', i);

  // The web view hands its last painted frame: let it paint what the checks just saw.
  async function photographier(nom, montrer = null) {
    await fenetre.executeAsyncScript(`const fini = arguments[arguments.length - 1];
      if (arguments[0]) document.querySelector(arguments[0])?.scrollIntoView({ block: 'center' });
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(fini, 300)));`, montrer);
    await captureVue(fenetre, `parcours-${nom}`);
  }

  // The installed game's executable, and the processes started from it.
  const executable = () => {
    const nom = fs.readdirSync(dossierJeu).find((f) => f.endsWith('.exe'));
    return nom && path.join(dossierJeu, nom);
  };
  const processusDuJeu = () => processusSous(jeux).map((p) => p.pid);

  // Watches the main control while an install runs: the widths the bar went through, one picture mid-way.
  async function suivreInstallation(nom, fini) {
    const largeurs = [];
    const textes = new Set();
    let photo = false;
    await jusqua(`${nom} terminée`, async () => {
      const etat = await fenetre.executeScript(`const p = document.querySelector('.progression__plein');
        return p ? [p.style.width, document.querySelector('.progression__texte').innerText] : null`);
      if (etat === null) return largeurs.length > 0 && fini();
      if (largeurs.at(-1) !== etat[0]) largeurs.push(etat[0]);
      textes.add(sansEspaces(etat[1]));
      if (!photo && parseFloat(etat[0]) >= 30 && parseFloat(etat[0]) < 100) {
        photo = true;
        await photographier(`${nom}-barre`);
      }
      return false;
    }, 120000);
    const pcs = largeurs.map(parseFloat);
    assert.ok(pcs.filter((p) => p > 0 && p < 100).length >= 3, `the bar moved through ${pcs.join(', ')}`);
    assert.deepEqual(pcs, [...pcs].sort((a, b) => a - b), 'the bar only moves forward');
    assert.ok([...textes].some((t) => /^Téléchargement… \d+ %$/.test(t)), [...textes].join(' | '));
  }

  before(async () => {
    fs.rmSync(maison, { recursive: true, force: true });
    fs.rmSync(donneesService, { recursive: true, force: true });
    versionInitiale = JSON.parse(fs.readFileSync(path.join(archivesConstruites, 'games.json'), 'utf8'))
      .find((v) => v.id === SLUG).version;
    // Downloads are slowed so that the bar has something to show.
    await demarrerService('--donnees', donneesService, '--archives', archivesConstruites, '--debit', '768');
    fenetre = await ouvrirFenetre('parcours');
  });
  after(async () => {
    // The game outlives the launcher that started it.
    for (const pid of processusDuJeu()) try { process.kill(pid, 'SIGKILL'); } catch {}
    await fermerFenetres();
    await arreterService();
  });

  etape('connexion : « Se connecter avec Discord », la page du service autorisée, la bibliothèque au nom du profil', async () => {
    // Under Xvfb the window speaks English; this user chose French.
    await recharger(fenetre, 'écran de connexion', 'localStorage.setItem("vxg_langue", "fr")',
      'return document.querySelector(".connexion__discord") !== null');
    assert.equal(await texte('.connexion__discord'), 'Se connecter avec Discord');
    assert.equal(await css('.puce-utilisateur'), false);
    await photographier('1-connexion');

    const avant = lireOuvertures().length;
    await cliquer('.connexion__discord');
    const page = await jusqua('page de connexion ouverte', () =>
      lireOuvertures().slice(avant).find((l) => /^https:\/\/127\.0\.0\.1:8443\/connexion\/[0-9a-f]+$/.test(l)));
    await jusqua('attente de la connexion', () => css('.connexion__attente'));
    // The user's "Autoriser" on that page, for the plain account (it owns nothing yet).
    poster(page, 'decision=autoriser', 'compte=1');
    await jusqua('bibliothèque', () => css(`.carte-jeu[data-slug="${SLUG}"]`), 30000);
    // After a sign-in the profile is asked once the session is open: the library can show before
    // the user's chip does.
    await jusqua('puce du profil', () => css('.puce-utilisateur__nom'));
    assert.equal(await texte('.puce-utilisateur__nom'), 'Streamer Démo');
    assert.equal(await texte(`.carte-jeu[data-slug="${SLUG}"] .badge`), remplir(fr['bib.prix_vie'], { p: '49,99 €' }));
    assert.ok(fs.existsSync(path.join(donnees, 'session.json')), 'the session is kept on disk');
    await photographier('1-bibliotheque');
  });

  etape("achat : « Acheter », la renonciation, la carte, la page de paiement payée, le merci, le jeu à toi", async () => {
    await cliquer(`.carte-jeu[data-slug="${SLUG}"]`);
    await jusqua('écran du jeu', () => css(`.ecran-jeu[data-slug="${SLUG}"] .controle-jeu .bouton--rose`));
    assert.equal(await texte('.controle-jeu .bouton--rose'), 'Acheter · 49,99 €');
    await cliquer('.controle-jeu .bouton--rose');
    await jusqua("dialogue d'achat", () => css(`.dialogue .achat[data-slug="${SLUG}"]`));
    // No card payment before the waiver is ticked.
    assert.equal(await fenetre.executeScript('return document.querySelector(".achat__carte").disabled'), true);
    await cliquer('.achat__renonciation input');
    await jusqua('carte permise', () => fenetre.executeScript('return !document.querySelector(".achat__carte").disabled'));
    assert.equal(await texte('.achat__carte'), 'Payer 49,99 € par carte');
    assert.ok(await css('.achat__paypal'));

    const avant = lireOuvertures().length;
    await cliquer('.achat__carte');
    const paiement = await jusqua('page de paiement ouverte', () =>
      lireOuvertures().slice(avant).find((l) => /^https:\/\/127\.0\.0\.1:8443\/paiement\/VXG-[0-9A-F]+$/.test(l)));
    await jusqua('attente du paiement', () => css('.achat[data-paiement="attente"] .achat__attente'));
    assert.equal(await texte('.achat__attente'), fr['a.attente']);
    await photographier('2-attente');
    // The user pays on the page the browser shows.
    const pageLue = execFileSync('curl', ['-sS', '--cacert', path.join(deploiement, 'ca.pem'), paiement], { encoding: 'utf8' });
    assert.match(pageLue, /VEXORA KESTRAD/);
    assert.match(poster(paiement, 'decision=payer'), /Paiement reçu/);

    await jusqua('merci', () => css('.achat[data-paiement="ok"] .achat__merci'), 15000);
    assert.equal(await texte('.achat__merci'), 'Merci ! VEXORA KESTRAD est à toi.');
    // The thanks stay for a moment and a half before the dialog goes.
    await photographier('2-merci');
    await jusqua('dialogue fermé', async () => !(await css('.dialogue')), 15000);
    const ref = paiement.split('/').at(-1);
    assert.equal(await texte('.carte-possession .badge-jeu--vert'), fr['bib.a_toi']);
    assert.match(await texte('.carte-possession .achat-jeu'), new RegExp(`· ${ref}`));
    assert.equal(await texte('.controle-jeu .bouton--cyan'), 'Installer');
    assert.equal(await texte('.statut-jeu'), 'Pas encore installé');
    await photographier('2-possede');
  });

  etape('installation : la barre avance, « Lancer le jeu », le dossier du jeu et installes.json sur le disque', async () => {
    assert.equal(fs.existsSync(dossierJeu), false);
    await cliquer('.controle-jeu .bouton--cyan');
    await suivreInstallation('3-installation', () => css('.statut-jeu--installe'));
    assert.equal(await texte('.statut-jeu--installe'), `Installé · version ${versionInitiale}`);
    assert.equal(await texte('.controle-jeu .bouton--cyan'), 'Lancer le jeu');
    await photographier('3-installe');

    // The game's folder under its slug, the executable inside, the registry beside it as two-space JSON.
    assert.equal(fs.readFileSync(registre, 'utf8'), `{\n  "${SLUG}": "${versionInitiale}"\n}`);
    assert.deepEqual(fs.readdirSync(jeux).filter((f) => !f.startsWith('_')).sort(), ['installes.json', SLUG]);
    assert.ok(executable(), `an executable in ${fs.readdirSync(dossierJeu)}`);
    // Windows has no executable bit: what the archive says of it means nothing there.
    if (mode !== 'windows') assert.ok(fs.statSync(executable()).mode & 0o100, 'the executable keeps its mode');
  });

  etape('mise à jour : le service publie une version plus récente, elle est proposée et installée par-dessus', async () => {
    // The service publishes 1.0.1 of this game (same signed archive, newer version in games.json).
    const nouvelle = versionInitiale.replace(/\d+$/, (n) => String(Number(n) + 1));
    fs.rmSync(archivesMaj, { recursive: true, force: true });
    fs.cpSync(archivesConstruites, archivesMaj, { recursive: true });
    const liste = JSON.parse(fs.readFileSync(path.join(archivesMaj, 'games.json'), 'utf8'));
    liste.find((v) => v.id === SLUG).version = nouvelle;
    fs.writeFileSync(path.join(archivesMaj, 'games.json'), JSON.stringify(liste, null, 2));
    await demarrerService('--donnees', donneesService, '--archives', archivesMaj, '--debit', '768');
    // Something the game wrote into its own folder since: an update replaces the folder as a whole.
    fs.writeFileSync(path.join(dossierJeu, 'ecrit-par-le-jeu.txt'), 'x');

    // The catalogue is read when the window starts: the user comes back to it later.
    await recharger(fenetre, 'bibliothèque rechargée', '',
      `return document.querySelector('.carte-jeu[data-slug="${SLUG}"] .badge--vert') !== null`, 30000);
    await cliquer(`.carte-jeu[data-slug="${SLUG}"]`);
    await jusqua('mise à jour proposée', () => css(`.ecran-jeu[data-slug="${SLUG}"] .statut-jeu--maj`));
    assert.equal(await texte('.statut-jeu--maj'), `Version ${nouvelle} disponible`);
    assert.equal(await texte('.controle-jeu .bouton--cyan'), 'Mettre à jour');
    await photographier('4-maj-proposee');

    await cliquer('.controle-jeu .bouton--cyan');
    await suivreInstallation('4-maj', () => css('.statut-jeu--installe'));
    assert.equal(await texte('.statut-jeu--installe'), `Installé · version ${nouvelle}`);
    assert.equal(await texte('.controle-jeu .bouton--cyan'), 'Lancer le jeu');
    assert.equal(fs.readFileSync(registre, 'utf8'), `{\n  "${SLUG}": "${nouvelle}"\n}`);
    assert.equal(fs.existsSync(path.join(dossierJeu, 'ecrit-par-le-jeu.txt')), false, 'the old folder was swapped out');
    assert.ok(executable());
    assert.deepEqual(fs.readdirSync(jeux).filter((f) => f.startsWith(SLUG)), [SLUG], 'no .nouveau or .ancien left');
    await photographier('4-maj-installee');
  });

  etape('lancement : « Lancer le jeu » démarre le jeu depuis son dossier, qui répond sur son port', async () => {
    assert.deepEqual(processusDuJeu(), []);
    await cliquer('.controle-jeu .bouton--cyan');
    await jusqua('message de lancement', async () => (await texte('.toast')) === fr['j.lance']);
    const etat = await jusqua(`le jeu répond sur ${jeuCatalogue.port}`, async () => {
      try {
        const r = await fetch(`http://127.0.0.1:${jeuCatalogue.port}/etat`);
        return r.ok && r.json();
      } catch { return false; }
    });
    assert.equal(typeof etat, 'object');
    const lances = processusSous(jeux);
    assert.equal(lances.length, 1, 'one game process');
    const pids = lances.map((p) => p.pid);
    assert.equal(lances[0].exe, fs.realpathSync(executable()));
    assert.equal(fs.readlinkSync(`/proc/${pids[0]}/cwd`), fs.realpathSync(dossierJeu));
    await jusqua('bouton de nouveau actif', () =>
      fenetre.executeScript('return !document.querySelector(".controle-jeu .bouton--cyan").disabled'));
    await photographier('5-lance');
  });

  etape("événement du live : l'appel TikFinity sur le lien de « Bombes rouges » arrive au jeu complété, et au journal en direct ; « Tester » reçu ; jeu arrêté, « jeu fermé »", async () => {
    await onglet(1);
    await jusqua('onglet Liens', () => css('.ligne-action [data-role="tester"]'));
    assert.ok(await css('.panneau-journal__vide'), 'nothing in the journal yet');
    const lien = await fenetre.executeScript(`for (const l of document.querySelectorAll('.ligne-action'))
        if (l.querySelector('.ligne-action__titre').innerText.startsWith('Bombes rouges')) return l.querySelector('.ligne-action__lien').innerText;
      return null`);
    assert.equal(lien, 'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5');

    // A gift in the live: the tool posts its JSON about the viewer to the link.
    const viewer = {
      uniqueId: 'luna_7', nickname: 'Luna', profilePictureUrl: 'https://p16-sign.tiktokcdn.com/luna.jpeg',
      giftName: 'Rose', diamondCount: 1, repeatCount: 1, tikfinityUserId: 4182,
    };
    const envoyer = () => fetch(lien, {
      method: 'POST', headers: { 'Content-Type': 'application/json', 'User-Agent': 'TikFinity/2.0 (Windows)' }, body: JSON.stringify(viewer),
    });
    const recus = () => lignesDesJeux('parcours').filter((l) => l.startsWith('{"methode"')).map((l) => JSON.parse(l));
    const recusAvant = recus().length;
    const reponse = await envoyer();
    assert.equal(reponse.status, 200, await reponse.clone().text());
    // What the game got, its output being the launcher's: the link's query completed by the relay.
    const appel = await jusqua('appel reçu par le jeu', () => recus().slice(recusAvant).find((r) => r.route === 'action'));
    assert.equal(appel.methode, 'GET');
    assert.deepEqual(appel.parametres, [
      ['fx', 'bombe'], ['n', '5'], ['uid', 'luna_7'], ['gift', 'Rose'], ['d', '1'], ['avatar', viewer.profilePictureUrl], ['username', 'Luna'],
    ]);
    await jusqua('entrée du journal', () => css('.entree-journal'));
    assert.equal(await texte('.entree-journal .entree-journal__ligne'), 'Luna · bombe');
    assert.equal(await texte('.entree-journal .entree-journal__detail'), 'TikFinity · POST');
    assert.ok(await css('.entree-journal .entree-journal__point--ok'));
    await photographier('6-journal');

    // The links tab's own test of that link, the game running: received, and in the journal too.
    await cliquer('.ligne-action [data-role="tester"]');
    await jusqua('« Reçu par le jeu »', () => css('.ligne-action [data-resultat="ok"]'));
    assert.equal(await texte('.ligne-action [data-resultat]'), fr['l.res.ok']);
    await jusqua('entrée du test', async () =>
      (await fenetre.executeScript('return document.querySelectorAll(".entree-journal").length')) === 2);
    assert.equal(await texte('.entree-journal .entree-journal__ligne'), 'Test Vexora Games · bombe');
    assert.ok(await css('.entree-journal .entree-journal__point--ok'));
    await photographier('6-teste');

    // The game stops; the tool calls the same link again.
    for (const pid of processusDuJeu()) process.kill(pid);
    await jusqua('jeu arrêté', () => processusDuJeu().length === 0);
    const refus = await envoyer();
    assert.equal(refus.status, 502);
    assert.equal((await refus.json()).erreur, 'jeu_ferme');
    await jusqua('troisième entrée du journal', async () =>
      (await fenetre.executeScript('return document.querySelectorAll(".entree-journal").length')) === 3);
    assert.equal(await texte('.entree-journal .entree-journal__ligne'), 'Luna · bombe');
    assert.equal(await texte('.entree-journal .entree-journal__detail'), 'TikFinity · POST · jeu fermé');
    assert.equal(await fenetre.executeScript(
      'return getComputedStyle(document.querySelector(".entree-journal .entree-journal__point")).backgroundColor'), 'rgb(255, 45, 107)');
    await photographier('6-jeu-ferme');
  });

  etape('pack : « Télécharger le pack » le met dans Documents/Vexora Games - Packs/<slug> et ouvre ce dossier', async () => {
    await onglet(3);
    await jusqua('carte du pack', () => css('.onglet-overlay__pack .bouton--rose'));
    assert.equal(await texte('.onglet-overlay__pack .bouton--rose'), 'Télécharger le pack');
    assert.equal(fs.existsSync(dossierPack), false);
    const avant = lireOuvertures().length;
    await cliquer('.onglet-overlay__pack .bouton--rose');
    await jusqua('pack prêt', async () => (await texte('.toast')) === `Pack prêt dans ${cheminMontre(dossierPack)}`, 60000);
    await jusqua('bouton du dossier du pack', () => css('.onglet-overlay__pack .bouton--discret'));
    assert.equal(await texte('.onglet-overlay__pack .bouton--discret'), 'Ouvrir le dossier du pack');
    // Every file of the signed archive, in place; the folder was shown in the file explorer.
    const attendus = execFileSync('zipinfo', ['-1', path.join(archivesConstruites, `pack-${SLUG}.zip`)], { encoding: 'utf8' })
      .split('\n').filter((l) => l && !l.endsWith('/')).sort();
    const presents = fs.readdirSync(dossierPack, { recursive: true })
      .filter((f) => fs.statSync(path.join(dossierPack, f)).isFile()).sort();
    assert.ok(attendus.length > 0);
    assert.deepEqual(presents, attendus);
    assert.ok(lireOuvertures().slice(avant).map(ouvertureLue).includes(fs.realpathSync(dossierPack)), `opened: ${lireOuvertures().slice(avant)}`);
    await photographier('7-pack', '.onglet-overlay__pack');
  });

  etape('désinstallation : la confirmation, le dossier supprimé, le registre sans le jeu', async () => {
    await onglet(0);
    await jusqua('carte du dossier', () => css('.carte-dossier .bouton--danger'));
    assert.equal(await texte('.carte-dossier .bouton--danger'), 'Désinstaller');
    await cliquer('.carte-dossier .bouton--danger');
    await jusqua('confirmation', () => css('.carte-dossier .confirmation'));
    assert.equal(await texte('.confirmation p'), remplir(fr['j.desinstaller.note'], { nom: 'VEXORA KESTRAD' }));
    // Nothing is removed before the user confirms.
    assert.ok(fs.existsSync(dossierJeu));
    await photographier('8-confirmation', '.carte-dossier');
    await cliquer('.confirmation .bouton--rose');
    await jusqua('désinstallé', async () => (await texte('.statut-jeu')) === 'Pas encore installé');
    assert.equal(await texte('.controle-jeu .bouton--cyan'), 'Installer');
    assert.equal(await css('.carte-dossier'), false);
    assert.equal(fs.existsSync(dossierJeu), false);
    assert.equal(fs.readFileSync(registre, 'utf8'), '{}');
    await photographier('8-desinstalle');
  });

  etape("déconnexion : retour à l'écran de connexion, session.json supprimé", async () => {
    await cliquer('.barre-titre__nav button:nth-child(2)');
    await jusqua('écran du compte', () => css('.compte__deconnexion'));
    assert.equal(await texte('.compte__deconnexion'), 'Se déconnecter');
    assert.ok(fs.existsSync(path.join(donnees, 'session.json')));
    await cliquer('.compte__deconnexion');
    await jusqua('écran de connexion', () => css('.connexion__discord'));
    assert.equal(await css('.puce-utilisateur'), false);
    assert.equal(await css('.barre-titre__nav'), false);
    await jusqua('session.json supprimé', () => !fs.existsSync(path.join(donnees, 'session.json')));
    await photographier('9-deconnecte');
  });
});
