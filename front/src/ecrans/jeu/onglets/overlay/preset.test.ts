import { describe, expect, it } from 'vitest';
import { DICTIONNAIRES_JEU } from '../../../../textes/i18n';
import { textePreset, tuilesPreset } from './preset';

const fr = { app: (c: string) => c, jeu: (c: string, v?: Record<string, string | number>) => (DICTIONNAIRES_JEU.fr![c] ?? c).replace('{n}', String(v?.n ?? '{n}')) };

describe('overlay preset', () => {
  it('kestrad: one tile per action with a gift, in table order, the free triggers left out', () => {
    const tuiles = tuilesPreset('vexora-kestrad', fr);
    expect(tuiles).toHaveLength(29);
    expect(tuiles[0]).toMatchObject({ cadeau: { id: 5655, nom: 'Rose', pieces: 1, img: '/cadeaux/5655.webp' }, action: 'Bombes rouges · ×5' });
    // The blackout shows its first gift; the necklace keeps kestrad's own spelling.
    expect(tuiles.find((t) => t.cle === 'versus/blackout')?.cadeau.id).toBe(10825);
    expect(tuiles.find((t) => t.cle === 'attaque/inverse')?.cadeau.nom).toBe("Collier d'amitié");
    expect(tuiles.at(-1)).toMatchObject({ cadeau: { id: 6089 }, action: 'Reset win' });
    expect(tuiles.some((t) => t.cle.startsWith('bonus/') || t.cle.startsWith('roue/'))).toBe(false);
  });

  it('zandor: actions without a gift have no tile', () => {
    const cles = tuilesPreset('zandor', fr).map((t) => t.cle);
    expect(cles).toHaveLength(13);
    expect(cles.filter((c) => c.startsWith('libre/') || c.startsWith('bonus/'))).toEqual([]);
  });

  it('an unknown game has an empty preset', () => {
    expect(tuilesPreset('inconnu', fr)).toEqual([]);
    expect(textePreset('X', [])).toBe('X — preset Default');
  });

  it('the copied text: the game, then gift (price) → action per line', () => {
    const texte = textePreset('VEXORA KESTRAD', tuilesPreset('vexora-kestrad', fr));
    const lignes = texte.split('\n');
    expect(lignes[0]).toBe('VEXORA KESTRAD — preset Default');
    expect(lignes[1]).toBe('Rose (1) → Bombes rouges · ×5');
    expect(lignes).toContain("Observation d'étoiles (2200) → Blackout · 8 s");
    expect(lignes).toContain('Pistolet à argent (500) → +1 WIN');
    expect(lignes.at(-1)).toBe('Voiture de sport (7000) → Reset win');
    expect(lignes).toHaveLength(30);
  });
});
