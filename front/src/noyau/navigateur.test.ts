import { describe, expect, it, vi } from 'vitest';
import { ouvrirNavigateur } from './navigateur';

describe('open in browser (preview)', () => {
  it.each([
    ['https://discord.com/oauth2', true],
    ['http://example.com', false],
    ['javascript:alert(1)', false],
    ['HTTPS://upper.example', false],
    [' https://leading-blank', false],
    ['file:///etc/passwd', false],
  ])('%s opened: %s', (url, ouvert) => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    ouvrirNavigateur(url);
    expect(open).toHaveBeenCalledTimes(ouvert ? 1 : 0);
    if (ouvert) expect(open.mock.calls[0]![0]).toBe(url);
  });
});
