import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { copieReduite, largeursImage, LARGEURS_REDUITES } from './images';
import { PRESENTATIONS } from './presentation';

const publics = join(__dirname, '..', '..', 'public');

describe('game pictures', () => {
  it('every picture of every game has its reduced copies (npm run images)', () => {
    const manquantes = PRESENTATIONS.flatMap((j) => j.images)
      .flatMap((src) => [src, ...LARGEURS_REDUITES.map((l) => copieReduite(src, l))])
      .filter((src) => !existsSync(join(publics, src)));
    expect(manquantes).toEqual([]);
  });

  it('offers the copies and the original by width, the extension kept', () => {
    expect(largeursImage('/jeux/bromli-2.webp')).toBe('/jeux/bromli-2-320.webp 320w, /jeux/bromli-2-640.webp 640w, /jeux/bromli-2.webp 1280w');
  });
});
