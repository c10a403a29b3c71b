import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { aProfilCouleur, sansProfilCouleur } from './sans-profil.mjs';

const publics = join(__dirname, '..', '..', 'public');
const images = ['jeux', 'cadeaux'].flatMap((d) =>
  readdirSync(join(publics, d))
    .filter((f) => /\.(jpg|webp)$/.test(f))
    .map((f) => join(publics, d, f)),
);
const premier = (ext) => readFileSync(images.find((f) => f.endsWith(ext)));

// A JPEG with an ICC segment put back right after its start marker.
function jpegAvecProfil(jpeg) {
  const profil = Buffer.concat([Buffer.from('ICC_PROFILE\0\x01\x01', 'latin1'), Buffer.alloc(40, 7)]);
  const longueur = Buffer.alloc(2);
  longueur.writeUInt16BE(profil.length + 2);
  return Buffer.concat([jpeg.subarray(0, 2), Buffer.from([0xff, 0xe2]), longueur, profil, jpeg.subarray(2)]);
}

// An extended WebP with an ICCP chunk after its VP8X chunk and the profile flag set.
function webpAvecProfil(webp) {
  expect(webp.toString('latin1', 12, 16)).toBe('VP8X');
  const vp8x = Buffer.from(webp.subarray(12, 30));
  vp8x[8] |= 0x20;
  const iccp = Buffer.concat([Buffer.from('ICCP', 'latin1'), Buffer.from([5, 0, 0, 0]), Buffer.alloc(6, 9)]);
  const corps = Buffer.concat([vp8x, iccp, webp.subarray(30)]);
  const entete = Buffer.from(webp.subarray(0, 12));
  entete.writeUInt32LE(corps.length + 4, 4);
  return Buffer.concat([entete, corps]);
}

describe('pictures without colour profile', () => {
  it('no shipped picture carries one (node outils/images/sans-profil.mjs public/*/*)', () => {
    expect(images.length).toBeGreaterThan(60);
    expect(images.filter((f) => aProfilCouleur(readFileSync(f)))).toEqual([]);
  });

  it.each([
    ['JPEG', '.jpg', jpegAvecProfil],
    ['WebP', '.webp', webpAvecProfil],
  ])('takes a %s profile out and leaves every other byte as it was', (_, ext, avecProfil) => {
    const original = premier(ext);
    const profile = avecProfil(original);
    expect(aProfilCouleur(profile)).toBe(true);
    const sans = sansProfilCouleur(profile);
    expect(aProfilCouleur(sans)).toBe(false);
    expect(sans.equals(original)).toBe(true);
  });

  it.each([
    ['a truncated JPEG', () => premier('.jpg').subarray(0, 300), /JPEG tronqué|JPEG illisible/],
    ['a WebP whose size lies', () => premier('.webp').subarray(0, 200), /WebP tronqué/],
    ['a PNG', () => Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), /ni JPEG ni WebP/],
  ])('refuses %s rather than write a broken picture', (_, octets, erreur) => {
    expect(() => sansProfilCouleur(octets())).toThrow(erreur);
  });
});
