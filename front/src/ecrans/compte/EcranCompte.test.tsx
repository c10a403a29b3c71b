import { fireEvent, render, screen } from '@testing-library/preact';
import { beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { BarreTitre } from '../../cadre/BarreTitre';
import { ContexteCadre, creerEtatCadre, useCadre } from '../../cadre/etat';
import type { Profil } from '../../domaine/profil';
import { langue } from '../../textes/i18n';
import { EcranCompte } from './EcranCompte';
import type { ShellMiseAJour } from './miseAJour';

const espaces = (s: string | null | undefined) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').trim();

const profil = (p: Partial<Profil['compte']> = {}, jeux: Profil['jeux'] = []): Profil => ({
  ok: true,
  compte: { id: 1, nom: 'lina', discord: 'lina.live', avatar: '', compte_vexora: false, premium: false, premium_jusqua: null, ...p },
  jeux,
  vente: { active: true, mode: 'test', paypal: true },
});

const achat = (ref: string, facture = `https://127.0.0.1:8443/facture.php?ref=${ref}`) => ({ ref, date: '2026-03-14 20:17:05', montant: 49.99, facture });

function monter(
  p: Profil | null,
  coquille?: ShellMiseAJour,
  appeler: Mock<(nom: string, args?: Record<string, unknown>) => Promise<unknown>> = vi.fn(async () => null),
) {
  const cadre = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: true, query: '', coquille });
  cadre.session.connecte.value = true;
  cadre.session.profil.value = p;
  cadre.route.value = { nom: 'compte' };
  const rendu = render(
    <ContexteCadre.Provider value={cadre}>
      <EcranCompte />
    </ContexteCadre.Provider>,
  );
  return { cadre, appeler, rendu };
}

const texte = (selecteur: string) => espaces(document.querySelector(selecteur)?.textContent);

/** The screen inside the whole frame, mounted and unmounted with its route, as in the window. */
function monterDansLeCadre(coquille: Parameters<typeof creerEtatCadre>[0]['coquille']) {
  const cadre = creerEtatCadre({ appeler: vi.fn(() => new Promise(() => {})) as never, ecouter: () => () => {}, dansShell: true, query: '', coquille });
  cadre.session.connecte.value = true;
  cadre.session.profil.value = profil();
  cadre.ouvrirCompte();
  function Ecran() {
    return useCadre().route.value.nom === 'compte' ? <EcranCompte /> : <p>ailleurs</p>;
  }
  render(
    <ContexteCadre.Provider value={cadre}>
      <BarreTitre />
      <Ecran />
    </ContexteCadre.Provider>,
  );
}

describe('account screen', () => {
  beforeEach(() => {
    langue.value = 'fr';
    localStorage.clear();
  });

  it('while the profile loads: "…" and "?" and no purchase', () => {
    monter(null);
    expect(texte('.compte__nom')).toBe('…');
    expect(texte('.compte__avatar')).toBe('?');
    expect(texte('.compte__discord')).toBe('Connecté avec Discord');
    expect(screen.getByText('Aucun jeu acheté pour l’instant.')).toBeTruthy();
  });

  it('a plain account: Discord handle, Vexora Games badge, no Premium line', () => {
    monter(profil());
    expect(texte('.compte__nom')).toBe('lina');
    expect(texte('.compte__avatar')).toBe('L');
    expect(texte('.compte__discord')).toBe('Connecté avec Discord · @lina.live');
    expect(texte('.compte__ligne')).toBe('Compte Vexora GamesVEXORA GAMES');
    expect(document.querySelector('.compte__badge--cyan')).not.toBeNull();
    expect(document.querySelector('.compte__premium')).toBeNull();
  });

  it('a linked Premium account without Discord handle, every game through Premium', () => {
    monter(
      profil({ discord: '', compte_vexora: true, premium: true, premium_jusqua: '2026-12-31 23:59:59' }, [
        { slug: 'zandor', nom: 'ZANDOR', acces: 'premium', achat: null },
        { slug: 'grux', nom: 'GRUX TANVEL', acces: 'premium', achat: null },
      ]),
    );
    expect(texte('.compte__discord')).toBe('Connecté avec Discord');
    expect(texte('.compte__ligne')).toBe('Compte Vexora liéPREMIUM VEXORA');
    expect(document.querySelector('.compte__badge--or')).not.toBeNull();
    expect(texte('.compte__premium')).toBe('Premium Vexora actif jusqu’au 31 décembre 2026 : tous les jeux sont inclus.');
    expect(screen.getByText('Aucun jeu acheté pour l’instant.')).toBeTruthy();
  });

  it('lists bought games only, in the profile order; a name opens its game, an invoice opens in the browser', () => {
    const ouvertures = vi.spyOn(window, 'open').mockImplementation(() => null);
    const { cadre } = monter(
      profil({}, [
        { slug: 'zandor', nom: 'Z', acces: 'achat', achat: achat('VXG-1', '') },
        { slug: 'bromli', nom: 'B', acces: 'premium', achat: null },
        { slug: 'quillot', nom: 'Q', acces: '', achat: null },
        { slug: 'vexora-kestrad', nom: 'K', acces: 'achat', achat: achat('VXG-2') },
        { slug: 'jeu-retire', nom: 'Ancien jeu', acces: 'achat', achat: null },
      ]),
    );
    const lignes = [...document.querySelectorAll<HTMLElement>('.compte__achat')];
    expect(lignes.map((l) => l.dataset.slug)).toEqual(['zandor', 'vexora-kestrad', 'jeu-retire']);
    expect(lignes.map((l) => espaces(l.querySelector('.compte__jeu')!.textContent))).toEqual(['ZANDOR', 'VEXORA KESTRAD', 'Ancien jeu']);
    expect(espaces(lignes[1]!.querySelector('.compte__date')!.textContent)).toBe('14 mars 2026');
    expect(lignes.map((l) => l.querySelector('.compte__facture') !== null)).toEqual([false, true, false]);
    fireEvent.click(lignes[1]!.querySelector('.compte__facture')!);
    expect(ouvertures).toHaveBeenCalledWith('https://127.0.0.1:8443/facture.php?ref=VXG-2', '_blank', 'noopener,noreferrer');
    fireEvent.click(lignes[0]!.querySelector('.compte__jeu')!);
    expect(cadre.route.value).toEqual({ nom: 'jeu', slug: 'zandor', onglet: 'jouer' });
    ouvertures.mockRestore();
  });

  it('the handle field cleans each edit and stores it', () => {
    localStorage.setItem('vxg_tiktok', 'deja.la');
    monter(profil());
    const champ = document.querySelector<HTMLInputElement>('.compte__champ')!;
    expect(champ.value).toBe('deja.la');
    expect(champ.placeholder).toBe('@pseudo');
    fireEvent.input(champ, { target: { value: '@@abc déf' } });
    expect(champ.value).toBe('abcdf');
    expect(localStorage.getItem('vxg_tiktok')).toBe('abcdf');
    fireEvent.input(champ, { target: { value: '@My.Name!' } });
    expect(localStorage.getItem('vxg_tiktok')).toBe('My.Name');
  });

  it('a language chip changes the screen at once and is stored', async () => {
    monter(profil());
    expect(document.querySelector('.compte__langue--active')!.getAttribute('data-langue')).toBe('fr');
    expect([...document.querySelectorAll('.compte__langue')].map((b) => b.textContent)).toHaveLength(16);
    fireEvent.click(document.querySelector('[data-langue="de"]')!);
    await screen.findByText('Mein Konto');
    expect(texte('.compte__deconnexion')).toBe('Abmelden');
    expect(document.querySelector('.compte__langue--active')!.getAttribute('data-langue')).toBe('de');
    expect(localStorage.getItem('vxg_langue')).toBe('de');
  });

  it('sign-out: the back end is told (its failure ignored), then the frame signs out', async () => {
    const { cadre, appeler } = monter(profil());
    appeler.mockRejectedValueOnce('reseau' as never);
    fireEvent.click(document.querySelector('.compte__deconnexion')!);
    await vi.waitFor(() => expect(cadre.session.connecte.value).toBe(false));
    expect(appeler).toHaveBeenCalledWith('deconnexion');
  });

  it('update: outside the shell the check says up to date', async () => {
    monter(profil());
    expect(texte('.compte__version')).toBe('Version 0.1.1Rechercher une mise à jour');
    fireEvent.click(document.querySelector('.compte__maj')!);
    await screen.findByText('Tu as la dernière version.');
  });

  it('update: found, then the install fails with a clear message and can be tried again', async () => {
    let refuser: (e: string) => void = () => {};
    const coquille = {
      miseAJour: {
        verifier: vi.fn(async () => ({ version: '0.2.0', notes: '', date: '' })),
        installer: vi.fn(() => new Promise<void>((_ok, ko) => (refuser = ko))),
      },
      processus: { redemarrer: vi.fn(async () => {}) },
    };
    monter(profil(), coquille);
    fireEvent.click(document.querySelector('.compte__maj')!);
    await screen.findByText('Version 0.2.0 disponible');
    const bouton = () => document.querySelector<HTMLButtonElement>('.compte__maj')!;
    expect(espaces(bouton().textContent)).toBe('Installer et redémarrer');
    expect(bouton().classList.contains('bouton--rose')).toBe(true);
    fireEvent.click(bouton());
    await vi.waitFor(() => expect(bouton().disabled).toBe(true));
    expect(bouton().querySelector('.spinner')).not.toBeNull();
    refuser('mise à jour : signature invalide');
    await screen.findByText('La mise à jour n’a pas pu être téléchargée ou installée. Rien n’a changé : réessaie dans un instant.');
    expect(bouton().disabled).toBe(false);
    expect(coquille.processus.redemarrer).not.toHaveBeenCalled();
  });

  it('update: a failed check shows its error line', async () => {
    monter(profil(), {
      miseAJour: { verifier: vi.fn(async () => Promise.reject('réseau')), installer: vi.fn() },
      processus: { redemarrer: vi.fn() },
    });
    fireEvent.click(document.querySelector('.compte__maj')!);
    await screen.findByText('Mise à jour indisponible pour le moment.');
    expect(document.querySelector('.compte__maj-etat .compte__erreur')).not.toBeNull();
  });

  it('update: an install under way is still shown on coming back to the screen, and is not offered again', async () => {
    let progres: (recu: number, total: number | null) => void = () => {};
    const coquille = {
      miseAJour: {
        verifier: vi.fn(async () => ({ version: '0.2.0', notes: '', date: '' })),
        installer: vi.fn((p?: (recu: number, total: number | null) => void) => {
          progres = p ?? progres;
          return new Promise<void>(() => {});
        }),
      },
      processus: { redemarrer: vi.fn(async () => {}) },
    };
    monterDansLeCadre(coquille);
    const bouton = () => document.querySelector<HTMLButtonElement>('.compte__maj')!;
    fireEvent.click(bouton());
    await screen.findByText('Version 0.2.0 disponible');
    fireEvent.click(bouton());
    await vi.waitFor(() => expect(coquille.miseAJour.installer).toHaveBeenCalled());
    progres(400, 1000);
    await screen.findByText('Téléchargement… 40 %');

    fireEvent.click(screen.getByText('Mes jeux'));
    await screen.findByText('ailleurs');
    expect(document.querySelector('.compte')).toBeNull();
    fireEvent.click(screen.getByText('Compte'));
    await screen.findByText('Mon compte');

    expect(espaces(bouton().textContent)).toBe('Installer et redémarrer');
    expect(bouton().disabled).toBe(true);
    expect(bouton().querySelector('.spinner')).not.toBeNull();
    expect(screen.getByText('Version 0.2.0 disponible')).toBeTruthy();
    expect(screen.getByText('Téléchargement… 40 %')).toBeTruthy();
    fireEvent.click(bouton());
    await new Promise((fin) => setTimeout(fin, 0));
    expect(coquille.miseAJour.installer).toHaveBeenCalledTimes(1);
    expect(coquille.processus.redemarrer).not.toHaveBeenCalled();
    expect(document.querySelector('.compte__echec')).toBeNull();
  });

  it('update: a failed install or an unused offer is forgotten on coming back, as a new visit starts afresh', async () => {
    const coquille = {
      miseAJour: {
        verifier: vi.fn(async () => ({ version: '0.2.0', notes: '', date: '' })),
        installer: vi.fn(async () => Promise.reject('mise à jour : signature invalide')),
      },
      processus: { redemarrer: vi.fn(async () => {}) },
    };
    monterDansLeCadre(coquille);
    const bouton = () => document.querySelector<HTMLButtonElement>('.compte__maj')!;
    fireEvent.click(bouton());
    await screen.findByText('Version 0.2.0 disponible');
    fireEvent.click(bouton());
    await screen.findByText('La mise à jour n’a pas pu être téléchargée ou installée. Rien n’a changé : réessaie dans un instant.');

    fireEvent.click(screen.getByText('Mes jeux'));
    await screen.findByText('ailleurs');
    fireEvent.click(screen.getByText('Compte'));
    await screen.findByText('Mon compte');
    expect(espaces(bouton().textContent)).toBe('Rechercher une mise à jour');
    expect(document.querySelector('.compte__echec')).toBeNull();
    expect(screen.queryByText('Version 0.2.0 disponible')).toBeNull();
  });

  it('download limit: off by default, saved at once, shown back as saved; a bad value changes nothing', async () => {
    let garde = { active: false, mo_s: 2 };
    const appeler = vi.fn(async (nom: string, args: Record<string, unknown> = {}) => {
      if (nom === 'limite_telechargement') return { ...garde };
      if (nom !== 'regler_limite_telechargement') return null;
      garde = { active: args.active as boolean, mo_s: args.mo_s as number };
      return { ...garde };
    });
    monter(profil(), undefined, appeler);
    const interrupteur = () => document.querySelector<HTMLInputElement>('.compte__limite-interrupteur')!;
    const champ = () => screen.getByLabelText<HTMLInputElement>('Limite de téléchargement en Mo/s');
    await vi.waitFor(() => expect(champ().value).toBe('2'));
    expect(texte('.compte__limite-ligne')).toBe('Pendant qu’un jeu tourne, limiter les téléchargements à');
    expect(interrupteur().checked).toBe(false);
    expect(texte('.compte__limite-etat')).toBe('Pas de limite : les téléchargements vont à pleine vitesse.');

    fireEvent.input(champ(), { target: { value: '1,5' } });
    fireEvent.change(champ());
    await vi.waitFor(() => expect(garde).toEqual({ active: false, mo_s: 1.5 }));
    await vi.waitFor(() => expect(interrupteur().disabled).toBe(false));
    fireEvent.click(interrupteur());
    await vi.waitFor(() => expect(interrupteur().checked).toBe(true));
    expect(garde).toEqual({ active: true, mo_s: 1.5 });
    expect(texte('.compte__limite-etat')).toBe('Limite enregistrée : 1,5 Mo/s au plus pendant qu’un jeu tourne.');

    const appels = appeler.mock.calls.length;
    fireEvent.input(champ(), { target: { value: '0' } });
    fireEvent.change(champ());
    await vi.waitFor(() => expect(texte('.compte__limite-erreur')).toBe('Indique un nombre de Mo/s entre 0,1 et 1000.'));
    expect(appeler.mock.calls.length).toBe(appels);
    expect(champ().getAttribute('aria-invalid')).toBe('true');
    expect(texte('.compte__limite-etat')).toBe('Limite enregistrée : 1,5 Mo/s au plus pendant qu’un jeu tourne.');

    fireEvent.input(champ(), { target: { value: '3' } });
    fireEvent.change(champ());
    await vi.waitFor(() => expect(texte('.compte__limite-etat')).toBe('Limite enregistrée : 3 Mo/s au plus pendant qu’un jeu tourne.'));
    expect(document.querySelector('.compte__limite-erreur')).toBeNull();
    await vi.waitFor(() => expect(interrupteur().disabled).toBe(false));
    fireEvent.click(interrupteur());
    await vi.waitFor(() => expect(interrupteur().checked).toBe(false));
    expect(garde).toEqual({ active: false, mo_s: 3 });
  });
});
