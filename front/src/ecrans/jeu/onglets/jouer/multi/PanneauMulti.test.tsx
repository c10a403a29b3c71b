import { fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ContexteCadre, creerEtatCadre } from '../../../../../cadre/etat';
import { presentationDe } from '../../../../../jeux/presentation';
import { messageToast } from '../../../../../noyau/toast';
import { langue } from '../../../../../textes/i18n';
import { PanneauMulti } from './PanneauMulti';

const kestrad = presentationDe('vexora-kestrad')!;
const joueur = (pseudo: string, couleur: string, j: Record<string, unknown> = {}) => ({ pseudo, couleur, avatar: '', wins: 0, part: 0, pret: false, ...j });

function monter(reponse: { status: number; corps: string } | null, installe = true) {
  const appeler = vi.fn(async (_nom: string, _args: { url: string }) => reponse ?? Promise.reject('reseau'));
  const etat = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: true, query: '' });
  const rendu = render(
    <ContexteCadre.Provider value={etat}>
      <PanneauMulti jeu={kestrad} installe={installe} />
    </ContexteCadre.Provider>,
  );
  const badge = () => rendu.container.querySelector('.multi__badge')!.textContent;
  return { rendu, appeler, badge };
}
const repondre = (corps: unknown) => ({ status: 200, corps: JSON.stringify(corps) });

describe('multiplayer panel', () => {
  beforeEach(() => {
    langue.value = 'fr';
    localStorage.clear();
    messageToast.value = '';
  });

  it('not installed: the install note, the closed badge, and the game is never called', async () => {
    const { appeler, badge } = monter(repondre({ scene: 'menu' }), false);
    screen.getByText('Installe le jeu pour jouer en solo ou en multi.');
    await new Promise((r) => setTimeout(r, 20));
    expect(appeler).not.toHaveBeenCalled();
    expect(badge()).toBe('JEU FERMÉ');
  });

  it.each([
    ['a status 404', { status: 404, corps: '' }],
    ['a failed call', null],
  ])('%s: the closed note and badge', async (_nom, reponse) => {
    const { appeler, badge } = monter(reponse);
    await screen.findByText("Lance le jeu : son état s'affiche ici (solo, lobby, partie en cours).");
    expect(appeler).toHaveBeenCalledWith('appel_local', { url: 'http://127.0.0.1:7444/etat' });
    expect(badge()).toBe('JEU FERMÉ');
  });

  it.each([
    [{ scene: 'menu' }, 'MENU', 'Le jeu est au menu. Multi → Héberger ou Rejoindre pour affronter un autre streamer.'],
    [{ scene: 'jeu', mode: 'solo' }, 'SOLO', "Tu joues en solo : tes viewers t'attaquent ou t'aident."],
  ])('%j: badge %s and its note', async (corps, b, note) => {
    const { badge } = monter(repondre(corps));
    await screen.findByText(note);
    expect(badge()).toBe(b);
  });

  it('lobby: the code split in two, copied without the dash, and the waiting line without opponent', async () => {
    const copies: string[] = [];
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(async (t: string) => void copies.push(t));
    const { badge, rendu } = monter(repondre({ scene: 'menu', mode: 'versus', versus: { etat: 'pause', code: 'abc123', moi: joueur('@lina', 'bleu', { pret: true }) } }));
    await screen.findByText('ABC-123');
    expect(badge()).toBe('LOBBY');
    screen.getByText("En attente d'un adversaire : donne-lui le code.");
    expect(rendu.container.querySelector('.joueur-multi')!.textContent).toBe('L@linaBLEU · 0 % · PRÊT');
    fireEvent.click(screen.getByRole('button', { name: 'Copier' }));
    await waitFor(() => expect(messageToast.value).toBe('Copié'));
    expect(copies).toEqual(['ABC123']);
  });

  it('match: both cards (the opponent mirrored), the score in their colours, map, frenzy and a full rage bar', async () => {
    const { badge, rendu } = monter(
      repondre({
        scene: 'jeu',
        mode: 'versus',
        versus: {
          etat: 'partie', code: 'K7Q2XM', map: 'TERRASSES', frenesie: true, rage: 1.7,
          moi: joueur('lina', 'vert', { wins: 3, part: 46.4, pret: true }),
          adv: joueur('nova', 'rouge', { wins: 2, part: 39, avatar: 'https://p16-sign-va.tiktokcdn.com/n.webp' }),
        },
      }),
    );
    await screen.findByText('@nova');
    expect(badge()).toBe('EN PARTIE');
    const cartes = rendu.container.querySelectorAll('.joueur-multi');
    expect([...cartes].map((c) => c.classList.contains('joueur-multi--adverse'))).toEqual([false, true]);
    expect(cartes[0]!.getAttribute('data-couleur')).toBe('bleu');
    expect(cartes[1]!.querySelector('img')!.getAttribute('src')).toBe('https://p16-sign-va.tiktokcdn.com/n.webp');
    expect(cartes[0]!.textContent).toContain('BLEU · 46 % · PRÊT');
    expect(cartes[1]!.textContent).toContain('ROUGE · 39 % · PAS PRÊT');
    const score = rendu.container.querySelector('.multi__score')!;
    expect(score.textContent).toBe('3 – 2');
    expect([...score.querySelectorAll('span')].map((s) => s.getAttribute('style'))).toEqual(['color: #3d8bff;', 'color: #ff3b5c;']);
    screen.getByText('Map · TERRASSES');
    screen.getByText('FRÉNÉSIE');
    expect(rendu.container.querySelector<HTMLElement>('.multi__rage-plein')!.style.width).toBe('100%');
    expect(screen.queryByText('ABC-123')).toBeNull();
  });

  it('end of round without frenzy, map or rage: gold badge, an empty bar', async () => {
    const { badge, rendu } = monter(
      repondre({ mode: 'versus', versus: { etat: 'fin', rage: 'abc', moi: joueur('lina', 'bleu'), adv: joueur('nova', 'rouge') } }),
    );
    await screen.findByText('@nova');
    expect(badge()).toBe('FIN DE MANCHE');
    expect(screen.queryByText('FRÉNÉSIE')).toBeNull();
    expect(rendu.container.querySelector('.multi__infos')!.textContent).toBe('Rage');
    expect(rendu.container.querySelector<HTMLElement>('.multi__rage-plein')!.style.width).toBe('0%');
  });

  it('the how-to opens on click onto its four points', async () => {
    const { rendu } = monter(null);
    expect(rendu.container.querySelectorAll('.multi__aide li')).toHaveLength(0);
    fireEvent.click(screen.getByRole('button', { name: 'Comment jouer en multi' }));
    const points = rendu.container.querySelectorAll('.multi__aide li');
    expect(points).toHaveLength(4);
    expect(points[0]!.querySelector('b')!.textContent).toBe('Héberger');
    expect(points[2]!.querySelectorAll('b')).toHaveLength(3);
  });
});
