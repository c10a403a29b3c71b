// What every real-window suite shares: the settings that scripts/tests/fenetre.sh hands over, the
// stand-in service, one WebDriver per window (the GTK window's or Chromium's, VXG_MODE), the page's
// bridge, screenshots and the X tree.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import http from 'selenium-webdriver/http/index.js';

export const binaire = process.env.VXG_BIN;
export const captures = process.env.VXG_CAPTURES;
export const tmp = process.env.VXG_TMP;
export const genere = process.env.VXG_GENERE;
assert.ok(binaire && captures && tmp && genere, 'run through scripts/tests/fenetre.sh');

export const configuration = JSON.parse(fs.readFileSync(path.join(genere, 'configuration.json'), 'utf8'));
export const catalogue = JSON.parse(fs.readFileSync(path.join(genere, 'catalogue.json'), 'utf8'));
export const attendre = (ms) => new Promise((r) => setTimeout(r, ms));

export async function jusqua(quoi, verifier, delai = 20000) {
  const fin = Date.now() + delai;
  for (;;) {
    const v = await verifier();
    if (v) return v;
    if (Date.now() > fin) throw new Error(`délai dépassé : ${quoi}`);
    await attendre(100);
  }
}

// Reloads the page after `avant` (a script run in the old page) and waits until the new page answers
// `verifier` (a script's body). A look sent while the old page unloads is answered with
// NoSuchFrameError by the driver: that is "not yet", not a failure.
export async function recharger(fenetre, quoi, avant, verifier, delai = 20000) {
  const pendantDechargement = (e) => {
    if (e.name !== 'NoSuchFrameError') throw e;
    return false;
  };
  await fenetre.executeScript(`${avant}; window.avantRechargement = true; location.reload(); return null`)
    .catch(pendantDechargement);
  return jusqua(quoi, () => fenetre.executeScript(`if (window.avantRechargement) return false; ${verifier}`)
    .catch(pendantDechargement), delai);
}

// The system's default handler, for the opener: records what it was asked to open.
export const dossierOutils = path.join(tmp, 'outils');
export const ouvertures = path.join(tmp, 'ouvertures.txt');
fs.mkdirSync(dossierOutils, { recursive: true });
fs.writeFileSync(path.join(dossierOutils, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$*" >> '${ouvertures}'\n`, { mode: 0o755 });
/**
 * What the handler was asked to show, a folder given as a file:// address (Wine's browser handler
 * gives one, through the prefix's links to its drives) being that folder's real path.
 */
export const ouvertureLue = (l) => (l.startsWith('file://') ? fs.realpathSync(fileURLToPath(l)) : l);
export const lireOuvertures = () => (fs.existsSync(ouvertures) ? fs.readFileSync(ouvertures, 'utf8').split('\n').filter(Boolean) : []);

// The stand-in service on the deployment's origin (https://127.0.0.1:8443).
export const serviceDemo = process.env.VXG_SERVICE_DEMO;
// The games it serves: the build's archives of the Linux stand-in game, or those the suite packed
// (the Windows one under Wine).
export const dossierArchives = process.env.VXG_ARCHIVES ?? path.join(process.env.VXG_DEPLOIEMENT_LOCAL ?? '', '..', 'service-demo', 'archives');
let service = null;
export async function demarrerService(...options) {
  await arreterService();
  const journal = fs.openSync(path.join(captures, 'service-demo.log'), 'a');
  service = spawn(serviceDemo, ['--donnees', path.join(tmp, 'service'), '--silencieux', ...options],
    { stdio: ['ignore', journal, journal] });
  await jusqua('service-demo', async () => {
    try { return (await fetch('https://127.0.0.1:8443/')).status > 0; } catch (e) { return e.cause?.code !== 'ECONNREFUSED'; }
  });
}
export async function arreterService() {
  if (!service) return;
  const fini = new Promise((r) => service.once('exit', r));
  service.kill();
  await fini;
  service = null;
}

let portSuivant = 4450;
export const pilotes = [];

// Every process started for this suite's windows: their home is one of the suite's folders.
function processusDuBanc() {
  const pids = [];
  for (const d of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n) && Number(n) !== process.pid)) {
    try {
      const env = fs.readFileSync(`/proc/${d}/environ`, 'utf8').split('\0');
      if (env.some((v) => v.startsWith(`HOME=${tmp}/`))) pids.push(Number(d));
    } catch {}
  }
  return pids;
}

/**
 * Ends the windows of a suite: the drivers, and the programs they started, which outlive their
 * driver and would keep the relay's port from the next suite's window.
 */
export async function fermerFenetres() {
  for (const p of pilotes.splice(0)) p.kill();
  for (const pid of processusDuBanc()) try { process.kill(pid, 'SIGTERM'); } catch {}
  const fin = Date.now() + 10000;
  while (processusDuBanc().some((pid) => vivant(pid)) && Date.now() < fin) await attendre(100);
  for (const pid of processusDuBanc()) try { process.kill(pid, 'SIGKILL'); } catch {}
}

// The home and environment a streamer's program gets: its own home and data folder, and the
// recording xdg-open ahead of the system's.
function environnement(nom) {
  const maison = path.join(tmp, nom);
  fs.mkdirSync(maison, { recursive: true });
  const env = { ...process.env, HOME: maison, XDG_DATA_HOME: path.join(maison, 'donnees'), PATH: `${dossierOutils}:${process.env.PATH}` };
  // The stand-in game keeps a copy of its lines there, as a Windows path (Wine's Z: is /).
  if (mode === 'windows') env.VXG_JEU_DEMO_JOURNAL = `Z:${copieDuJeu(nom).split('/').join('\\')}`;
  return { maison, env };
}

const copieDuJeu = (nom) => path.join(captures, `${nom}-jeu.log`);
/**
 * The lines the games launched from the window `nom` wrote. On Linux they are the program's own
 * output (captures/<nom>.log): the games inherit it. The Windows program starts its games detached,
 * with no console or standard handles: there the stand-in game's copy of them is read.
 */
export function lignesDesJeux(nom) {
  const f = mode === 'windows' ? copieDuJeu(nom) : path.join(captures, `${nom}.log`);
  return fs.existsSync(f) ? fs.readFileSync(f, 'utf8').split(/\r?\n/) : [];
}

// A WebDriver session on a driver listening at `url`, bounded like every wait here (a browser or a
// program that cannot open its window leaves the session pending), once the front end is drawn.
async function sessionSurLeFront(url, capacites) {
  await jusqua('pilote WebDriver', async () => {
    try { return (await fetch(`${url}/status`)).ok; } catch { return false; }
  });
  let minuterie;
  try {
    // The bound's timer goes with the session: left running, it would hold the file's process a minute.
    const session = await Promise.race([
      WebDriver.createSession(new http.Executor(new http.HttpClient(url)), capacites),
      new Promise((_, echec) => { minuterie = setTimeout(() => echec(new Error('délai dépassé : session WebDriver')), 60000); }),
    ]).finally(() => clearTimeout(minuterie));
    await session.manage().setTimeouts({ script: 20000 });
    await jusqua('front end affiché', () => session.executeScript(
      'return document.querySelector("#racine") !== null && document.querySelector("#racine").children.length > 0'));
    return session;
  } catch (e) {
    // A window that did not come up must not leave its driver holding the port of the next one.
    await fermerFenetres();
    throw e;
  }
}

function lancerPilote(commande, port, env, nom) {
  const journal = fs.openSync(path.join(captures, `${nom}.log`), 'w');
  const pilote = spawn(commande, [`--port=${port}`], { env, stdio: ['ignore', journal, journal] });
  pilotes.push(pilote);
  return `http://127.0.0.1:${port}`;
}

// The GTK window: WebKitWebDriver starts the program itself (--automation); the program's output
// lands in the driver's log, captures/<nom>.log.
async function ouvrirDansLaFenetre(nom, programme) {
  const { env } = environnement(nom);
  const url = lancerPilote('WebKitWebDriver', portSuivant++, env, nom);
  return sessionSurLeFront(url, new Capabilities({ 'webkitgtk:browserOptions': { binary: programme, args: ['--automation'] } }));
}

/** What a program serving its page said when it started, and the process itself. */
const pagesServies = new Map();
export const pageServie = (session) => pagesServies.get(session);

/**
 * Starts `commande args` as the streamer's program for `nom` (output in captures/<nom>.log) and
 * waits for the two lines that say where its page is: the origin, then the one-time entry.
 */
export async function lancerServeurDePage(nom, commande, args) {
  const { maison, env } = environnement(nom);
  const journal = path.join(captures, `${nom}.log`);
  const sortie = fs.openSync(journal, 'w');
  const processus = spawn(commande, args, { env, stdio: ['ignore', sortie, sortie] });
  // A Windows program ends its lines with CR LF.
  const lignes = () => fs.readFileSync(journal, 'utf8').split(/\r?\n/).filter((l) => l.startsWith('navigateur : ')).map((l) => l.slice(13));
  const [origine, entree] = await jusqua(`adresse de la page de ${nom}`, () => {
    if (processus.exitCode !== null || processus.signalCode !== null) throw new Error(`${commande} fini (${processus.exitCode ?? processus.signalCode}) sans page ; voir ${journal}`);
    return lignes().length >= 2 && lignes();
  }, 60000);
  return { processus, origine, entree, maison, env, journal };
}

// chromedriver wants a path where the program's opener looks through PATH.
function dansLeChemin(nom) {
  if (nom.includes('/')) return nom;
  const trouve = (process.env.PATH ?? '').split(':').map((d) => path.join(d || '.', nom)).find((f) => {
    try { fs.accessSync(f, fs.constants.X_OK); return true; } catch { return false; }
  });
  assert.ok(trouve, `${nom} not in PATH`);
  return trouve;
}

// Debian's Chromium through chromedriver, given the entry address as the program would give it to
// the browser (an app window of its own profile, <data>/navigateur); under the suite's display
// when there is one, headless otherwise.
async function ouvrirDansChromium(nom, page) {
  const url = lancerPilote('chromedriver', portSuivant++, page.env, `${nom}-chromedriver`);
  const profil = path.join(dossierDonnees(nom), 'navigateur');
  const args = [`--app=${page.entree}`, `--user-data-dir=${profil}`, '--window-size=1320,840', '--no-first-run',
    '--no-default-browser-check', '--password-store=basic', '--disable-dev-shm-usage'];
  // A local deployment's service certificate, signed by its own CA: the GTK shell allows it in its
  // web view by itself (certificat_local.cpp); a browser has to be told, by the key's hash.
  const certificat = path.join(process.env.VXG_DEPLOIEMENT_LOCAL ?? '', 'serveur.pem');
  if (process.env.VXG_DEPLOIEMENT_LOCAL && fs.existsSync(certificat)) {
    const cle = new crypto.X509Certificate(fs.readFileSync(certificat)).publicKey.export({ type: 'spki', format: 'der' });
    args.push(`--ignore-certificate-errors-spki-list=${crypto.createHash('sha256').update(cle).digest('base64')}`);
  }
  // Chromium's sandbox cannot start as root in a container, as WebKit's cannot.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (!process.env.DISPLAY) args.push('--headless=new');
  const session = await sessionSurLeFront(url, new Capabilities({
    browserName: 'chrome', 'goog:chromeOptions': { binary: dansLeChemin(process.env.VXG_CHROMIUM || 'chromium'), args },
  }));
  pagesServies.set(session, page);
  return session;
}

/**
 * The seam between the suites and the way the program shows its front end: VXG_MODE picks one
 * entry, and each says how the program is started for a window named `nom` and where its page is.
 * `ouvrir` gives a WebDriver session on the front end once drawn, with the program's output in
 * captures/<nom>.log (the games it launches write there too). The flags say what the suites may
 * look for beyond the page:
 *   - fenetreX: the program draws its own X window (geometry, pixels of the screen, xdotool, one
 *     window per session bus); suites that look there skip themselves elsewhere, saying so;
 *   - pageServie: the page comes from the program's server on 127.0.0.1 (entry address, cookie,
 *     the program ending after its last page); pageServie(session) tells its addresses.
 * The `windows` entry is the Windows build, installed by its installer in a Wine prefix of the suite's own
 * (scripts/tests/windows-navigateur.sh), run by Wine: its data and Documents lie in that prefix's
 * user profile, and what it starts are Wine processes (see processusSous).
 */
const manieres = {
  fenetre: { fenetreX: true, pageServie: false, ouvrir: ouvrirDansLaFenetre },
  navigateur: {
    fenetreX: false, pageServie: true,
    ouvrir: async (nom, programme) => ouvrirDansChromium(nom, await lancerServeurDePage(nom, programme, ['navigateur', '--sans-ouvrir'])),
  },
  windows: {
    fenetreX: false, pageServie: true,
    ouvrir: async (nom, programme) => ouvrirDansChromium(nom, await lancerServeurDePage(nom, 'wine', [programme, 'navigateur', '--sans-ouvrir'])),
    // One Windows user for the whole prefix, whose folders windows-navigateur.sh made.
    dossierDonnees: () => path.join(profilWindows(), 'AppData', 'Local', 'com.vexora.games'),
    dossierDocuments: () => path.join(profilWindows(), 'Documents'),
  },
};
export const mode = process.env.VXG_MODE || 'fenetre';
export const maniere = manieres[mode];
assert.ok(maniere, `VXG_MODE=${mode}: one of ${Object.keys(manieres).join(', ')}`);

// The Windows side of a Wine prefix: its drive C: on Linux, the user profile the suite made there.
const lecteurC = () => path.join(process.env.WINEPREFIX ?? '', 'drive_c');
function profilWindows() {
  assert.ok(process.env.WINEPREFIX && process.env.VXG_WINDOWS_PROFIL, 'run through scripts/tests/windows-navigateur.sh');
  return process.env.VXG_WINDOWS_PROFIL;
}
/** A Linux path under drive C: of the prefix as the Windows program writes it (C:\users\…). */
export function cheminWindows(p) {
  const relatif = path.relative(lecteurC(), p);
  assert.ok(!relatif.startsWith('..') && !path.isAbsolute(relatif), `${p} is not on drive C: of ${process.env.WINEPREFIX}`);
  return `C:\\${relatif.split(path.sep).join('\\')}`;
}
/** The Linux path of a Windows path on drive C: of the prefix. */
export function cheminLinux(p) {
  const m = /^[cC]:\\(.*)$/.exec(p);
  assert.ok(m, `${p} is not on drive C:`);
  return path.join(lecteurC(), ...m[1].split('\\').filter(Boolean));
}
/** A folder of its own as the program shows it to the user (the Windows form under Wine). */
export const cheminMontre = (p) => (mode === 'windows' ? cheminWindows(p) : p);

/**
 * The running processes whose executable lies in `dossier`, each with that executable's Linux path.
 * Under Wine /proc/<pid>/exe is Wine's loader: the Windows program's own path is the first word of
 * its command line, as Wine sets it.
 */
export function processusSous(dossier) {
  const trouves = [];
  for (const d of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      let exe;
      if (mode === 'windows') {
        const premier = fs.readFileSync(`/proc/${d}/cmdline`, 'utf8').split('\0')[0];
        if (!/^[a-zA-Z]:\\/.test(premier)) continue;
        exe = cheminLinux(premier);
      } else {
        exe = fs.readlinkSync(`/proc/${d}/exe`);
      }
      if (exe.startsWith(`${dossier}/`) && vivant(Number(d))) trouves.push({ pid: Number(d), exe });
    } catch {}
  }
  return trouves;
}

/** The program's data folder for the window `nom` (where session.json, jeux/ and the rest lie). */
export const dossierDonnees = (nom) => (maniere.dossierDonnees ?? ((n) => path.join(tmp, n, 'donnees', 'com.vexora.games')))(nom);

/** The Documents folder of the user of the window `nom` (the program's home folder's, on Linux). */
export const dossierDocuments = (nom) => (maniere.dossierDocuments ?? ((n) => path.join(tmp, n, 'Documents')))(nom);

/** The front end of the program for the window `nom`, shown the way VXG_MODE says, from an empty home. */
export const ouvrirFenetre = (nom, programme = binaire) => maniere.ouvrir(nom, programme);

// What the page's bridge answers: {ok, valeur} or {ok: false, erreur, type}.
export function appeler(session, nom, args) {
  return session.executeAsyncScript(`
    const fini = arguments[arguments.length - 1];
    window.__VXG__.invoke(arguments[0], arguments[1]).then(
      (valeur) => fini({ ok: true, valeur: valeur === undefined ? null : valeur }),
      (erreur) => fini({ ok: false, erreur, type: typeof erreur }));`, nom, args);
}

// How many pixels of the front end's rose (#ff2d6b) a rectangle of the screen shows.
export function pixelsRoses(x, y, largeur, hauteur) {
  const octets = execFileSync('bash', ['-c',
    `xwd -root -silent | /usr/bin/convert xwd:- -crop ${largeur}x${hauteur}+${x}+${y} -depth 8 rgb:-`],
    { maxBuffer: 64 * 1024 * 1024 });
  let n = 0;
  for (let i = 0; i + 2 < octets.length; i += 3) {
    if (Math.abs(octets[i] - 0xff) <= 10 && Math.abs(octets[i + 1] - 0x2d) <= 10 && Math.abs(octets[i + 2] - 0x6b) <= 10) n++;
  }
  return n;
}

// The front end drew its title bar in the window whose top-left corner is (x, y).
export const frontAffiche = (x, y) => pixelsRoses(x, y, 1320, 52) >= 12;

/** The web view's own rendering of the page (independent of how fast the X server shows it). */
export async function captureVue(session, nom) {
  const fichier = path.join(captures, `${nom}.png`);
  fs.writeFileSync(fichier, Buffer.from(await session.takeScreenshot(), 'base64'));
  return fichier;
}

export function capture(nom) {
  const fichier = path.join(captures, `${nom}.png`);
  execFileSync('bash', ['-c', `xwd -root -silent | /usr/bin/convert xwd:- png:'${fichier}'`]);
  return fichier;
}

// The X window tree; empty while a window goes away under the query.
export function fenetresX() {
  try {
    return execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
}

// Width, height, x and y of the (first) program window.
export function geometrieFenetre() {
  const m = fenetresX().match(/"Vexora Games": \([^)]*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/);
  return m && m.slice(1).map(Number);
}
export const idsFenetres = () => [...fenetresX().matchAll(/(0x[0-9a-f]+) "Vexora Games"/g)].map((m) => m[1]);
export const pidFenetre = (id) => Number(execFileSync('xprop', ['-id', id, '_NET_WM_PID'], { encoding: 'utf8' }).split('=')[1]);
// Running, as opposed to gone or a zombie its parent has not reaped yet.
export function vivant(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(fs.readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}


/** The program started as a streamer starts it: no driver, no argument, with the home folder `nom`. */
export function lancerSansPilote(nom, journalNom = nom) {
  const journal = fs.openSync(path.join(captures, `${journalNom}.log`), 'w');
  return spawn(binaire, [], { env: environnement(nom).env, stdio: ['ignore', journal, journal] });
}

/** The exit status of a started process (a signal's name if one ended it), within `delai` ms. */
export function finProcessus(enfant, delai) {
  if (enfant.exitCode !== null || enfant.signalCode !== null) return Promise.resolve(enfant.exitCode ?? enfant.signalCode);
  return new Promise((fini, echec) => {
    const minuterie = setTimeout(() => echec(new Error(`délai dépassé : fin du processus ${enfant.pid}`)), delai);
    enfant.once('exit', (code, signal) => {
      clearTimeout(minuterie);
      fini(code ?? signal);
    });
  });
}

/** The X window that has the keyboard focus, written as xwininfo writes ids. */
export const fenetreActive = () => `0x${Number(execFileSync('xdotool', ['getwindowfocus'], { encoding: 'utf8' })).toString(16)}`;
