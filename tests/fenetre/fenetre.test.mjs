// The program's real window, driven through WebKitWebDriver: the front end as it ships, in the
// engine it ships in. Started by scripts/tests/fenetre.sh (display, stand-in service, settings).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  binaire,
  captures,
  tmp,
  genere,
  configuration,
  catalogue,
  attendre,
  jusqua,
  dossierOutils,
  ouvertures,
  lireOuvertures,
  serviceDemo,
  demarrerService,
  arreterService,
  pilotes,
  ouvrirFenetre,
  appeler,
  pixelsRoses,
  frontAffiche,
  capture,
  fenetresX,
  geometrieFenetre,
  idsFenetres,
  pidFenetre,
  vivant,
  fermerFenetres,
  maniere,
  mode,
} from './outils.mjs';

// The GTK shell itself: its window on the X screen, its application scheme, its second copy and
// its restart through WebKit's inspector (the served page's own checks: navigateur.test.mjs).
const autreQueGtk = !maniere.fenetreX && `VXG_MODE=${mode}: the GTK shell's own window and scheme`;

describe('la fenêtre du programme', { skip: autreQueGtk }, () => {
  let fenetre;
  before(async () => {
    if (serviceDemo) await demarrerService();
    fenetre = await ouvrirFenetre('premiere');
  });
  after(async () => {
    await fermerFenetres();
  });

  test("s'ouvre sur le front end, 1320 × 840, centrée, sans décorations", async () => {
    assert.equal(await fenetre.getCurrentUrl(), 'vexora://app/index.html');
    assert.equal(await fenetre.getTitle(), 'Vexora Games');
    const page = await fenetre.executeScript(`return {
      vxg: typeof window.__VXG__, largeur: innerWidth, hauteur: innerHeight,
      glisse: document.querySelectorAll('[data-vxg-drag-region]').length,
      fond: getComputedStyle(document.body).backgroundColor }`);
    assert.equal(page.vxg, 'object');
    assert.ok(page.glisse > 0, 'the title bar marks its drag region');
    assert.deepEqual([page.largeur, page.hauteur], [1320, 840]);
    // The X window itself: named, that size, centred on the 1600 × 1000 screen, nothing around it.
    assert.match(fenetresX(), /"Vexora Games": \("vexora-games" "Vexora-games"\)\s+1320x840\+140\+80/);
    // On a fresh machine the web process may still be painting: wait for the front end's title bar.
    await jusqua('front end peint', () => frontAffiche(140, 80), 30000);
    capture('fenetre-principale');
  });

  test("le schéma de l'application sert le front end, et 404 pour ce qu'il n'a pas", async () => {
    const r = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      const module = document.querySelector('script[type=module]').getAttribute('src');
      Promise.all(['/', '/index.html', module, '/nulle-part.js'].map((u) =>
        fetch(u).then(async (r) => [r.status, r.headers.get('content-type'), (await r.text()).length > 0])))
        .then(fini, (e) => fini(String(e)));`);
    assert.deepEqual(r, [[200, 'text/html', true], [200, 'text/html', true], [200, 'text/javascript', true],
      [404, 'text/plain', true]]);
  });

  test('une commande fait l\'aller-retour, résultat et erreur nue', async () => {
    const etat = await appeler(fenetre, 'relais_etat', {});
    assert.equal(etat.ok, true);
    assert.equal(etat.valeur.port, 7480);
    assert.equal(etat.valeur.erreur, null);
    assert.ok(Array.isArray(etat.valeur.journal));
    assert.deepEqual(await appeler(fenetre, 'pack_present', { slug: 'inconnu' }), { ok: true, valeur: false });
    // Errors arrive as the bare string, never wrapped.
    const sansCorps = await appeler(fenetre, 'api', { chemin: 'games/moi.php' });
    assert.equal(sansCorps.ok, false);
    assert.equal(sansCorps.type, 'string');
    assert.match(sansCorps.erreur, /corps/);
    const inconnue = await appeler(fenetre, 'quitter', {});
    assert.deepEqual([inconnue.ok, inconnue.type], [false, 'string']);
    const jeu = await appeler(fenetre, 'desinstaller_jeu', { slug: 'pas-un-jeu' });
    assert.deepEqual(jeu, { ok: false, erreur: 'Jeu inconnu', type: 'string' });
    // An asynchronous command settles from the pool, with the service's answer when it runs.
    const cat = await appeler(fenetre, 'catalogue', {});
    if (serviceDemo) {
      assert.equal(cat.ok, true, JSON.stringify(cat));
      assert.ok(Array.isArray(cat.valeur));
    } else {
      assert.equal(cat.type === 'string' || cat.ok, true);
    }
  });

  test('un événement "relais" arrive dans la page', async () => {
    await appeler(fenetre, 'relais_vider', {});
    await fenetre.executeScript(`
      window.__evenements = [];
      window.__VXG__.listen('relais', (d) => window.__evenements.push(d));`);
    const jeu = catalogue.jeux.find((j) => j.routes.some((r) => !(j.sans_pseudo || []).includes(r)));
    const route = jeu.routes.find((r) => !(jeu.sans_pseudo || []).includes(r));
    const reponse = await fetch(`http://127.0.0.1:7480/${jeu.court}/${route}`, {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ nickname: 'Fenetre' }),
    });
    await reponse.text();
    const evenements = await jusqua('événement relais', async () => {
      const e = await fenetre.executeScript('return window.__evenements');
      return e.length > 0 && e;
    }, 10000);
    assert.equal(evenements[0].jeu, jeu.court);
    assert.equal(evenements[0].route, route);
    assert.equal(typeof evenements[0].ok, 'boolean');
  });

  test('la politique de sécurité bloque un script en ligne et un script distant', async () => {
    const r = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push({
        directive: e.effectiveDirective, bloque: e.blockedURI, politique: e.originalPolicy }));
      window.__enLigne = false;
      window.__distant = false;
      const enLigne = document.createElement('script');
      enLigne.textContent = 'window.__enLigne = true;';
      document.body.appendChild(enLigne);
      const distant = document.createElement('script');
      distant.src = 'https://127.0.0.1:8443/games-launcher/latest.json?script';
      distant.onerror = () => setTimeout(() => fini({ enLigne: window.__enLigne, distant: window.__distant, violations }), 200);
      distant.onload = () => fini({ enLigne: window.__enLigne, chargé: true, violations });
      document.body.appendChild(distant);`);
    assert.equal(r.enLigne, false);
    assert.equal(r.chargé, undefined);
    assert.equal(r.violations.length, 2, JSON.stringify(r.violations));
    assert.ok(r.violations.every((v) => v.directive.startsWith('script-src')), JSON.stringify(r.violations));
    assert.match(r.violations[1].bloque, /^https:\/\/127\.0\.0\.1:8443/);
    const service = configuration.origine_service;
    assert.equal(r.violations[0].politique,
      "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; " +
      `img-src 'self' data: blob: ${service} ${configuration.origines_images.join(' ')}; connect-src 'self'; ` +
      `font-src 'self' data:; frame-src ${service}; media-src 'self'; object-src 'none'; base-uri 'self'; ` +
      "form-action 'none'");
  });

  test("un cadre de la page n'a pas accès aux commandes", async () => {
    await fenetre.executeScript(`
      const f = document.createElement('iframe');
      f.id = 'cadre-essai';
      f.setAttribute('sandbox', 'allow-scripts');
      f.srcdoc = '<p>cadre</p>';
      document.body.appendChild(f);`);
    await attendre(300);
    await fenetre.switchTo().frame(await fenetre.findElement({ id: 'cadre-essai' }));
    try {
      const r = await fenetre.executeAsyncScript(`
        const fini = arguments[arguments.length - 1];
        const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vxg;
        if (!h) return fini({ vxg: typeof window.__VXG__, canal: false });
        h.postMessage({ id: 1, type: 'commande', nom: 'relais_etat', args: {}, cle: '0'.repeat(64) })
          .then((t) => fini({ vxg: typeof window.__VXG__, canal: true, reponse: JSON.parse(t) }),
                (e) => fini({ vxg: typeof window.__VXG__, canal: true, rejet: String(e) }));`);
      // The channel is visible to every frame of the page; the key is what it lacks.
      assert.equal(r.vxg, 'undefined');
      assert.equal(r.canal, true);
      assert.deepEqual(r.reponse, { ok: false, erreur: "appel refusé : seule la page de l'application peut appeler le programme" });
    } finally {
      await fenetre.switchTo().defaultContent();
      await fenetre.executeScript("document.getElementById('cadre-essai').remove()");
    }
  });

  test("les liens vont au navigateur par défaut et la vue reste sur l'application", async () => {
    fs.rmSync(ouvertures, { force: true });
    await fenetre.executeScript(`
      for (const [id, href, cible] of [['lien-blank', 'https://exemple.test/nouvel-onglet', '_blank'],
                                       ['lien-simple', 'https://exemple.test/simple', ''],
                                       ['lien-fichier', 'file:///etc/passwd', '_blank']]) {
        const a = document.createElement('a');
        a.id = id; a.href = href; a.textContent = id;
        if (cible) a.target = cible;
        a.style.cssText = 'position:fixed;left:300px;z-index:99999;display:block;padding:4px;background:#fff';
        a.style.top = (200 + 40 * document.querySelectorAll('a[id^=lien-]').length) + 'px';
        document.body.appendChild(a);
      }`);
    await fenetre.findElement({ id: 'lien-blank' }).click();
    await jusqua('ouverture du lien _blank', () => lireOuvertures().includes('https://exemple.test/nouvel-onglet'), 5000);
    await fenetre.findElement({ id: 'lien-simple' }).click();
    await jusqua('ouverture du lien simple', () => lireOuvertures().includes('https://exemple.test/simple'), 5000);
    // Refused everywhere: the link rule skips it and the view opens no second window.
    await fenetre.executeScript("document.getElementById('lien-fichier').click()");
    await fenetre.executeScript("location.href = 'https://exemple.test/ailleurs'");
    await attendre(800);
    assert.equal(await fenetre.getCurrentUrl(), 'vexora://app/index.html');
    assert.deepEqual(lireOuvertures(), ['https://exemple.test/nouvel-onglet', 'https://exemple.test/simple']);
    // The opener itself refuses what is not a web, mail or phone address.
    const refus = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      window.__VXG__.opener.ouvrirUrl('file:///etc/passwd').then(() => fini('ouvert'), (e) => fini(e));`);
    assert.match(refus, /^adresse refusée/);
    await fenetre.executeScript("document.querySelectorAll('a[id^=lien-]').forEach((a) => a.remove())");
  });

  test('la mise à jour lit le manifeste du service et refuse une installation sans offre', async () => {
    const r = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      window.__VXG__.miseAJour.verifier().then((v) => fini({ ok: true, v }), (e) => fini({ ok: false, e, type: typeof e }));`);
    if (serviceDemo) {
      // The stand-in service announces the running version: nothing to offer.
      assert.deepEqual(r, { ok: true, v: null });
    } else {
      assert.equal(r.type, 'string');
    }
    const installation = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      window.__VXG__.miseAJour.installer(() => {}).then(() => fini('installée'), (e) => fini(e));`);
    assert.equal(installation, "Aucune mise à jour à installer : recherche d'abord une mise à jour.");
  });

  test("une seconde copie s'ouvre, son relais dit que le port est pris, et fermer sa fenêtre la termine", async () => {
    const avant = new Set(idsFenetres());
    const seconde = await ouvrirFenetre('seconde');
    try {
      const etat = await appeler(seconde, 'relais_etat', {});
      assert.equal(etat.ok, true);
      assert.match(etat.valeur.erreur, /^Le port 7480 est déjà utilisé/);
      await attendre(1500);
      capture('seconde-copie');
      const id = idsFenetres().find((i) => !avant.has(i));
      assert.ok(id, 'the second copy has its own window');
      const pid = pidFenetre(id);
      await seconde.executeScript('window.__VXG__.fenetre.fermer(); return null;').catch(() => {});
      await jusqua('fin de la seconde copie', () => !vivant(pid), 15000);
      await jusqua('fenêtres de la seconde copie fermées', () => idsFenetres().every((i) => avant.has(i)), 10000);
    } finally {
      await seconde.quit().catch(() => {});
    }
    // The first copy's relay is unaffected.
    assert.equal((await appeler(fenetre, 'relais_etat', {})).valeur.erreur, null);
  });

  test('la fenêtre refuse de passer sous 1080 × 680', async () => {
    // A size above the minimum is taken as asked (so the request does reach the window)...
    await fenetre.manage().window().setRect({ width: 1200, height: 760 });
    const permis = await fenetre.manage().window().getRect();
    assert.deepEqual([permis.width, permis.height], [1200, 760]);
    // ...one below it stops at the minimum.
    await fenetre.manage().window().setRect({ width: 800, height: 500 });
    const rect = await fenetre.manage().window().getRect();
    assert.deepEqual([rect.width, rect.height], [1080, 680]);
    await fenetre.manage().window().setRect({ width: 1320, height: 840 });
  });

  test('les boutons de la barre de titre répondent', async () => {
    const r = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      const f = window.__VXG__.fenetre;
      Promise.all([f.basculerMaximiser(), f.basculerMaximiser(), f.minimiser()])
        .then((v) => fini({ ok: true, v }), (e) => fini({ ok: false, e }));`);
    assert.deepEqual(r, { ok: true, v: [null, null, null] });
  });

  test("un appui dans la zone de glissement de la barre de titre déplace la fenêtre", async () => {
    const geometrie = geometrieFenetre;
    const [, , x, y] = geometrie();
    // A point of the title bar that belongs to the drag region and to no control.
    const point = await fenetre.executeScript(`
      for (let px = 20; px < innerWidth; px += 10) {
        const e = document.elementFromPoint(px, 26);
        if (e && e.closest('[data-vxg-drag-region]') && !e.closest('button, a, input, select, textarea, [data-vxg-no-drag]'))
          return { x: px, y: 26 };
      }
      return null;`);
    assert.ok(point, 'the title bar has a drag region');
    const px = x + point.x, py = y + point.y;
    // The real pointer, through the X server: the press reaches GTK, then the page, which asks
    // the shell for the move while the button is still down.
    execFileSync('xdotool', ['mousemove', String(px), String(py), 'mousedown', '1']);
    await attendre(700);
    execFileSync('xdotool', ['mousemove', String(px + 60), String(py + 30)]);
    await attendre(200);
    execFileSync('xdotool', ['mousemove', String(px + 150), String(py + 70)]);
    await attendre(300);
    execFileSync('xdotool', ['mouseup', '1']);
    await jusqua('fenêtre déplacée', () => {
      const g = geometrie();
      return g && g[2] === x + 150 && g[3] === y + 70;
    }, 5000);
    // A press on a window button does not move it.
    const bouton = await fenetre.executeScript(`
      const b = document.querySelector('[data-vxg-drag-region] button');
      if (!b) return null;
      const r = b.getBoundingClientRect();
      return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`);
    if (bouton) {
      const [, , x2, y2] = geometrie();
      execFileSync('xdotool', ['mousemove', String(x2 + bouton.x), String(y2 + bouton.y), 'mousedown', '1']);
      await attendre(700);
      execFileSync('xdotool', ['mousemove', String(x2 + bouton.x + 80), String(y2 + bouton.y + 40), 'mouseup', '1']);
      await attendre(500);
      assert.deepEqual(geometrie().slice(2), [x2, y2]);
    }
  });

  test('redémarrer relance le même programme, qui reprend le port de son relais', async () => {
    const idFenetre = () => idsFenetres()[0];
    const avant = idFenetre();
    assert.ok(avant);
    const pid = pidFenetre(avant);
    assert.ok(pid > 0);
    await fenetre.executeScript('window.__VXG__.processus.redemarrer(); return null;').catch(() => {});
    try {
      // The process image is replaced: same process, a new window, and the relay listening again
      // (the old listening socket did not survive the exec).
      await jusqua('nouvelle fenêtre', () => { const id = idFenetre(); return id && id !== avant; }, 30000);
      assert.equal(pidFenetre(idFenetre()), pid);
      // The old image's web processes were ended and reaped, not left behind as zombies.
      const zombies = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).filter((d) => {
        try { return new RegExp(`^\\d+ \\(.*\\) Z ${pid} `).test(fs.readFileSync(`/proc/${d}/stat`, 'utf8')); } catch { return false; }
      });
      assert.deepEqual(zombies, []);
      assert.match(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'), /--automation/);
      await jusqua('relais relancé', async () => {
        try { return (await fetch('http://127.0.0.1:7480/inconnu/route')).status > 0; } catch { return false; }
      }, 30000);
      await jusqua('front end du programme relancé', () => { const g = geometrieFenetre(); return g && frontAffiche(g[2], g[3]); }, 30000);
      capture('apres-redemarrage');
    } finally {
      try { process.kill(pid); } catch {}
    }
  });
});

const cleLocale = process.env.VXG_DEPLOIEMENT_LOCAL && path.join(process.env.VXG_DEPLOIEMENT_LOCAL, 'minisign.key');
const sansMiseAJour = !(serviceDemo && cleLocale && fs.existsSync(cleLocale)) && 'no stand-in service or local signing key';

describe('la mise à jour du programme par lui-même', { skip: autreQueGtk || sansMiseAJour }, () => {
  // A copy of the program is updated, never the build's own file.
  const dossierProgramme = path.join(tmp, 'programme');
  const copie = path.join(dossierProgramme, 'vexora-games');
  const archives = path.join(tmp, 'archives');
  const nouveau = path.join(archives, 'vexora-games_0.2.0_amd64.AppImage');
  let fenetre;

  before(async () => {
    fs.mkdirSync(dossierProgramme, { recursive: true });
    fs.mkdirSync(archives, { recursive: true });
    fs.copyFileSync(binaire, copie);
    fs.chmodSync(copie, 0o755);
    // The "new version": the same program with bytes appended, which an ELF file runs with.
    fs.writeFileSync(nouveau, Buffer.concat([fs.readFileSync(binaire), Buffer.from('\nvexora-games 0.2.0\n')]));
    execFileSync('minisign', ['-S', '-s', cleLocale, '-m', nouveau, '-x', `${nouveau}.sig`], { stdio: 'ignore' });
    await demarrerService('--mise-a-jour', '0.2.0', '--archives', archives);
    fenetre = await ouvrirFenetre('mise-a-jour', copie);
    await fenetre.manage().setTimeouts({ script: 120000 });
  });
  after(async () => {
    await fermerFenetres();
    await arreterService();
  });

  test('vérifier, installer avec la progression, redémarrer sur le nouveau programme', async () => {
    const offre = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      window.__VXG__.miseAJour.verifier().then((v) => fini({ ok: true, v }), (e) => fini({ ok: false, e }));`);
    assert.deepEqual(offre, { ok: true, v: { version: '0.2.0', notes: 'Version 0.2.0 de Vexora Games.', date: '2025-01-01T00:00:00Z' } });

    const installation = await fenetre.executeAsyncScript(`
      const fini = arguments[arguments.length - 1];
      const etapes = [];
      window.__VXG__.miseAJour.installer((recu, total) => etapes.push([recu, total]))
        .then(() => fini({ ok: true, etapes }), (e) => fini({ ok: false, e, etapes }));`);
    assert.equal(installation.ok, true, JSON.stringify(installation).slice(0, 400));
    const taille = fs.statSync(nouveau).size;
    assert.deepEqual(installation.etapes.at(-1), [taille, taille]);
    assert.ok(fs.readFileSync(copie).equals(fs.readFileSync(nouveau)), 'the program file is the new one');
    assert.equal(fs.statSync(copie).mode & 0o777, 0o755);
    // The replaced program waits beside the new one until that one has started.
    assert.deepEqual(fs.readdirSync(dossierProgramme).sort(), ['.vexora-games.precedent', 'vexora-games']);

    const avant = idsFenetres()[0];
    const pid = pidFenetre(avant);
    await fenetre.executeScript('window.__VXG__.processus.redemarrer(); return null;').catch(() => {});
    try {
      await jusqua('fenêtre du nouveau programme', () => { const id = idsFenetres()[0]; return id && id !== avant; }, 30000);
      assert.equal(fs.readlinkSync(`/proc/${pid}/exe`), copie);
      await jusqua('front end du nouveau programme', () => { const g = geometrieFenetre(); return g && frontAffiche(g[2], g[3]); }, 30000);
      await jusqua('ancien programme effacé par le nouveau', () => fs.readdirSync(dossierProgramme).join() === 'vexora-games', 10000);
      capture('apres-mise-a-jour');
    } finally {
      try { process.kill(pid); } catch {}
    }
  });
});
