import { fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HoteDialogues } from '../../../composants/dialogues/HoteDialogues';
import { BarreTitre } from '../../../cadre/BarreTitre';
import { ContexteCadre, creerEtatCadre } from '../../../cadre/etat';
import type { Profil } from '../../../domaine/profil';
import { presentationDe } from '../../../jeux/presentation';
import { langue } from '../../../textes/i18n';
import { ADRESSE_CGV, ouvrirAchat } from './DialogueAchat';

const SLUG = 'vexora-kestrad';
const espaces = (s: string | null | undefined) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ');

const profil = (paypal = true): Profil => ({
  ok: true,
  compte: { id: 1, nom: 'Lina', discord: 'lina', avatar: '', compte_vexora: false, premium: false, premium_jusqua: null },
  jeux: [{ slug: SLUG, nom: 'VEXORA KESTRAD', prix: 39.5, acces: null, achat: null }],
  vente: { active: true, mode: 'test', paypal },
});

type Reponse = { status: number; corps: unknown } | Error;

/**
 * A service answering "games/achat.php" with `depart` and each "games/achat-etat.php" with the next
 * state of `etats` (the last one repeats); every call is recorded.
 */
async function monter({ depart, etats = ['attente'], paypal = true }: { depart: Reponse; etats?: string[]; paypal?: boolean }) {
  const appels: { chemin: string; corps: unknown }[] = [];
  let n = 0;
  const appeler = vi.fn(async (nom: string, args: { chemin: string; corps: unknown }) => {
    if (nom !== 'api') return null;
    appels.push(args);
    if (args.chemin === 'games/achat.php') {
      if (depart instanceof Error) throw depart.message;
      return depart;
    }
    if (args.chemin === 'games/achat-etat.php') return { status: 200, corps: { ok: true, etat: etats[Math.min(n++, etats.length - 1)] } };
    if (args.chemin === 'games/moi.php') return { status: 200, corps: { ...profil(paypal), jeux: [{ ...profil().jeux[0]!, acces: 'achat' }] } };
    return null;
  });
  const cadre = creerEtatCadre({ appeler: appeler as never, ecouter: () => () => {}, dansShell: true, query: '' });
  cadre.session.connecte.value = true;
  cadre.session.profil.value = profil(paypal);
  cadre.ouvrirJeu(SLUG);
  render(
    <ContexteCadre.Provider value={cadre}>
      <BarreTitre />
      <HoteDialogues dialogues={cadre.dialogues} />
    </ContexteCadre.Provider>,
  );
  ouvrirAchat(cadre, presentationDe(SLUG)!);
  // Rendered, and the host's Escape listener in place (effects run after the next frame).
  await vi.advanceTimersByTimeAsync(200);
  const chemins = () => appels.map((a) => a.chemin);
  return { cadre, appels, chemins };
}

const racine = () => document.querySelector<HTMLElement>('.achat');
const bouton = (classe: string) => document.querySelector<HTMLButtonElement>(`.achat__${classe}`);
const cocher = () => fireEvent.click(document.querySelector<HTMLInputElement>('.achat__renonciation input')!);
const laisserPasser = (ms = 0) => vi.advanceTimersByTimeAsync(ms);

let ouvertures: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  langue.value = 'fr';
  vi.useFakeTimers();
  ouvertures = vi.spyOn(window, 'open').mockImplementation(() => null);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const PAGE = 'https://127.0.0.1:8443/paiement/VXG-ABC123';
const DEPART_OK = { status: 200, corps: { ok: true, url: PAGE, commande: 'VXG-ABC123' } };

describe('purchase dialog', () => {
  it('shows the price, the three benefits, both payment buttons locked until the waiver is ticked', async () => {
    await monter({ depart: DEPART_OK });
    expect(espaces(racine()!.querySelector('.achat__prix')!.textContent)).toBe('39,50 €');
    expect(racine()!.querySelectorAll('.achat__avantages li')).toHaveLength(3);
    expect(espaces(bouton('carte')!.textContent)).toBe('Payer 39,50 € par carte');
    expect(bouton('paypal')!.textContent).toBe('Payer avec PayPal');
    expect(bouton('carte')!.disabled).toBe(true);
    expect(bouton('paypal')!.disabled).toBe(true);
    cocher();
    await laisserPasser();
    expect(bouton('carte')!.disabled).toBe(false);
    expect(bouton('paypal')!.disabled).toBe(false);
    fireEvent.click(bouton('lien-cgv')!);
    expect(ouvertures).toHaveBeenCalledWith(ADRESSE_CGV, '_blank', 'noopener,noreferrer');
    expect(ADRESSE_CGV).toBe('https://127.0.0.1:8443/cgv.php#vexora-games');
  });

  it('without PayPal in the sale settings only the card button is offered', async () => {
    await monter({ depart: DEPART_OK, paypal: false });
    expect(bouton('carte')).not.toBeNull();
    expect(bouton('paypal')).toBeNull();
  });

  it('paid: opens the page, polls every 3 s, thanks for 1.6 s, then reloads the profile and closes', async () => {
    const { appels, chemins, cadre } = await monter({ depart: DEPART_OK, etats: ['attente', 'paye'] });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton('carte')!);
    await laisserPasser();
    expect(appels[0]).toEqual({ chemin: 'games/achat.php', corps: { jeu: SLUG, renonciation: true, fournisseur: 'stripe' } });
    expect(ouvertures).toHaveBeenCalledWith(PAGE, '_blank', 'noopener,noreferrer');
    expect(racine()!.dataset.paiement).toBe('attente');
    expect(screen.getByText('Termine le paiement dans ton navigateur. Cette fenêtre se met à jour toute seule.')).toBeTruthy();
    expect(bouton('carte')).toBeNull();
    expect(document.querySelector<HTMLInputElement>('.achat__renonciation input')!.disabled).toBe(true);

    await laisserPasser(2_999);
    expect(chemins()).toEqual(['games/achat.php']);
    await laisserPasser(1);
    expect(appels[1]).toEqual({ chemin: 'games/achat-etat.php', corps: { commande: 'VXG-ABC123' } });
    await laisserPasser(3_000);
    expect(screen.getByText('Merci ! VEXORA KESTRAD est à toi.')).toBeTruthy();
    expect(racine()!.querySelector('.achat__renonciation')).toBeNull();
    await laisserPasser(1_599);
    expect(chemins()).not.toContain('games/moi.php');
    await laisserPasser(1);
    expect(chemins().at(-1)).toBe('games/moi.php');
    expect(racine()).toBeNull();
    expect(cadre.session.profil.value!.jeux[0]!.acces).toBe('achat');
    await laisserPasser(60_000);
    expect(chemins().filter((c) => c === 'games/achat-etat.php')).toHaveLength(2);
  });

  it('cancelled in the browser: its text, both buttons back, the waiver still ticked', async () => {
    const { chemins } = await monter({ depart: DEPART_OK, etats: ['annule'] });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton('paypal')!);
    await laisserPasser(3_000);
    expect(screen.getByText('Paiement annulé. Rien n’a été débité.')).toBeTruthy();
    expect(racine()!.dataset.paiement).toBe('');
    expect(bouton('carte')!.disabled).toBe(false);
    expect(bouton('paypal')!.disabled).toBe(false);
    const case_ = document.querySelector<HTMLInputElement>('.achat__renonciation input')!;
    expect([case_.checked, case_.disabled]).toEqual([true, false]);
    await laisserPasser(30_000);
    expect(chemins().filter((c) => c === 'games/achat-etat.php')).toHaveLength(1);
  });

  it.each<[string, 'carte' | 'paypal', Reponse, string]>([
    ['sale closed', 'carte', { status: 403, corps: { ok: false, error: 'vente_fermee' } }, 'La vente ouvre bientôt. Rien n’a été débité.'],
    ['already owned', 'carte', { status: 409, corps: { ok: false, error: 'deja' } }, 'Tu as déjà ce jeu.'],
    ['PayPal failed', 'paypal', { status: 502, corps: { ok: false, error: 'paypal' } }, 'PayPal n’a pas pu démarrer. Réessaie ou paie par carte.'],
    ['PayPal not open', 'paypal', { status: 403, corps: { ok: false, error: 'paypal_indisponible' } }, 'PayPal n’est pas encore ouvert : paie par carte.'],
    ['unknown code, even for PayPal', 'paypal', { status: 400, corps: { ok: false, error: 'fournisseur' } }, 'Le paiement n’a pas pu démarrer. Réessaie dans un instant.'],
    ['no answer', 'carte', new Error('reseau'), 'Le paiement n’a pas pu démarrer. Réessaie dans un instant.'],
    ['200 without an order', 'carte', { status: 200, corps: { ok: true, url: PAGE } }, 'Le paiement n’a pas pu démarrer. Réessaie dans un instant.'],
    ['a payment page that is not https', 'carte', { status: 200, corps: { ok: true, url: 'http://127.0.0.1/paiement/X', commande: 'X' } }, 'Le paiement n’a pas pu démarrer. Réessaie dans un instant.'],
  ])('refused start (%s): its text, nothing opened, both buttons back', async (_cas, moyen, depart, texte) => {
    const { chemins } = await monter({ depart });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton(moyen)!);
    await laisserPasser();
    expect(document.querySelector('.achat__erreur')!.textContent).toBe(texte);
    expect(ouvertures).not.toHaveBeenCalled();
    expect(bouton('carte')!.disabled).toBe(false);
    expect(bouton('paypal')!.disabled).toBe(false);
    await laisserPasser(10_000);
    expect(chemins()).toEqual(['games/achat.php']);
  });

  it('while waiting Escape and the veil do nothing; the cross closes and no state is asked afterwards', async () => {
    const { chemins } = await monter({ depart: DEPART_OK, etats: ['attente'] });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton('carte')!);
    await laisserPasser(3_000);
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.click(document.querySelector('.voile')!);
    await laisserPasser();
    expect(racine()).not.toBeNull();
    const avant = chemins().length;
    fireEvent.click(document.querySelector('.achat__croix')!);
    await laisserPasser();
    expect(racine()).toBeNull();
    await laisserPasser(10 * 60_000);
    expect(chemins()).toHaveLength(avant);
  });

  it('before any payment Escape closes the dialog', async () => {
    await monter({ depart: DEPART_OK });
    fireEvent.keyDown(window, { key: 'Escape' });
    await laisserPasser();
    expect(racine()).toBeNull();
  });

  it('stops polling after 35 minutes and stays waiting', async () => {
    const { chemins } = await monter({ depart: DEPART_OK, etats: ['attente'] });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton('carte')!);
    await laisserPasser(40 * 60_000);
    expect(chemins().filter((c) => c === 'games/achat-etat.php')).toHaveLength(700);
    expect(racine()!.dataset.paiement).toBe('attente');
  });

  it('a sign-out while waiting ends the polling', async () => {
    const { chemins, cadre } = await monter({ depart: DEPART_OK, etats: ['attente'] });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton('carte')!);
    await laisserPasser(3_000);
    cadre.session.deconnecter();
    await laisserPasser();
    const avant = chemins().length;
    await laisserPasser(60_000);
    expect(chemins()).toHaveLength(avant);
  });

  it.each([
    ['"Mes jeux"', () => screen.getByText('Mes jeux'), { nom: 'biblio' }],
    ['"Compte"', () => screen.getByText('Compte'), { nom: 'compte' }],
    ['the account chip', () => document.querySelector('.puce-utilisateur')!, { nom: 'compte' }],
  ])('leaving the game screen through %s closes the dialog and ends the polling', async (_cas, cible, route) => {
    const { chemins, cadre } = await monter({ depart: DEPART_OK, etats: ['attente'] });
    cocher();
    await laisserPasser();
    fireEvent.click(bouton('carte')!);
    await laisserPasser(3_000);
    expect(chemins().filter((c) => c === 'games/achat-etat.php')).toHaveLength(1);
    fireEvent.click(cible());
    await laisserPasser();
    expect(cadre.route.value).toEqual(route);
    expect(racine()).toBeNull();
    expect(document.querySelector('.voile')).toBeNull();
    const avant = chemins().length;
    await laisserPasser(60_000);
    expect(chemins()).toHaveLength(avant);
  });

  it('no profile entry for the game: no dialog', () => {
    const cadre = creerEtatCadre({ appeler: vi.fn() as never, ecouter: () => () => {}, dansShell: true, query: '' });
    cadre.session.profil.value = { ...profil(), jeux: [] };
    ouvrirAchat(cadre, presentationDe(SLUG)!);
    expect(cadre.dialogues.courant.value).toBeNull();
  });
});
