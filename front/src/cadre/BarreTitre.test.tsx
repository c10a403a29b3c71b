import { fireEvent, render, screen } from '@testing-library/preact';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { langue } from '../textes/i18n';
import { BarreTitre } from './BarreTitre';
import { ContexteCadre, creerEtatCadre } from './etat';
import type { Profil } from '../domaine/profil';

function monter(preparer: (e: ReturnType<typeof creerEtatCadre>) => void, fenetreNavigateur = false) {
  const etat = creerEtatCadre({
    appeler: vi.fn(() => new Promise(() => {})) as never, ecouter: () => () => {}, dansShell: true, fenetreNavigateur, query: '',
  });
  preparer(etat);
  render(
    <ContexteCadre.Provider value={etat}>
      <BarreTitre />
    </ContexteCadre.Provider>,
  );
  return etat;
}

const avecNom = (nom: string, avatar = ''): Profil =>
  ({ ok: true, compte: { id: 1, nom, discord: '', avatar, compte_vexora: false, premium: false, premium_jusqua: null }, jeux: [], vente: { active: false, mode: 'test', paypal: true } }) as Profil;

describe('title bar', () => {
  beforeEach(() => {
    langue.value = 'fr';
  });

  it('signed out: brand, relay pill and window buttons, but no navigation or user chip', () => {
    monter((e) => {
      e.session.connecte.value = false;
    });
    expect(document.querySelector('.barre-titre__mots')!.textContent).toBe('VEXORA GAMES');
    expect(screen.queryByText('Mes jeux')).toBeNull();
    expect(screen.queryByText('Compte')).toBeNull();
    expect(document.querySelector('.puce-utilisateur')).toBeNull();
    expect(screen.getByTitle('Réduire')).toBeTruthy();
    expect(screen.getByTitle('Agrandir')).toBeTruthy();
    expect(screen.getByTitle('Fermer')).toBeTruthy();
  });

  it("in a browser's app window: no window buttons of its own, the rest of the bar as in the window", () => {
    monter((e) => {
      e.session.connecte.value = true;
      e.session.profil.value = avecNom('Lina');
    }, true);
    expect(document.querySelector('.boutons-fenetre')).toBeNull();
    expect(screen.queryByTitle('Fermer')).toBeNull();
    expect(screen.getByText('Mes jeux')).toBeTruthy();
    expect(document.querySelector('.puce-utilisateur__nom')!.textContent).toBe('Lina');
    expect(document.querySelector('.pastille-relais')).toBeTruthy();
  });

  it('marks the drag region on the bar, brand and empty stretch, and never on the controls', () => {
    monter((e) => {
      e.session.connecte.value = true;
      e.session.profil.value = avecNom('Lina');
    });
    for (const s of ['.barre-titre', '.barre-titre__marque', '.barre-titre__marque img', '.barre-titre__mots', '.barre-titre__vide']) {
      expect(document.querySelector(s)!.hasAttribute('data-vxg-drag-region')).toBe(true);
    }
    expect(document.querySelector('.pastille-relais')!.hasAttribute('data-vxg-no-drag')).toBe(true);
    for (const b of document.querySelectorAll('.barre-titre button')) expect(b.hasAttribute('data-vxg-drag-region')).toBe(false);
  });

  it.each([
    ['lina', '', 'L'],
    ['  éloïse', '', 'É'],
    ['', '', '?'],
  ])('chip of %j without picture shows %s', (nom, avatar, lettre) => {
    monter((e) => {
      e.session.connecte.value = true;
      e.session.profil.value = avecNom(nom, avatar);
    });
    expect(document.querySelector('.puce-utilisateur__avatar')!.textContent).toBe(lettre);
  });

  it('chip with a picture shows it', () => {
    monter((e) => {
      e.session.connecte.value = true;
      e.session.profil.value = avecNom('Lina', 'https://cdn.discordapp.com/a.png');
    });
    expect(document.querySelector<HTMLImageElement>('.puce-utilisateur__avatar img')!.src).toBe('https://cdn.discordapp.com/a.png');
  });

  it('navigation marks "Mes jeux" active outside the account screen and switches screens', () => {
    const etat = monter((e) => {
      e.session.connecte.value = true;
      e.route.value = { nom: 'jeu', slug: 'zandor', onglet: 'jouer' };
    });
    expect(screen.getByText('Mes jeux').className).toContain('onglet-nav--actif');
    fireEvent.click(screen.getByText('Compte'));
    expect(etat.route.value).toEqual({ nom: 'compte' });
    expect(screen.getByText('Compte').className).toContain('onglet-nav--actif');
    expect(screen.getByText('Mes jeux').className).not.toContain('onglet-nav--actif');
    fireEvent.click(screen.getByText('Mes jeux'));
    expect(etat.route.value).toEqual({ nom: 'biblio' });
  });

  it('relay running: green pill with the address as tooltip', () => {
    monter(() => {});
    const pill = document.querySelector<HTMLElement>('.pastille-relais')!;
    expect(pill.textContent).toBe('Relais actif · 7480');
    expect(pill.title).toBe('127.0.0.1:7480');
  });

  it('relay stopped: its error only as the tooltip', () => {
    monter((e) => {
      e.relais.etat.value = { erreur: 'Adresse déjà utilisée', journal: [], port: 7480 };
    });
    const pill = document.querySelector<HTMLElement>('.pastille-relais')!;
    expect(pill.className).toContain('pastille-relais--arrete');
    expect(pill.textContent).toBe('Relais arrêté · 7480');
    expect(pill.title).toBe('Adresse déjà utilisée');
    expect(document.body.textContent).not.toContain('Adresse déjà utilisée');
  });

  it('re-renders at once when the language changes', () => {
    monter((e) => {
      e.session.connecte.value = true;
    });
    expect(screen.getByText('Mes jeux')).toBeTruthy();
    langue.value = 'de';
    return Promise.resolve().then(() => {
      expect(screen.queryByText('Mes jeux')).toBeNull();
      expect(screen.getByTitle('Minimieren')).toBeTruthy();
    });
  });
});
