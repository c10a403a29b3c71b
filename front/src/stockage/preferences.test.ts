import { afterEach, describe, expect, it, vi } from 'vitest';
import { ecrirePreference, lirePreference } from './preferences';

describe('preferences', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    localStorage.clear();
  });

  it('writes and reads back', () => {
    ecrirePreference('vxg_outil', 'tikfinity');
    expect(lirePreference('vxg_outil')).toBe('tikfinity');
  });

  it('an absent key reads as empty', () => {
    expect(lirePreference('vxg_tiktok')).toBe('');
  });

  it('a failing storage reads as empty and ignores writes', () => {
    const echec = () => {
      throw new Error('SecurityError');
    };
    vi.stubGlobal('localStorage', { getItem: echec, setItem: echec });
    expect(() => ecrirePreference('vxg_langue', 'de')).not.toThrow();
    expect(lirePreference('vxg_langue')).toBe('');
  });

  it('a missing storage reads as empty', () => {
    vi.stubGlobal('localStorage', undefined);
    expect(() => ecrirePreference('vxg_langue', 'de')).not.toThrow();
    expect(lirePreference('vxg_langue')).toBe('');
  });
});
