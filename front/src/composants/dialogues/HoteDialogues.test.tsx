import { fireEvent, render, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { creerDialogues, type Dialogue } from '../../domaine/dialogues';
import { HoteDialogues } from './HoteDialogues';

/** An opener button behind the veil, and a dialog of three controls (the middle one disabled) named by its title. */
function monter(options: Partial<Dialogue> = {}) {
  const dialogues = creerDialogues();
  const dialogue: Dialogue = {
    idTitre: 'titre-essai',
    contenu: (fermer) => (
      <>
        <h2 id="titre-essai">Essai</h2>
        <button type="button" class="premier" onClick={fermer}>
          Fermer
        </button>
        <button type="button" disabled>
          Inactif
        </button>
        <input type="checkbox" class="dernier" />
      </>
    ),
    ...options,
  };
  render(
    <>
      <button type="button" class="ouvreur" onClick={() => dialogues.ouvrir(dialogue)}>
        Ouvrir
      </button>
      <HoteDialogues dialogues={dialogues} />
    </>,
  );
  const ouvreur = document.querySelector<HTMLButtonElement>('.ouvreur')!;
  return { dialogues, ouvreur };
}

async function ouvrir(ouvreur: HTMLButtonElement) {
  ouvreur.focus();
  fireEvent.click(ouvreur);
  await waitFor(() => expect(document.activeElement?.classList.contains('premier')).toBe(true));
}

const actif = () => document.activeElement as HTMLElement;
const tab = (shiftKey = false) => fireEvent.keyDown(window, { key: 'Tab', shiftKey });

describe('dialog host', () => {
  it('a modal dialog named by its title, holding the focus from the start', async () => {
    const { ouvreur } = monter();
    await ouvrir(ouvreur);
    const boite = document.querySelector('[role="dialog"]')!;
    expect(boite.getAttribute('aria-modal')).toBe('true');
    expect(document.getElementById(boite.getAttribute('aria-labelledby')!)?.textContent).toBe('Essai');
    expect(boite.contains(actif())).toBe(true);
    // Between its own controls the browser moves the focus as usual.
    expect(fireEvent.keyDown(window, { key: 'Tab' })).toBe(true);
  });

  it.each([
    ['Tab on the last control', 'dernier', false, 'premier'],
    ['Shift+Tab on the first control', 'premier', true, 'dernier'],
    ['Tab from outside the dialog', 'ouvreur', false, 'premier'],
    ['Shift+Tab from outside the dialog', 'ouvreur', true, 'dernier'],
  ])('%s stays inside the dialog', async (_cas, depart, shift, arrivee) => {
    const { ouvreur } = monter();
    await ouvrir(ouvreur);
    document.querySelector<HTMLElement>(`.${depart}`)!.focus();
    tab(shift);
    expect(actif().classList.contains(arrivee)).toBe(true);
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' })],
    ['its own close button', () => fireEvent.click(document.querySelector('.premier')!)],
  ])('closed by %s, the focus goes back to the opener', async (_cas, fermer) => {
    const { ouvreur, dialogues } = monter();
    await ouvrir(ouvreur);
    fermer();
    await waitFor(() => expect(dialogues.courant.value).toBeNull());
    await waitFor(() => expect(actif()).toBe(ouvreur));
  });
});
