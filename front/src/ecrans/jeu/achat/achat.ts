import { signal } from '@preact/signals';
import type { appeler as appelerType } from '../../../noyau/pont';
import type { CleApp } from '../../../textes/i18n';

export const CHEMIN_ACHAT = 'games/achat.php';
export const CHEMIN_ETAT_ACHAT = 'games/achat-etat.php';
export const PAUSE_SONDAGE = 3_000;
export const DUREE_MAX_ATTENTE = 35 * 60_000;
export const DUREE_MERCI = 1_600;

export type Fournisseur = 'stripe' | 'paypal';
/** null: nothing under way; "envoi"/"envoiPP": the card or PayPal start; "attente": paying in the browser; "ok": paid. */
export type EtatPaiement = null | 'envoi' | 'envoiPP' | 'attente' | 'ok';

const REFUS_CONNUS = ['vente_fermee', 'deja', 'paypal', 'paypal_indisponible'] as const;

/** The service's refusal code, as the text the dialog shows (anything unknown is the generic one). */
export function cleRefus(code: unknown): CleApp {
  return (REFUS_CONNUS as readonly unknown[]).includes(code) ? (`a.err.${code as (typeof REFUS_CONNUS)[number]}` as const) : 'a.err.autre';
}

export interface DependancesAchat {
  slug: string;
  appeler: typeof appelerType;
  /** Opens the payment page in the browser. */
  ouvrir: (url: string) => void;
  /** Paid: reload the profile (the dialog closes afterwards). */
  recharger: () => Promise<void>;
  /** The session is gone (the service answered 401): the frame shows the sign-in screen. */
  sessionPerdue: () => void;
  /** Closes the dialog that shows this purchase. */
  fermerDialogue: () => void;
}

interface Reponse {
  status: number;
  corps: Record<string, unknown>;
}

/**
 * One purchase, from the waiver to the paid order. It lives as long as its dialog: `fin()` is called
 * when the dialog goes away, and nothing is asked of the service after that.
 */
export function creerAchat(d: DependancesAchat) {
  const renonciation = signal(false);
  const paiement = signal<EtatPaiement>(null);
  const erreur = signal<CleApp | null>(null);
  let ouvert = true;
  const reveils = new Set<() => void>();

  /** A pause that the end of the dialog cuts short (the loop then sees `ouvert` false and stops). */
  const pause = (ms: number) =>
    new Promise<void>((fini) => {
      const reveil = () => {
        clearTimeout(minuteur);
        reveils.delete(reveil);
        fini();
      };
      const minuteur = setTimeout(reveil, ms);
      reveils.add(reveil);
    });

  /** A failed call counts as no answer. */
  async function service(chemin: string, corps: Record<string, string | boolean>): Promise<Reponse | null> {
    try {
      const r = await d.appeler('api', { chemin, corps });
      if (typeof r !== 'object' || r === null) return null;
      const c = r.corps;
      return { status: r.status, corps: typeof c === 'object' && c !== null && !Array.isArray(c) ? (c as Record<string, unknown>) : {} };
    } catch {
      return null;
    }
  }

  async function payer(fournisseur: Fournisseur): Promise<void> {
    if (!renonciation.value || paiement.value !== null || !ouvert) return;
    erreur.value = null;
    paiement.value = fournisseur === 'stripe' ? 'envoi' : 'envoiPP';
    const r = await service(CHEMIN_ACHAT, { jeu: d.slug, renonciation: true, fournisseur });
    if (!ouvert) return;
    if (r?.status === 401) return d.sessionPerdue();
    const url = r?.corps.url;
    const commande = r?.corps.commande;
    // Only an https page is ever opened: an order whose page cannot be shown is not waited for.
    const pageSure = typeof url === 'string' && url.startsWith('https://');
    if (r?.status !== 200 || !pageSure || typeof commande !== 'string' || commande === '') {
      erreur.value = cleRefus(r?.corps.error);
      paiement.value = null;
      return;
    }
    d.ouvrir(url);
    paiement.value = 'attente';
    await attendre(commande);
  }

  async function attendre(commande: string): Promise<void> {
    const debut = Date.now();
    while (ouvert && Date.now() - debut < DUREE_MAX_ATTENTE) {
      await pause(PAUSE_SONDAGE);
      if (!ouvert) return;
      const r = await service(CHEMIN_ETAT_ACHAT, { commande });
      if (!ouvert) return;
      if (r?.status === 401) return d.sessionPerdue();
      const etat = r?.corps.etat;
      if (etat === 'paye') {
        paiement.value = 'ok';
        await pause(DUREE_MERCI);
        // Paid is paid: the profile is reloaded even if the dialog was closed during the thanks.
        await d.recharger();
        if (ouvert) d.fermerDialogue();
        return;
      }
      if (etat === 'annule') {
        erreur.value = 'a.err.annule';
        paiement.value = null;
        return;
      }
    }
    // 35 minutes without a final state: the dialog stays as it is until the user closes it.
  }

  return {
    renonciation,
    paiement,
    erreur,
    payer,
    /** Escape and the veil close the dialog, except while the payment is under way in the browser. */
    fermable: () => paiement.value !== 'attente',
    fin: () => {
      ouvert = false;
      for (const r of [...reveils]) r();
    },
  };
}

export type AchatEnCours = ReturnType<typeof creerAchat>;
