import { fireEvent, render, screen, within } from '@testing-library/preact';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ContexteCadre, creerEtatCadre } from '../../cadre/etat';
import type { Profil } from '../../domaine/profil';
import { PRESENTATIONS } from '../../jeux/presentation';
import { langue } from '../../textes/i18n';
import { Bibliotheque } from './Bibliotheque';

const espaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ');

function monter(preparer: (e: ReturnType<typeof creerEtatCadre>) => void, appeler = vi.fn(() => new Promise(() => {}))) {
  const etat = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: true, query: '' });
  etat.session.connecte.value = true;
  preparer(etat);
  const rendu = render(
    <ContexteCadre.Provider value={etat}>
      <Bibliotheque />
    </ContexteCadre.Provider>,
  );
  const carte = (slug: string) => rendu.container.querySelector<HTMLElement>(`[data-slug="${slug}"]`)!;
  return { etat, rendu, carte, appeler };
}

const profil = (jeux: Profil['jeux']): Profil => ({
  ok: true,
  compte: { id: 1, nom: 'Lina', discord: 'lina', avatar: '', compte_vexora: false, premium: false, premium_jusqua: null },
  jeux,
  vente: { active: false, mode: 'test', paypal: true },
});

describe('library', () => {
  beforeEach(() => {
    langue.value = 'fr';
  });

  it('while the profile loads: the loading line, and every card as not owned at 49,99 €', () => {
    const { carte } = monter(() => {});
    expect(screen.getByText('Chargement de ta bibliothèque…')).toBeTruthy();
    expect(document.querySelectorAll('.carte-jeu')).toHaveLength(PRESENTATIONS.length);
    for (const j of PRESENTATIONS) {
      const c = carte(j.slug);
      expect(espaces(c.querySelector('.badge')!.textContent)).toBe('49,99 € · À VIE');
      expect(within(c).getByRole('button').textContent).toContain('Acheter');
    }
  });

  it('cards follow the catalogue order', () => {
    monter(() => {});
    const ordre = [...document.querySelectorAll<HTMLElement>('.carte-jeu')].map((c) => c.dataset.slug);
    expect(ordre).toEqual(PRESENTATIONS.map((j) => j.slug));
  });

  it('shows bought, Premium, and missing-from-profile games each their way', () => {
    const { carte } = monter((e) => {
      e.session.profil.value = profil([
        { slug: 'vexora-kestrad', nom: 'K', prix: 39.5, acces: 'achat', achat: null },
        { slug: 'zandor', nom: 'Z', prix: 49.99, acces: 'premium', achat: null },
        { slug: 'quillot', nom: 'Q', prix: 19, acces: '', achat: null },
      ]);
      e.installations.installes.value = { 'vexora-kestrad': '0.9.0' };
      e.installations.versions.value = [{ id: 'vexora-kestrad', version: '1.0.2', name: null, size: null }];
    });
    expect(screen.queryByText('Chargement de ta bibliothèque…')).toBeNull();
    const k = carte('vexora-kestrad');
    expect(k.querySelector('.badge')!.textContent).toBe('À TOI');
    expect(k.textContent).toContain('Installé · version 0.9.0');
    expect(within(k).getByRole('button').textContent).toContain('Jouer');
    const z = carte('zandor');
    expect(z.querySelector('.badge')!.textContent).toBe('PREMIUM VEXORA');
    expect(z.textContent).toContain('Pas encore installé');
    expect(within(z).getByRole('button').textContent).toContain('Ouvrir');
    const q = carte('quillot');
    expect(espaces(q.querySelector('.badge')!.textContent)).toBe('19,00 € · À VIE');
    expect(within(q).getByRole('button').textContent).toContain('Acheter');
    // Absent from the profile: not owned, default price.
    const b = carte('vexora-bromli');
    expect(espaces(b.querySelector('.badge')!.textContent)).toBe('49,99 € · À VIE');
  });

  it('shows the tagline and four feature points of each game', () => {
    const { carte } = monter(() => {});
    const k = carte('vexora-kestrad');
    expect(k.textContent).toContain('FPS à peinture : tu peins la map en bleu');
    expect([...k.querySelectorAll('.carte-jeu__points li')].map((li) => li.textContent)).toEqual([
      '4 maps, 6 armes',
      'Bombes, tourelle, drone, méga bazooka',
      'Roue !spin dans le chat',
      'Multi streamer contre streamer (bientôt)',
    ]);
  });

  it('a card or its button opens the game screen', () => {
    const { etat, carte } = monter(() => {});
    fireEvent.click(carte('grux-tanvel').querySelector('.carte-jeu__corps')!);
    expect(etat.route.value).toEqual({ nom: 'jeu', slug: 'grux-tanvel', onglet: 'jouer' });
    fireEvent.click(within(carte('zandor')).getByRole('button'));
    expect(etat.route.value).toEqual({ nom: 'jeu', slug: 'zandor', onglet: 'jouer' });
  });

  it('profile error: the error line with Réessayer, cards still shown; retry clears the line while it reloads', async () => {
    const appeler = vi.fn(() => new Promise(() => {}));
    const { etat } = monter((e) => {
      e.session.erreurProfil.value = true;
    }, appeler);
    expect(screen.getByText('Impossible de charger ta bibliothèque.')).toBeTruthy();
    expect(document.querySelectorAll('.carte-jeu')).toHaveLength(PRESENTATIONS.length);
    fireEvent.click(screen.getByRole('button', { name: /Réessayer/ }));
    expect(appeler).toHaveBeenCalledWith('api', { chemin: 'games/moi.php', corps: {} });
    expect(etat.session.erreurProfil.value).toBe(false);
    await Promise.resolve();
    expect(screen.queryByText('Impossible de charger ta bibliothèque.')).toBeNull();
    expect(screen.getByText('Chargement de ta bibliothèque…')).toBeTruthy();
  });

  it('explains the three steps', () => {
    monter(() => {});
    const etapes = [...document.querySelectorAll('.biblio__etapes li b')].map((b) => b.textContent);
    expect(etapes).toEqual(['Choisis ton jeu', 'Copie ses liens', 'Lance et passe en live']);
  });
});
