const SELECTEUR = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

/** What the keyboard can reach inside `racine`, in document order. */
export const focalisables = (racine: HTMLElement): HTMLElement[] => [...racine.querySelectorAll<HTMLElement>(SELECTEUR)];
