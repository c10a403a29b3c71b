import { useEffect, useRef } from 'preact/hooks';
import type { Dialogues } from '../../domaine/dialogues';
import { focalisables } from './focalisables';
import './dialogues.css';

/**
 * The one place dialogs appear: a veil over the window, Escape and the veil close unless the dialog
 * says not now. The keyboard stays inside the dialog while it is open, and goes back where it was after.
 */
export function HoteDialogues({ dialogues }: { dialogues: Dialogues }) {
  const d = dialogues.courant.value;
  const boite = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!d) return;
    const ouvreur = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const dedans = boite.current;
    if (dedans && !dedans.contains(document.activeElement)) (focalisables(dedans)[0] ?? dedans).focus();
    return () => {
      // The opener may have gone with its screen (a paid game has no buy button any more).
      if (ouvreur?.isConnected && !boite.current?.contains(document.activeElement)) ouvreur.focus();
    };
  }, [d]);

  useEffect(() => {
    if (!d) return;
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && (d.fermable?.() ?? true)) dialogues.fermer();
      else if (e.key === 'Tab' && boite.current) garderLeFocus(e, boite.current);
    };
    window.addEventListener('keydown', touche);
    return () => window.removeEventListener('keydown', touche);
  }, [d, dialogues]);

  if (!d) return null;
  return (
    <div
      class="voile"
      onClick={(e) => {
        if (e.target === e.currentTarget && (d.fermable?.() ?? true)) dialogues.fermer();
      }}
    >
      <div class="dialogue" role="dialog" aria-modal="true" aria-labelledby={d.idTitre} tabIndex={-1} ref={boite}>
        {d.contenu(dialogues.fermer)}
      </div>
    </div>
  );
}

/** Tab past the last control comes back to the first, Shift+Tab before the first to the last; nothing behind the veil. */
function garderLeFocus(e: KeyboardEvent, boite: HTMLElement): void {
  const liste = focalisables(boite);
  const premier = liste[0];
  const dernier = liste.at(-1);
  const ici = document.activeElement;
  // Outside or on the box itself (a control that was there got disabled or removed): the browser would leave.
  const perdu = ici === boite || !boite.contains(ici);
  if (!premier || !dernier) {
    e.preventDefault();
    boite.focus();
  } else if (e.shiftKey && (perdu || ici === premier)) {
    e.preventDefault();
    dernier.focus();
  } else if (!e.shiftKey && (perdu || ici === dernier)) {
    e.preventDefault();
    premier.focus();
  }
}
