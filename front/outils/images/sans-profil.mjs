// Pictures without an embedded colour profile. The browser that draws our pictures tags every JPEG
// and WebP it encodes with its small sRGB profile; the web view then builds a colour transform for
// each picture it decodes (tens of milliseconds of start-up on the library screen), to turn sRGB
// into the sRGB it assumes anyway for a picture without a profile. Taking the profile out changes
// no pixel: the compressed data is copied byte for byte.
// Usage: node outils/images/sans-profil.mjs FILE...   (rewrites the files that carry one)
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const ICC_JPEG = Buffer.from('ICC_PROFILE\0', 'latin1');
const DRAPEAU_ICC_WEBP = 0x20;

function estJpeg(o) {
  return o.length >= 4 && o[0] === 0xff && o[1] === 0xd8;
}

function estWebp(o) {
  return o.length >= 12 && o.toString('latin1', 0, 4) === 'RIFF' && o.toString('latin1', 8, 12) === 'WEBP';
}

// The segments before the image data: [start, end, marker]; the image data itself is left alone.
function segmentsJpeg(o) {
  const segments = [];
  let i = 2;
  while (i < o.length) {
    if (o[i] !== 0xff) throw new Error(`JPEG illisible : octet ${i}`);
    const marqueur = o[i + 1];
    if (marqueur === 0xff) {
      i += 1; // fill byte
      continue;
    }
    if (marqueur === 0x01 || (marqueur >= 0xd0 && marqueur <= 0xd7)) {
      i += 2;
      continue;
    }
    if (i + 4 > o.length) throw new Error('JPEG tronqué');
    const fin = i + 2 + o.readUInt16BE(i + 2);
    if (fin > o.length) throw new Error('JPEG tronqué');
    segments.push([i, fin, marqueur]);
    if (marqueur === 0xda) return segments; // start of scan: what follows is image data
    i = fin;
  }
  throw new Error('JPEG sans données d’image');
}

function estProfilJpeg(o, [debut, , marqueur]) {
  return marqueur === 0xe2 && o.subarray(debut + 4, debut + 4 + ICC_JPEG.length).equals(ICC_JPEG);
}

// RIFF chunks after the WebP header: [start, end, name].
function morceauxWebp(o) {
  const morceaux = [];
  let i = 12;
  if (o.readUInt32LE(4) + 8 !== o.length) throw new Error('WebP tronqué');
  while (i < o.length) {
    if (i + 8 > o.length) throw new Error('WebP tronqué');
    const taille = o.readUInt32LE(i + 4);
    const fin = i + 8 + taille + (taille % 2);
    if (fin > o.length) throw new Error('WebP tronqué');
    morceaux.push([i, fin, o.toString('latin1', i, i + 4)]);
    i = fin;
  }
  return morceaux;
}

/** Whether the picture carries an embedded colour profile. */
export function aProfilCouleur(octets) {
  if (estJpeg(octets)) return segmentsJpeg(octets).some((s) => estProfilJpeg(octets, s));
  if (estWebp(octets)) return morceauxWebp(octets).some(([, , nom]) => nom === 'ICCP');
  throw new Error('ni JPEG ni WebP');
}

/** The same picture without its colour profile; the input is not changed. */
export function sansProfilCouleur(octets) {
  if (estJpeg(octets)) {
    const segments = segmentsJpeg(octets);
    const gardes = [octets.subarray(0, 2)];
    for (const s of segments) if (!estProfilJpeg(octets, s)) gardes.push(octets.subarray(s[0], s[1]));
    gardes.push(octets.subarray(segments.at(-1)[1]));
    return Buffer.concat(gardes);
  }
  if (estWebp(octets)) {
    const gardes = morceauxWebp(octets)
      .filter(([, , nom]) => nom !== 'ICCP')
      .map(([debut, fin, nom]) => {
        const m = Buffer.from(octets.subarray(debut, fin));
        if (nom === 'VP8X') m[8] &= ~DRAPEAU_ICC_WEBP;
        return m;
      });
    const corps = Buffer.concat(gardes);
    const entete = Buffer.from(octets.subarray(0, 12));
    entete.writeUInt32LE(corps.length + 4, 4);
    return Buffer.concat([entete, corps]);
  }
  throw new Error('ni JPEG ni WebP');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  for (const fichier of process.argv.slice(2)) {
    const octets = readFileSync(fichier);
    if (!aProfilCouleur(octets)) continue;
    writeFileSync(fichier, sansProfilCouleur(octets));
    console.log(`${fichier} : profil retiré`);
  }
}
