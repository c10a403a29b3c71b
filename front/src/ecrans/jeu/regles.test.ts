import { describe, expect, it } from 'vitest';
import { controlePrincipal, pourcentage, statut, versionAInstaller, type SituationEcran } from './regles';

const base: SituationEcran = { possession: 'achat', installee: undefined, derniere: undefined, occupation: undefined, progres: undefined };

describe('game screen rules', () => {
  it.each<[string, Partial<SituationEcran>, ReturnType<typeof controlePrincipal>, ReturnType<typeof statut>]>([
    ['1.0.2 installed, 1.0.3 offered', { installee: '1.0.2', derniere: '1.0.3' }, { genre: 'installer', miseAJour: true }, { genre: 'disponible', version: '1.0.3' }],
    ['installed, catalogue version unknown', { installee: '1.0.2' }, { genre: 'lancer', enCours: false }, { genre: 'installe', version: '1.0.2' }],
    ['installed and up to date', { installee: '2.0.0', derniere: '2.0.0' }, { genre: 'lancer', enCours: false }, { genre: 'installe', version: '2.0.0' }],
    ['versions compared as text', { installee: '1.0', derniere: '1.0.0' }, { genre: 'installer', miseAJour: true }, { genre: 'disponible', version: '1.0.0' }],
    ['owned, not installed', { derniere: '1.0.3' }, { genre: 'installer', miseAJour: false }, { genre: 'pas_installe' }],
    ['launching', { installee: '1.0.2', occupation: 'lance' }, { genre: 'lancer', enCours: true }, { genre: 'installe', version: '1.0.2' }],
    ['not owned but installed', { possession: null, installee: '1.0.2' }, { genre: 'acheter' }, { genre: 'a_acheter' }],
    ['Premium counts as owned', { possession: 'premium' }, { genre: 'installer', miseAJour: false }, { genre: 'pas_installe' }],
  ])('%s', (_cas, s, controle, texte) => {
    expect(controlePrincipal({ ...base, ...s })).toEqual(controle);
    expect(statut({ ...base, ...s })).toEqual(texte);
  });

  it.each([
    [undefined, 0],
    [{ recu: 5, total: null }, 0],
    [{ recu: 5, total: 0 }, 0],
    [{ recu: 1, total: 3 }, 33],
    [{ recu: 2, total: 3 }, 67],
    [{ recu: 12, total: 10 }, 100],
  ])('progress %j reads %i %%', (p, pc) => {
    expect(pourcentage(p)).toBe(pc);
  });

  it('an install shows the bar, then the signature check once the bar is full, even past the total', () => {
    const installe = (recu: number, total: number | null) => controlePrincipal({ ...base, occupation: 'installe', progres: { recu, total } });
    expect(installe(0, null)).toEqual({ genre: 'progression', pc: 0, verification: false });
    expect(installe(50, 100)).toEqual({ genre: 'progression', pc: 50, verification: false });
    expect(installe(101, 100)).toEqual({ genre: 'progression', pc: 100, verification: true });
  });

  it('sends 1.0.0 when the catalogue does not know the version', () => {
    expect(versionAInstaller(undefined)).toBe('1.0.0');
    expect(versionAInstaller('1.4.0')).toBe('1.4.0');
  });
});
