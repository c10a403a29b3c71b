// The overlay tab in the real window: the stand-in service's overlay page inside the tab's frame,
// and the page's security policy letting that origin through and no other.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import {
  arreterService, attendre, capture, catalogue, configuration, demarrerService, jusqua, lireOuvertures, ouvrirFenetre, pilotes, tmp,
  fermerFenetres,
} from './outils.mjs';

const service = configuration.origine_service;
// The local deployment's service has a certificate that the deployment's own authority signed; the
// launcher allows exactly that certificate for the service's host in its web view, as the window of
// a person running `make run` must.
describe("l'overlay d'un jeu dans la fenêtre", { skip: !process.env.VXG_SERVICE_DEMO && 'no stand-in service' }, () => {
  let fenetre;
  const css = (selecteur) => fenetre.executeScript('return document.querySelector(arguments[0]) !== null', selecteur);
  const cliquer = (selecteur) => fenetre.executeScript('document.querySelector(arguments[0]).click(); return null', selecteur);

  before(async () => {
    await demarrerService('--premium');
    fenetre = await ouvrirFenetre('overlay');
  });
  after(async () => {
    await fermerFenetres();
    await arreterService();
  });

  test("l'onglet montre la page d'overlay du service dans son cadre, et la politique ne laisse passer que cette origine", async () => {
    await jusqua('écran de connexion', () => css('.connexion__discord'));
    const avant = lireOuvertures().length;
    await cliquer('.connexion__discord');
    const page = await jusqua('page de connexion ouverte', () =>
      lireOuvertures().slice(avant).find((l) => l.startsWith(`${service}/connexion/`)));
    execFileSync('curl', ['-sSf', '--cacert', path.join(process.env.VXG_DEPLOIEMENT_LOCAL, 'ca.pem'),
      '-d', 'decision=autoriser', '-d', 'compte=2', page], { stdio: 'ignore' });
    await jusqua('bibliothèque avec Premium', () => css('.carte-jeu[data-slug="vexora-kestrad"] .badge--or'), 30000);

    // Every refusal of the page's policy is recorded from here on.
    await fenetre.executeScript(`window.__refus = [];
      document.addEventListener('securitypolicyviolation', (e) =>
        window.__refus.push({ directive: e.effectiveDirective, adresse: e.blockedURI }));
      return null`);
    await cliquer('.carte-jeu[data-slug="vexora-kestrad"]');
    await jusqua('écran du jeu', () => css('.ecran-jeu[data-slug="vexora-kestrad"] .onglet-jeu'));
    await fenetre.executeScript('document.querySelectorAll(".onglet-jeu")[3].click(); return null');

    // The link the service made for this account, and the same address in the frame.
    const base = `${service}/launcher/kestrad/overlay/`;
    const lien = await jusqua('lien d’overlay', () => fenetre.executeScript(
      'const l = document.querySelector(".onglet-overlay__lien"); return l ? l.textContent : null'));
    assert.match(lien, new RegExp(`^${base.replace(/[.?/]/g, '\\$&')}\\?id=[0-9a-f]{12,}$`));
    const cadre = await fenetre.findElement(By.css('iframe[title="overlay"]'));
    assert.equal(await cadre.getAttribute('src'), lien);
    assert.equal(await cadre.getAttribute('sandbox'), 'allow-scripts allow-same-origin');

    // Inside the frame: the stand-in's page itself, laid out at broadcast size.
    await fenetre.switchTo().frame(cadre);
    try {
      const dedans = await jusqua('page d’overlay chargée', () => fenetre.executeScript(
        `return document.querySelector('.case') ? { adresse: location.href, titre: document.title,
          cases: document.querySelectorAll('.case').length, largeur: document.documentElement.clientWidth } : null`));
      assert.equal(dedans.adresse, lien);
      assert.match(dedans.titre, /^Overlay /);
      // One tile per route that carries a viewer, as the stand-in draws it.
      const jeu = catalogue.jeux.find((j) => j.slug === 'vexora-kestrad');
      assert.equal(dedans.cases, jeu.routes.filter((r) => !(jeu.sans_pseudo ?? []).includes(r)).length);
      assert.equal(dedans.largeur, 1080);
    } finally {
      await fenetre.switchTo().defaultContent();
    }
    const boite = await fenetre.executeScript(
      'const r = document.querySelector(".onglet-overlay__apercu").getBoundingClientRect(); return [r.width, r.height]');
    assert.deepEqual(boite.map(Math.round), [300, 533]);
    // The screen shows what the web view last painted: give it a moment after the frame's load.
    await attendre(1500);
    capture('overlay-fenetre');

    // Another origin (same server, other host name; then plain http) is refused by frame-src.
    const autres = ['https://localhost:8443/launcher/kestrad/overlay/', 'http://127.0.0.1:8443/launcher/kestrad/overlay/'];
    await fenetre.executeScript(`for (const src of arguments[0]) {
        const f = document.createElement('iframe'); f.src = src; f.className = 'essai-refus'; document.body.appendChild(f);
      } return null`, autres);
    const refus = await jusqua('refus des autres origines', async () => {
      const r = await fenetre.executeScript('return window.__refus');
      return r.filter((v) => v.directive === 'frame-src').length >= autres.length && r;
    });
    await fenetre.executeScript('document.querySelectorAll(".essai-refus").forEach((f) => f.remove()); return null');
    for (const a of autres) assert.ok(refus.some((v) => v.directive === 'frame-src' && v.adresse.startsWith(new URL(a).origin)), `${a} refused`);
    assert.deepEqual(refus.filter((v) => v.adresse.startsWith(service)), [], 'the service origin is never refused');
  });
});
