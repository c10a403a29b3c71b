// The page that `vexora-games navigateur` serves to the system's browser, in real Chromium: the
// entry secret leaves the address bar, the session cookie stays out of the page's reach, the title
// bar leaves the window to the browser, commands and events cross the bridge unchanged, a spent
// entry is refused, a second start hands a new entry to the running program, and the program ends
// by itself once its page is gone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  appeler, binaire, captureVue, dossierDonnees, fermerFenetres, finProcessus, jusqua, maniere, mode, ouvrirFenetre,
  pageServie, vivant,
} from './outils.mjs';

const NOM = 'navigateur';

// The answer of the headless program for the same command, in the same home: what the bridge must
// hand over unchanged ({ok, valeur} or {ok: false, erreur} with the bare error line).
function parLaCommande(env, nom, args) {
  const r = spawnSync(binaire, ['commande', nom, JSON.stringify(args)], { env, encoding: 'utf8', timeout: 60000 });
  if (r.status === 0) return { ok: true, valeur: JSON.parse(r.stdout) };
  assert.equal(r.status, 1, r.stderr);
  assert.ok(r.stderr.endsWith('\n') && r.stderr.indexOf('\n') === r.stderr.length - 1, `one line: ${JSON.stringify(r.stderr)}`);
  return { ok: false, erreur: r.stderr.slice(0, -1), type: 'string' };
}

describe('la page servie au navigateur, dans Chromium', { skip: !maniere.pageServie && `VXG_MODE=${mode}: no page served to a browser` }, () => {
  let fenetre;
  let page;
  const secret = () => page.entree.split('/').at(-1);

  before(async () => {
    fenetre = await ouvrirFenetre(NOM);
    page = pageServie(fenetre);
  });
  after(async () => {
    await fermerFenetres();
  });

  test("après le premier chargement, l'adresse est / : le secret d'entrée n'y est plus", async () => {
    assert.match(page.origine, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    assert.match(page.entree, new RegExp(`^${page.origine}_vxg/entree/[0-9a-f]{64}$`));
    assert.equal(await fenetre.getCurrentUrl(), page.origine);
    const vu = await fenetre.executeScript(
      'return { href: location.href, referrer: document.referrer, html: document.documentElement.outerHTML }');
    assert.equal(vu.href, page.origine);
    assert.equal(vu.referrer, '');
    assert.equal(vu.html.includes(secret()), false);
    await captureVue(fenetre, 'navigateur-accueil');
  });

  test('le cookie de session est HttpOnly, SameSite=Strict, hors de portée de document.cookie, et lui seul ouvre la page', async () => {
    const cookies = await fenetre.manage().getCookies();
    const session = cookies.find((c) => c.name === 'vxg');
    assert.ok(session, JSON.stringify(cookies));
    assert.equal(session.httpOnly, true);
    assert.equal(session.sameSite, 'Strict');
    assert.equal(session.path, '/');
    assert.match(session.value, /^[0-9a-f]{64}$/);
    assert.notEqual(session.value, secret());
    const lu = await fenetre.executeScript('return document.cookie');
    assert.equal(lu.includes(session.value), false);
    assert.equal(/(^|;\s*)vxg=/.test(lu), false, lu);
    // The same request, with and without that cookie.
    const sans = await fetch(page.origine);
    assert.equal(sans.status, 403);
    const avec = await fetch(page.origine, { headers: { Cookie: `vxg=${session.value}` } });
    assert.equal(avec.status, 200);
    assert.match(await avec.text(), /<div id="racine">/);
  });

  test('la barre de titre laisse la fenêtre au navigateur : pas de boutons de fenêtre', async () => {
    const barre = await fenetre.executeScript(`return {
      navigateur: window.__VXG__.navigateur,
      barre: document.querySelector('.barre-titre') !== null,
      relais: document.querySelector('.barre-titre .pastille-relais') !== null,
      groupe: document.querySelectorAll('.boutons-fenetre').length,
      boutons: document.querySelectorAll('.bouton-fenetre').length,
    }`);
    assert.deepEqual(barre, { navigateur: true, barre: true, relais: true, groupe: 0, boutons: 0 });
  });

  // Each command's answer through window.__VXG__.invoke, against the headless program's own.
  const commandes = [
    { nom: 'installer_jeu', args: { slug: 'x', version: '1.0.0' }, attendu: { ok: false, erreur: 'Jeu inconnu', type: 'string' } },
    { nom: 'lancer_jeu', args: { slug: 'x' }, attendu: { ok: false, erreur: 'Jeu inconnu', type: 'string' } },
    { nom: 'installer_jeu', args: { slug: 'x' },
      attendu: { ok: false, erreur: 'commande installer_jeu : argument « version » manquant', type: 'string' } },
    { nom: 'installer_jeu', args: { slug: 1, version: '1' },
      attendu: { ok: false, erreur: "commande installer_jeu : l'argument « slug » doit être une chaîne", type: 'string' } },
    { nom: 'installer_jeu', args: [1],
      attendu: { ok: false, erreur: 'commande installer_jeu : les arguments doivent former un objet JSON', type: 'string' } },
    { nom: 'ré🎮"\\', args: {}, attendu: { ok: false, erreur: 'commande inconnue : ré🎮"\\', type: 'string' } },
    { nom: 'regler_limite_telechargement', args: { active: true, mo_s: 'z' },
      attendu: { ok: false, erreur: 'Limite refusée : indique un nombre de Mo/s entre 0,1 et 1000.', type: 'string' } },
    { nom: 'jeux_installes', args: {}, attendu: { ok: true, valeur: {} } },
    { nom: 'pack_present', args: { slug: 'x' }, attendu: { ok: true, valeur: false } },
    { nom: 'session_ouverte', args: {}, attendu: { ok: true, valeur: false } },
    { nom: 'limite_telechargement', args: {}, attendu: { ok: true, valeur: { active: false, mo_s: 2 } } },
  ];
  test("une commande et son erreur nue reviennent par window.__VXG__.invoke, octet pour octet, comme par « vexora-games commande »", async () => {
    for (const { nom, args, attendu } of commandes) {
      const recu = await appeler(fenetre, nom, args);
      assert.deepEqual(recu, attendu, `${nom} ${JSON.stringify(args)}`);
      if (!attendu.ok) assert.ok(Buffer.from(recu.erreur, 'utf8').equals(Buffer.from(attendu.erreur, 'utf8')));
      assert.deepEqual(parLaCommande(page.env, nom, args), attendu, `vexora-games commande ${nom}`);
    }
  });

  test('un appel posté au relais (127.0.0.1:7480) arrive à la page comme événement « relais », tel que le journal le garde', async () => {
    const etat = await appeler(fenetre, 'relais_etat', {});
    assert.equal(etat.ok, true);
    assert.equal(etat.valeur.erreur, null, 'the relay listens');
    assert.equal(etat.valeur.port, 7480);
    await fenetre.executeScript(`window.recusRelais = [];
      window.__VXG__.listen('relais', (d) => window.recusRelais.push(d)); return null`);
    const viewer = { uniqueId: 'lúna_7', nickname: 'Lúna 🌹 "la" \\ nuit', giftName: 'Rose', diamondCount: 1 };
    // No game listens on kestrad's port: the relay answers 502 and the journal says so.
    const reponse = await fetch('http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5', {
      method: 'POST', headers: { 'Content-Type': 'application/json', 'User-Agent': 'TikFinity/2.0' }, body: JSON.stringify(viewer),
    });
    assert.equal(reponse.status, 502);
    const recus = await jusqua('événement relais dans la page', async () => {
      const r = await fenetre.executeScript('return window.recusRelais');
      return r.length > 0 && r;
    });
    assert.equal(recus.length, 1, JSON.stringify(recus));
    const [evenement] = recus;
    assert.equal(evenement.viewer, viewer.nickname);
    assert.equal(evenement.outil, 'TikFinity');
    assert.equal(evenement.methode, 'POST');
    assert.equal(evenement.ok, false);
    const journal = (await appeler(fenetre, 'relais_etat', {})).valeur.journal;
    assert.deepEqual(evenement, journal[0]);
  });

  test("l'adresse d'entrée chargée une seconde fois : 403, sans cookie", async () => {
    const direct = await fetch(page.entree, { redirect: 'manual' });
    assert.equal(direct.status, 403);
    assert.equal(direct.headers.get('set-cookie'), null);
    assert.equal(await direct.text(), 'interdit');
    // In the browser too, which holds the session cookie: a spent entry stays spent.
    const principale = await fenetre.getWindowHandle();
    await fenetre.switchTo().newWindow('tab');
    try {
      await fenetre.get(page.entree);
      assert.equal(await fenetre.getCurrentUrl(), page.entree);
      assert.equal(await fenetre.executeScript('return document.body.innerText.trim()'), 'interdit');
    } finally {
      await fenetre.close();
      await fenetre.switchTo().window(principale);
    }
    assert.equal(await fenetre.getCurrentUrl(), page.origine);
  });

  test('un second lancement donne une nouvelle entrée au programme qui tourne, et finit par 0', async () => {
    const second = spawn(binaire, ['navigateur', '--sans-ouvrir'], { env: page.env, stdio: ['ignore', 'pipe', 'pipe'] });
    let sortie = '';
    let erreurs = '';
    second.stdout.on('data', (d) => { sortie += d; });
    second.stderr.on('data', (d) => { erreurs += d; });
    assert.equal(await finProcessus(second, 30000), 0, erreurs);
    const m = sortie.match(new RegExp(`^navigateur : (${page.origine}_vxg/entree/([0-9a-f]{64}))\\n$`));
    assert.ok(m, JSON.stringify(sortie));
    assert.notEqual(m[2], secret());
    // That entry opens the running program's page once, with the session's cookie.
    const cookie = (await fenetre.manage().getCookie('vxg')).value;
    const premiere = await fetch(m[1], { redirect: 'manual' });
    assert.equal(premiere.status, 303);
    assert.equal(premiere.headers.get('location'), '/');
    assert.equal(premiere.headers.get('set-cookie'), `vxg=${cookie}; HttpOnly; SameSite=Strict; Path=/`);
    assert.equal((await fetch(m[1], { redirect: 'manual' })).status, 403);
  });

  // What the program said on its output about its page: origin and entry lines, in order.
  const adressesDites = () => fs.readFileSync(page.journal, 'utf8').split('\n')
    .filter((l) => l.startsWith('navigateur : ')).map((l) => l.slice(13));

  test('redémarré depuis la page (après une mise à jour), le programme remplace son image, dit sa nouvelle entrée, et la page y revient', async () => {
    const pid = page.processus.pid;
    const dites = adressesDites().length;
    // The user's language, chosen before the restart.
    await fenetre.executeScript('localStorage.setItem("vxg_langue", "de"); return null');
    assert.equal(await fenetre.executeAsyncScript(`const fini = arguments[arguments.length - 1];
      window.__VXG__.processus.redemarrer().then(() => fini('ok'), (e) => fini(String(e)))`), 'ok');
    const [origine, entree] = await jusqua('nouvelle entrée dite', () => adressesDites().length >= dites + 2 && adressesDites().slice(dites), 30000);
    assert.equal(origine, page.origine, 'the same port again');
    assert.match(entree, new RegExp(`^${origine}_vxg/entree/[0-9a-f]{64}$`));
    // The same process, its image replaced.
    assert.ok(vivant(pid));
    assert.equal(page.processus.exitCode, null);
    assert.equal(fs.readlinkSync(`/proc/${pid}/exe`), fs.realpathSync(binaire));
    await fenetre.get(entree);
    await jusqua('front end après redémarrage', () => fenetre.executeScript(
      'return document.querySelector("#racine") !== null && document.querySelector("#racine").children.length > 0'));
    assert.equal(await fenetre.getCurrentUrl(), origine);
    assert.deepEqual(await appeler(fenetre, 'jeux_installes', {}), { ok: true, valeur: {} });
    page.origine = origine;
    page.entree = entree;
  });

  // The restarted program takes its port again: the page keeps its origin, and the browser what it
  // stored for it.
  test('la langue choisie avant le redémarrage est toujours là', async () => {
    assert.equal(await fenetre.executeScript('return localStorage.getItem("vxg_langue")'), 'de');
  });

  test('la page fermée, le programme finit de lui-même (statut 0) et efface son jeton de passation, pas son port', async () => {
    const passation = path.join(dossierDonnees(NOM), 'navigateur.json');
    const port = Number(new URL(page.origine).port);
    assert.deepEqual(Object.keys(JSON.parse(fs.readFileSync(passation, 'utf8'))).sort(), ['jeton', 'port']);
    assert.ok(vivant(page.processus.pid), 'the program runs while its page is open');
    await fenetre.quit();
    assert.equal(await finProcessus(page.processus, 60000), 0);
    assert.deepEqual(JSON.parse(fs.readFileSync(passation, 'utf8')), { port });
  });
});
