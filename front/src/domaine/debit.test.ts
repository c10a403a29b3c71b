import { describe, expect, it } from 'vitest';
import { ajouterEchantillon, debit, secondesRestantes, type Echantillon } from './debit';

const suite = (points: [number, number][]) => points.reduce<Echantillon[]>((e, [t, recu]) => ajouterEchantillon(e, { t, recu }), []);

describe('download speed and time left', () => {
  it.each<[string, [number, number][], number | null]>([
    ['one sample', [[0, 100]], null],
    ['under half a second', [[0, 0], [400, 4000]], null],
    ['steady 10 kB per 100 ms', [[0, 0], [100, 10_000], [200, 20_000], [300, 30_000], [600, 60_000]], 100_000],
    ['measured over the last 3 s only', [[0, 0], [1000, 1_000_000], [5000, 1_100_000], [6000, 1_200_000]], 100_000],
    ['a restart begins a new measure', [[0, 0], [1000, 5_000_000], [1100, 0], [2100, 50_000]], 50_000],
  ])('%s', (_cas, points, attendu) => {
    expect(debit(suite(points))).toBe(attendu);
  });

  it.each<[number, number | null, number | null, number | null]>([
    [0, 100, 10, 10],
    [95, 100, 10, 1],
    [120, 100, 10, 0],
    [0, null, 10, null],
    [0, 0, 10, null],
    [0, 100, null, null],
    [0, 100, 0, null],
  ])('received %d of %s at %s/s leaves %s s', (recu, total, vitesse, attendu) => {
    expect(secondesRestantes(recu, total, vitesse)).toBe(attendu);
  });
});
