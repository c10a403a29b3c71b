import { useEffect } from 'preact/hooks';
import type { Dialogues } from '../../domaine/dialogues';
import './dialogues.css';

/** The one place dialogs appear: a veil over the window, Escape and the veil close unless the dialog says not now. */
export function HoteDialogues({ dialogues }: { dialogues: Dialogues }) {
  const d = dialogues.courant.value;
  useEffect(() => {
    if (!d) return;
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && (d.fermable?.() ?? true)) dialogues.fermer();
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
      <div class="dialogue" role="dialog" aria-modal="true">
        {d.contenu(dialogues.fermer)}
      </div>
    </div>
  );
}
