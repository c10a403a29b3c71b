// One window per session: starting the launcher again while it runs brings its window forward
// instead of a second copy whose relay would find its port taken.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  attendre, fenetreActive, fermerFenetres, finProcessus, geometrieFenetre, idsFenetres, jusqua, lancerSansPilote,
  maniere, mode, pidFenetre, vivant,
} from './outils.mjs';

describe('une seule fenêtre par session', {
  skip: (!maniere.fenetreX && `VXG_MODE=${mode}: the GTK window's single instance on the session bus`) ||
    (!process.env.DBUS_SESSION_BUS_ADDRESS && 'no session bus'),
}, () => {
  let autre;
  after(async () => {
    autre?.kill();
    await fermerFenetres();
  });

  test('un second lancement ramène la fenêtre ouverte au premier plan et se termine aussitôt', async () => {
    await jusqua('fenêtres des autres suites fermées', () => idsFenetres().length === 0, 15000);
    const premier = lancerSansPilote('unique');
    await jusqua('fenêtre du premier lancement', () => geometrieFenetre()?.[0] === 1320, 30000);
    // The X windows of one program (its window and the toolkit's hidden leader), all the first's.
    const fenetres = idsFenetres().sort();
    assert.deepEqual(fenetres.map(pidFenetre), fenetres.map(() => premier.pid));
    const principale = await jusqua('fenêtre du programme active', () => {
      const f = fenetreActive();
      return fenetres.includes(f) && f;
    });
    // Another program's window takes the keyboard, as when the streamer works elsewhere.
    autre = spawn('xmessage', ['-geometry', '+0+0', 'autre programme'], { stdio: 'ignore' });
    const idAutre = execFileSync('xdotool', ['search', '--sync', '--class', 'xmessage'], { encoding: 'utf8' }).trim().split('\n').pop();
    execFileSync('xdotool', ['windowfocus', '--sync', idAutre]);
    assert.notEqual(fenetreActive(), principale);

    const second = lancerSansPilote('unique', 'unique-second');
    assert.equal(await finProcessus(second, 10000), 0);
    await jusqua('fenêtre du premier lancement ramenée', () => fenetreActive() === principale, 5000);
    // A window the second start would have opened has had time to show.
    await attendre(1500);
    assert.deepEqual(idsFenetres().sort(), fenetres);
    assert.ok(vivant(premier.pid), 'the first start still runs');
  });
});
