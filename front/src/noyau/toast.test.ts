import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { afficherToast, messageToast } from './toast';

describe('toast', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    afficherToast('');
  });
  afterEach(() => vi.useRealTimers());

  it('shows a message for 3,200 ms', () => {
    afficherToast('Copié !');
    vi.advanceTimersByTime(3199);
    expect(messageToast.value).toBe('Copié !');
    vi.advanceTimersByTime(1);
    expect(messageToast.value).toBe('');
  });

  it('a second message 1 s later replaces the first and stays 3,200 ms from its own start', () => {
    afficherToast('un');
    vi.advanceTimersByTime(1000);
    afficherToast('deux');
    expect(messageToast.value).toBe('deux');
    vi.advanceTimersByTime(2500);
    expect(messageToast.value).toBe('deux');
    vi.advanceTimersByTime(700);
    expect(messageToast.value).toBe('');
  });

  it('an empty message clears at once', () => {
    afficherToast('un');
    afficherToast('');
    expect(messageToast.value).toBe('');
  });
});
