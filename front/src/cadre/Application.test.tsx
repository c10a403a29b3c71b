import { cleanup, render, screen, waitFor } from '@testing-library/preact';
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

  it('without a session: the sign-in screen, no profile call, no navigation or chip', async () => {
    const { appeler } = monter('?p=connexion');
    await screen.findByText('Se connecter avec Discord');
    expect(appeler.mock.calls.some(([nom]) => nom === 'api')).toBe(false);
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
