import { cleanup, render, screen, waitFor } from '@testing-library/preact';
import { render as rendreBrut } from 'preact';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { creerSimulateur } from '../apercu/simulateur';
import { langue } from '../textes/i18n';
import { Application } from './Application';
import { creerEtatCadre } from './etat';

function monter(query: string, surcharge: (nom: string) => unknown = () => undefined) {
  const simulateur = creerSimulateur(query);
  const appeler = vi.fn(async (nom: string, args?: Record<string, unknown>) => {
    const r = surcharge(nom);
    return r !== undefined ? r : simulateur.appeler(nom, args ?? {});
  });
  const etat = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: false, query });
  render(<Application etat={etat} />);
  return { etat, appeler };
}

describe('frame', () => {
  beforeEach(() => {
    langue.value = 'fr';
  });

  it('the start questions leave as the first render is committed, not a frame later', () => {
    // Preact's own render, without the test library's act(): only what runs before the browser could
    // paint has happened when it returns.
    const appeler = vi.fn((_nom: string) => new Promise<never>(() => {}));
    const etat = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: false, query: '' });
    const racine = document.createElement('div');
    rendreBrut(<Application etat={etat} />, racine);
    const noms = appeler.mock.calls.map(([nom]) => nom);
    rendreBrut(null, racine);
    expect(noms).toEqual(expect.arrayContaining(['session_ouverte', 'catalogue', 'relais_etat', 'jeux_installes']));
  });

  it('without a session: the sign-in screen, no profile taken, no navigation or chip', async () => {
    // The profile question leaves with the session's at start (the program answers it with a 401
    // when no session is stored); whatever comes back is not taken.
    const { etat } = monter('?p=connexion');
    await screen.findByText('Se connecter avec Discord');
    await new Promise((fin) => setTimeout(fin, 0));
    expect(etat.session.profil.value).toBeNull();
    expect(document.querySelector('.barre-titre__nav')).toBeNull();
    expect(document.querySelector('.puce-utilisateur')).toBeNull();
  });

  it('with a session: the library, then the chip once the profile is in', async () => {
    monter('');
    await screen.findByText('Achète un jeu une fois, garde-le à vie. Ses actions se branchent sur ton outil de live par des liens webhook.');
    await waitFor(() => expect(document.querySelector('.puce-utilisateur')!.textContent).toContain('Lina'));
  });

  it('a profile answered with 401 after start-up brings the sign-in screen back', async () => {
    let expire = false;
    const { etat } = monter('', (nom) => (nom === 'api' && expire ? { status: 401, corps: { ok: false } } : undefined));
    await waitFor(() => expect(etat.session.profil.value).not.toBeNull());
    expire = true;
    await etat.session.chargerProfil();
    await screen.findByText('Se connecter avec Discord');
    expect(document.querySelector('.biblio')).toBeNull();
    expect(document.querySelector('.barre-titre__nav')).toBeNull();
  });

  it('?p=jeu opens that game screen; ?p=compte the account screen', async () => {
    monter('?p=jeu&jeu=zandor');
    await screen.findByText('Prêt pour le live');
    expect(document.querySelector('.ecran-jeu')?.getAttribute('data-slug')).toBe('zandor');
    cleanup();
    monter('?p=compte');
    await screen.findByText('Mon compte');
  });
});
