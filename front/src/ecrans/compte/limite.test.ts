import { describe, expect, it, vi } from 'vitest';
import { creerLimite, ecrireLimite, lireLimite } from './limite';

describe('download limit value', () => {
  it.each([
    ['2', 2],
    ['2,5', 2.5],
    [' 0.75 ', 0.75],
    ['0.1', 0.1],
    ['1000', 1000],
    ['0.09', null],
    ['0', null],
    ['1000.5', null],
    ['-1', null],
    ['1e3', null],
    ['2,5,1', null],
    ['2 Mo', null],
    ['', null],
  ])('%j reads as %j', (texte, attendu) => {
    expect(lireLimite(texte)).toBe(attendu);
  });

  it('is written with the language separator and without grouping', () => {
    expect(ecrireLimite(2.5, 'fr')).toBe('2,5');
    expect(ecrireLimite(2.5, 'en')).toBe('2.5');
    expect(ecrireLimite(1000, 'de')).toBe('1000');
  });
});

/** A back end that keeps the setting as the real one does, or refuses every change with `refus`. */
function backEnd(refus = '') {
  let garde = { active: false, mo_s: 2 };
  return vi.fn(async (nom: string, args: Record<string, unknown>) => {
    if (nom === 'limite_telechargement') return { ...garde };
    if (nom === 'regler_limite_telechargement') {
      if (refus) throw refus;
      garde = { active: args.active as boolean, mo_s: args.mo_s as number };
      return { ...garde };
    }
    return null;
  });
}

describe('download limit store', () => {
  it('reads what is saved, then saves the switch with the typed value', async () => {
    const appeler = backEnd();
    const l = creerLimite({ appeler: appeler as never });
    await l.charger('fr');
    expect(l.enregistree.value).toEqual({ active: false, mo_s: 2 });
    expect(l.saisie.value).toBe('2');
    l.saisie.value = '1,5';
    await l.basculer(true, 'fr');
    expect(appeler).toHaveBeenLastCalledWith('regler_limite_telechargement', { active: true, mo_s: 1.5 });
    expect(l.enregistree.value).toEqual({ active: true, mo_s: 1.5 });
    l.saisie.value = '4';
    await l.valider('fr');
    expect(appeler).toHaveBeenLastCalledWith('regler_limite_telechargement', { active: true, mo_s: 4 });
    expect(l.erreur.value).toBeNull();
  });

  it('a value out of bounds is refused before the back end and changes nothing', async () => {
    const appeler = backEnd();
    const l = creerLimite({ appeler: appeler as never });
    await l.charger('fr');
    l.saisie.value = '5000';
    await l.basculer(true, 'fr');
    expect(l.erreur.value?.cle).toBe('c.limite.invalide');
    expect(appeler).not.toHaveBeenCalledWith('regler_limite_telechargement', expect.anything());
    expect(l.enregistree.value).toEqual({ active: false, mo_s: 2 });
  });

  it('a refusal by the back end keeps what was saved and says why', async () => {
    const l = creerLimite({ appeler: backEnd('Écriture impossible : disque plein') as never });
    await l.charger('fr');
    await l.basculer(true, 'fr');
    expect(l.erreur.value).toEqual({ cle: 'c.limite.echec', detail: 'Écriture impossible : disque plein' });
    expect(l.enregistree.value).toEqual({ active: false, mo_s: 2 });
    expect(l.envoi.value).toBe(false);
  });
});
