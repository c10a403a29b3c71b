import { signal } from '@preact/signals';
import type { ComponentChildren } from 'preact';

/** One dialog at a time, shown by the frame's dialog host above every screen. */
export interface Dialogue {
  /** Id of the element, inside the content, that names the dialog for assistive technology. */
  idTitre: string;
  /** Rendered inside the host's veil; it receives the close operation. */
  contenu: (fermer: () => void) => ComponentChildren;
  /** False while the dialog must not be dismissed by Escape or a click on the veil. */
  fermable?: () => boolean;
  surFermeture?: () => void;
}

export function creerDialogues() {
  const courant = signal<Dialogue | null>(null);
  function fermer(): void {
    const d = courant.value;
    courant.value = null;
    d?.surFermeture?.();
  }
  return {
    courant,
    ouvrir: (d: Dialogue) => {
      courant.value = d;
    },
    fermer,
  };
}

export type Dialogues = ReturnType<typeof creerDialogues>;
