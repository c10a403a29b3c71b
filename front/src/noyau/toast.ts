import { signal } from '@preact/signals';

export const DUREE_TOAST_MS = 3200;
export const messageToast = signal('');
let minuterie: ReturnType<typeof setTimeout> | undefined;

/** One message at a time: a new one replaces the old and restarts the clock; '' clears. */
export function afficherToast(message: string): void {
  if (minuterie !== undefined) clearTimeout(minuterie);
  minuterie = undefined;
  messageToast.value = message;
  if (message === '') return;
  minuterie = setTimeout(() => {
    minuterie = undefined;
    messageToast.value = '';
  }, DUREE_TOAST_MS);
}
