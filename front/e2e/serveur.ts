import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import type { TestProject } from 'vitest/node';

// A tiny static server over dist/: what the desktop shell serves from its asset table, as plain HTTP.
const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
};

let serveur: Server | undefined;

export async function setup(projet: TestProject) {
  const racine = resolve(process.env.VXG_DIST ?? 'dist-apercu');
  if (!existsSync(join(racine, 'index.html'))) throw new Error(`${racine}/index.html missing: run npm run build:apercu first`);
  serveur = createServer((req, res) => {
    const chemin = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    let fichier = normalize(join(racine, chemin));
    if (!fichier.startsWith(racine) || !existsSync(fichier) || statSync(fichier).isDirectory()) fichier = join(racine, 'index.html');
    res.setHeader('Content-Type', TYPES[extname(fichier)] ?? 'application/octet-stream');
    createReadStream(fichier).pipe(res);
  });
  await new Promise<void>((ok) => serveur!.listen(0, '127.0.0.1', ok));
  const adresse = serveur.address();
  if (!adresse || typeof adresse === 'string') throw new Error('no port');
  projet.provide('origine', `http://127.0.0.1:${adresse.port}`);
}

export async function teardown() {
  await new Promise((ok) => serveur?.close(ok));
}

declare module 'vitest' {
  export interface ProvidedContext {
    origine: string;
  }
}
