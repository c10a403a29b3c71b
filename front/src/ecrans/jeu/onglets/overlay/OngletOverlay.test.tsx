import { act, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ContexteCadre, creerEtatCadre } from '../../../../cadre/etat';
import { presentationDe } from '../../../../jeux/presentation';
import { messageToast } from '../../../../noyau/toast';
import { langue } from '../../../../textes/i18n';
import { OngletOverlay } from './OngletOverlay';

type Handler = (d: unknown) => void;
type Reponses = Record<string, (args: Record<string, unknown>) => unknown>;

const kestrad = presentationDe('vexora-kestrad')!;

function monter(possede: boolean, reponses: Reponses = {}, dansShell = true) {
  const ecouteurs = new Map<string, Handler>();
  const appels: [string, unknown][] = [];
  const appeler = vi.fn(async (nom: string, args: Record<string, unknown> = {}) => {
    appels.push([nom, args]);
    const r = reponses[nom];
    return r ? r(args) : null;
  });
  const ecouter = (nom: string, h: Handler) => {
    ecouteurs.set(nom, h);
    return () => ecouteurs.delete(nom);
  };
  const etat = creerEtatCadre({ appeler: appeler as never, ecouter: ecouter as never, dansShell, query: '' });
  etat.ecouter();
  const rendu = render(
    <ContexteCadre.Provider value={etat}>
      <OngletOverlay jeu={kestrad} possede={possede} installee={undefined} acheter={() => {}} />
    </ContexteCadre.Provider>,
  );
  const progres = (e: unknown) => act(() => ecouteurs.get('progres')!(e));
  return { rendu, appels, progres, etat };
}

const LIEN = 'https://127.0.0.1:8443/launcher/kestrad/overlay/?id=a%2Fb%20c';
const possedeAvecLien: Reponses = { api: () => ({ status: 200, corps: { ok: true, id: 'a/b c' } }) };

describe('overlay tab', () => {
  beforeEach(() => {
    langue.value = 'fr';
    localStorage.clear();
    messageToast.value = '';
  });

  it('owned: asks the service once for the link, shows it and frames it, sandboxed and titled', async () => {
    const { rendu, appels } = monter(true, possedeAvecLien);
    await screen.findByText(LIEN);
    expect(appels).toEqual([
      ['api', { chemin: kestrad.overlayApi, corps: { action: 'get' } }],
      ['pack_present', { slug: 'vexora-kestrad' }],
    ]);
    const cadre = rendu.container.querySelector('iframe')!;
    expect(cadre.getAttribute('src')).toBe(LIEN);
    expect(cadre.getAttribute('title')).toBe('overlay');
    expect(cadre.getAttribute('sandbox')).toBe('allow-scripts allow-same-origin');
    expect(rendu.container.querySelector('.onglet-overlay__verrou')).toBeNull();
  });

  it('in the preview the frame shows the overlay page without an identifier', async () => {
    const { rendu } = monter(true, possedeAvecLien, false);
    await screen.findByText(LIEN);
    expect(rendu.container.querySelector('iframe')!.getAttribute('src')).toBe(kestrad.overlayBase);
  });

  it('copying the link ticks the overlay preference and says so, twice the same', async () => {
    const copies: string[] = [];
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(async (t: string) => void copies.push(t));
    monter(true, possedeAvecLien);
    await screen.findByText(LIEN);
    for (let i = 0; i < 2; i++) {
      fireEvent.click(screen.getByRole('button', { name: 'Copier' }));
      await waitFor(() => expect(messageToast.value).toBe('Copié !'));
      messageToast.value = '';
    }
    expect(copies).toEqual([LIEN, LIEN]);
    expect(localStorage.getItem('vxg_overlay_vexora-kestrad')).toBe('1');
    expect(localStorage.length).toBe(1);
  });

  it('a refused clipboard stores nothing and shows nothing', async () => {
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new Error('non'));
    monter(true, possedeAvecLien);
    await screen.findByText(LIEN);
    fireEvent.click(screen.getByRole('button', { name: 'Copier' }));
    await new Promise((r) => setTimeout(r, 20));
    expect(localStorage.getItem('vxg_overlay_vexora-kestrad')).toBeNull();
    expect(messageToast.value).toBe('');
  });

  it.each<[string, Reponses['api']]>([
    ['ok false', () => ({ status: 403, corps: { ok: false, error: 'non_possede' } })],
    ['an empty id', () => ({ status: 200, corps: { ok: true, id: '' } })],
    ['an id that is not a text', () => ({ status: 200, corps: { ok: true, id: 42 } })],
    ['a failed call', () => Promise.reject('reseau')],
  ])('%s: the error line instead of the link, and no frame', async (_nom, api) => {
    const { rendu } = monter(true, { api });
    await screen.findByText('Lien indisponible pour le moment.');
    expect(rendu.container.querySelector('iframe')).toBeNull();
    expect(screen.queryByText('Création de ton lien…')).toBeNull();
  });

  it('not owned: no call, both lock banners, the preset still filled', async () => {
    const { rendu, appels } = monter(false, possedeAvecLien);
    await new Promise((r) => setTimeout(r, 10));
    expect(appels).toEqual([]);
    expect(screen.getAllByText('L’overlay perso et les packs sont inclus avec le jeu.')).toHaveLength(2);
    expect(screen.queryByText('Télécharger le pack')).toBeNull();
    expect(rendu.container.querySelectorAll('.onglet-overlay__tuile')).toHaveLength(29);
    expect(rendu.container.querySelector('iframe')).toBeNull();
  });

  it('copying the preset copies the whole list', async () => {
    const copies: string[] = [];
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(async (t: string) => void copies.push(t));
    monter(false);
    fireEvent.click(screen.getByRole('button', { name: 'Copier le preset' }));
    await waitFor(() => expect(messageToast.value).toBe('Copié !'));
    expect(copies[0]!.split('\n').slice(0, 2)).toEqual(['VEXORA KESTRAD — preset Default', 'Rose (1) → Bombes rouges · ×5']);
  });

  it('pack present: the folder button opens the pack folder', async () => {
    const { appels } = monter(true, { ...possedeAvecLien, pack_present: () => true });
    fireEvent.click(await screen.findByRole('button', { name: 'Ouvrir le dossier du pack' }));
    expect(appels.at(-1)).toEqual(['ouvrir_dossier', { quoi: 'pack', slug: 'vexora-kestrad' }]);
  });

  it('a pack download: spinner, only its own progress moves the percentage, then the folder and the toast', async () => {
    let finir: (r: unknown) => void = () => {};
    const { progres, appels, etat } = monter(true, { ...possedeAvecLien, installer_pack: () => new Promise((ok) => (finir = ok)) });
    await screen.findByText(LIEN);
    fireEvent.click(screen.getByRole('button', { name: 'Télécharger le pack' }));
    const bouton = () => document.querySelector<HTMLButtonElement>('.onglet-overlay__pack .bouton--rose')!;
    await waitFor(() => expect(bouton().disabled).toBe(true));
    expect(bouton().textContent).toBe('');
    expect(bouton().querySelector('.spinner')).not.toBeNull();
    await progres({ slug: 'pack:vexora-kestrad', recu: 0, total: 0 });
    expect(bouton().textContent).toBe('');
    // No total yet: no size line under the button.
    expect(document.querySelector('.detail-telechargement')).toBeNull();
    await progres({ slug: 'pack:vexora-kestrad', recu: 333, total: 1000 });
    expect(bouton().textContent).toBe('33 %');
    expect(document.querySelector('.onglet-overlay__pack .detail-telechargement')?.textContent?.replace(/[\u00a0\u202f]/g, ' ')).toBe(
      '0,3 ko sur 1 ko',
    );
    await progres({ slug: 'vexora-kestrad', recu: 900, total: 1000 });
    await progres({ slug: 'pack:zandor', recu: 900, total: 1000 });
    expect(bouton().textContent).toBe('33 %');
    expect(screen.queryByText('Ouvrir le dossier du pack')).toBeNull();
    await act(async () => finir('/home/lina/Documents/Vexora Games - Packs/vexora-kestrad'));
    await screen.findByText('Ouvrir le dossier du pack');
    expect(messageToast.value).toBe('Pack prêt dans /home/lina/Documents/Vexora Games - Packs/vexora-kestrad');
    expect(bouton().disabled).toBe(false);
    expect(bouton().textContent).toBe('Télécharger le pack');
    expect(etat.installations.progres.value['pack:vexora-kestrad']).toBeUndefined();
    expect(appels.filter(([n]) => n === 'installer_pack')).toEqual([['installer_pack', { slug: 'vexora-kestrad' }]]);
  });

  it('a failed pack download: the error as a toast, the button idle again, no folder button', async () => {
    monter(true, { ...possedeAvecLien, installer_pack: () => Promise.reject('session') });
    await screen.findByText(LIEN);
    fireEvent.click(screen.getByRole('button', { name: 'Télécharger le pack' }));
    await waitFor(() => expect(messageToast.value).toBe('Ta session a expiré : reconnecte-toi.'));
    expect(screen.getByRole('button', { name: 'Télécharger le pack' })).toHaveProperty('disabled', false);
    expect(screen.queryByText('Ouvrir le dossier du pack')).toBeNull();
  });

  it('the pack cannot be downloaded while the game itself downloads', async () => {
    const { etat } = monter(true, possedeAvecLien);
    await screen.findByText(LIEN);
    act(() => etat.installations.occuper('vexora-kestrad', 'installe'));
    expect(screen.getByRole('button', { name: 'Télécharger le pack' })).toHaveProperty('disabled', true);
  });
});
