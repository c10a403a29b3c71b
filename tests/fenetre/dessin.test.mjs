// The window as a streamer starts it: no WebDriver, so the page is drawn the way it ships (by the
// CPU, without the engine's compositor), which the driven windows of the other files do not do.
import { after, describe, test } from 'node:test';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  binaire, capture, captures, fermerFenetres, frontAffiche, geometrieFenetre, jusqua, maniere, mode, tmp, vivant,
} from './outils.mjs';

describe('la fenêtre lancée sans pilote', { skip: !maniere.fenetreX && `VXG_MODE=${mode}: the GTK window's own drawing, seen on the X screen` }, () => {
  after(async () => {
    await fermerFenetres();
  });

  test('dessine le front end dans la fenêtre, et se ferme sur demande', async () => {
    const maison = path.join(tmp, 'sans-pilote');
    fs.mkdirSync(maison, { recursive: true });
    const journal = fs.openSync(path.join(captures, 'sans-pilote.log'), 'w');
    const programme = spawn(binaire, [], {
      env: { ...process.env, HOME: maison, XDG_DATA_HOME: path.join(maison, 'donnees') },
      stdio: ['ignore', journal, journal],
    });
    // The X window exists a moment before it takes its size; centred on the 1600 × 1000 screen.
    await jusqua('fenêtre ouverte en 1320 × 840', () => {
      const g = geometrieFenetre();
      return g && g[0] === 1320 && g[1] === 840;
    }, 30000);
    await jusqua('front end peint', () => frontAffiche(140, 80), 30000);
    capture('sans-pilote');
    programme.kill('SIGTERM');
    await jusqua('fin du programme', () => !vivant(programme.pid), 15000);
  });
});
