import { beforeEach, describe, expect, it, vi } from 'vitest';

// A fresh copy of the module, as the window starts it (the test set-up loads every language into its own copy).
async function demarrer(stockee = '') {
  vi.resetModules();
  localStorage.clear();
  if (stockee) localStorage.setItem('vxg_langue', stockee);
  return import('./i18n');
}

describe('dictionaries loaded on demand', () => {
  beforeEach(() => localStorage.clear());

  it('start with French and English only, the stored language once asked for', async () => {
    const i18n = await demarrer('de');
    expect(Object.keys(i18n.DICTIONNAIRES_APP).sort()).toEqual(['en', 'fr']);
    expect(Object.keys(i18n.DICTIONNAIRES_JEU).sort()).toEqual(['en', 'fr']);
    expect(i18n.langue.value).toBe('de');
    // Before its texts arrive a lookup falls back to English.
    expect(i18n.t('nav.jeux')).toBe('My games');
    await i18n.chargerLangue('de');
    expect(i18n.t('nav.jeux')).toBe('Meine Spiele');
    expect(Object.keys(i18n.DICTIONNAIRES_APP).sort()).toEqual(['de', 'en', 'fr']);
    expect(Object.keys(i18n.DICTIONNAIRES_JEU).sort()).toEqual(['de', 'en', 'fr']);
  });

  it('switch to a chosen language only once its texts are there, and remember it', async () => {
    const i18n = await demarrer();
    i18n.langue.value = 'fr';
    const fini = i18n.changerLangue('ja');
    expect(i18n.langue.value).toBe('fr');
    await fini;
    expect(i18n.langue.value).toBe('ja');
    expect(i18n.t('nav.jeux')).toBe(i18n.DICTIONNAIRES_APP.ja!['nav.jeux']);
    expect(i18n.t('nav.jeux')).not.toBe('My games');
    expect(localStorage.getItem('vxg_langue')).toBe('ja');
  });

  it('switch at once to a language already there, and keep the last of several quick choices', async () => {
    const i18n = await demarrer();
    void i18n.changerLangue('en');
    expect(i18n.langue.value).toBe('en');
    const lent = i18n.changerLangue('ko');
    const rapide = i18n.changerLangue('fr');
    expect(i18n.langue.value).toBe('fr');
    await Promise.all([lent, rapide]);
    expect(i18n.langue.value).toBe('fr');
    expect(localStorage.getItem('vxg_langue')).toBe('fr');
    await i18n.changerLangue('nope');
    expect(i18n.langue.value).toBe('fr');
  });
});
