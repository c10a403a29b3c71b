import { fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ContexteCadre, creerEtatCadre } from '../../cadre/etat';
import type { Profil } from '../../domaine/profil';
import { langue } from '../../textes/i18n';
import { EcranJeu } from './EcranJeu';

const profil = (acces: string | null): Profil => ({
  ok: true,
  compte: { id: 1, nom: 'Lina', discord: 'lina', avatar: '', compte_vexora: false, premium: false, premium_jusqua: null },
  jeux: [{ slug: 'zandor', nom: 'Zandor', prix: 19.99, acces, achat: acces === 'achat' ? { ref: 'VXG-1', date: '2026-03-14 20:17:05', montant: 19.99, facture: 'https://exemple.test/f.pdf' } : null }],
  vente: { active: true, mode: 'live', paypal: true },
});

function monter(acces: string | null, installes: Record<string, string>) {
  const appeler = vi.fn(async (nom: string) => (nom === 'relais_etat' ? { erreur: null, journal: [], port: 7480 } : null));
  const etat = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: true, query: '' });
  etat.session.connecte.value = true;
  etat.session.profil.value = profil(acces);
  etat.installations.installes.value = installes;
  etat.route.value = { nom: 'jeu', slug: 'zandor', onglet: 'jouer' };
  const rendu = render(
    <ContexteCadre.Provider value={etat}>
      <EcranJeu route={etat.route.value as never} />
    </ContexteCadre.Provider>,
  );
  return { etat, rendu, appeler };
}

describe('game screen', () => {
  beforeEach(() => {
    langue.value = 'fr';
  });

  it('not owned but installed: the purchase is offered and the folder card is still there', async () => {
    monter(null, { zandor: '1.0.2' });
    expect(screen.getByRole('button', { name: /Acheter · 19,99/ })).toBeTruthy();
    expect(screen.getByText('Achète ZANDOR pour l’installer. Tu peux déjà regarder ses liens et son guide.')).toBeTruthy();
    expect(screen.getByText('Ouvrir le dossier')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((o) => o.textContent)).toEqual(['Jouer', 'Liens webhook', 'Guide', 'Overlay et packs']);
  });

  it('a bought game: its purchase line and invoice, and the uninstall confirmation that can be cancelled', async () => {
    monter('achat', { zandor: '1.0.2' });
    expect(screen.getByText(/Acheté le 14 mars 2026 · VXG-1/)).toBeTruthy();
    expect(screen.getByText('Facture')).toBeTruthy();
    fireEvent.click(screen.getByText('Désinstaller'));
    expect(screen.queryByText('Désinstaller')).toBeNull();
    expect(screen.getByText(/ZANDOR sera retiré de cet ordinateur/)).toBeTruthy();
    fireEvent.click(screen.getByText('Annuler'));
    expect(screen.getByText('Désinstaller')).toBeTruthy();
  });

  it('readiness lines follow the installation, the journal, the relay and the overlay preference', async () => {
    localStorage.setItem('vxg_overlay_zandor', '1');
    const { rendu } = monter('premium', {});
    await waitFor(() => expect(rendu.container.querySelectorAll('.pret__ligne[data-fait="true"]')).toHaveLength(2));
    const faits = [...rendu.container.querySelectorAll('.pret__ligne[data-fait="true"]')].map((l) => l.textContent);
    expect(faits).toEqual(['Vexora Games ouvert (relais 7480)', 'Overlay ajouté à ton logiciel de live']);
    expect(screen.getByText('Inclus dans ton Premium Vexora')).toBeTruthy();
    localStorage.clear();
  });

  it('other tabs make the header compact and show their own content', async () => {
    const { etat, rendu } = monter('achat', {});
    expect(rendu.container.querySelector('.entete-jeu--compact')).toBeNull();
    fireEvent.click(screen.getByText('Liens webhook'));
    expect(etat.route.value).toEqual({ nom: 'jeu', slug: 'zandor', onglet: 'liens' });
    rendu.rerender(
      <ContexteCadre.Provider value={etat}>
        <EcranJeu route={etat.route.value as never} />
      </ContexteCadre.Provider>,
    );
    expect(rendu.container.querySelector('.entete-jeu--compact')).not.toBeNull();
    expect(screen.getByText('Les liens à coller dans ton outil')).toBeTruthy();
  });
});
