import { afterEach, describe, expect, it, vi } from 'vitest';
import { copierEtConfirmer, copierTexte } from './presse-papiers';
import { afficherToast, messageToast } from './toast';

describe('copy text', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('uses the clipboard interface when it works', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    expect(await copierTexte('abc')).toBe(true);
    expect(writeText).toHaveBeenCalledWith('abc');
  });

  it('falls back to a hidden text area and the copy command, then removes it', async () => {
    vi.stubGlobal('navigator', { clipboard: { writeText: vi.fn().mockRejectedValue(new Error('denied')) } });
    let copie = '';
    document.execCommand = vi.fn(() => {
      copie = (document.activeElement as HTMLTextAreaElement | null)?.value ?? document.querySelector('textarea')!.value;
      return true;
    });
    expect(await copierTexte('lien')).toBe(true);
    expect(copie).toBe('lien');
    expect(document.querySelector('textarea')).toBeNull();
  });

  it('reports false when the copy command fails too', async () => {
    vi.stubGlobal('navigator', {});
    document.execCommand = vi.fn(() => false);
    expect(await copierTexte('x')).toBe(false);
    expect(document.querySelector('textarea')).toBeNull();
  });

  it('reports false when the copy command throws', async () => {
    vi.stubGlobal('navigator', {});
    document.execCommand = vi.fn(() => {
      throw new Error('nope');
    });
    expect(await copierTexte('x')).toBe(false);
  });
});

describe('copy and confirm', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    afficherToast('');
  });

  it.each([
    ['copied: the confirmation shows', true, 'Copié', true],
    ['refused: nothing shows, not even the earlier message', false, '', false],
  ])('%s', async (_nom, marche, toast, rendu) => {
    vi.stubGlobal('navigator', {});
    document.execCommand = vi.fn(() => marche);
    afficherToast('ancien message');
    expect(await copierEtConfirmer('lien', 'Copié')).toBe(rendu);
    expect(messageToast.value).toBe(toast);
  });
});
