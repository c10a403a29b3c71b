import { estCleApp, type CleApp } from '../../textes/i18n';
import { signal } from '@preact/signals';
import type { appeler as appelerType } from '../../noyau/pont';

export const INTERVALLE_MS = 2_000;
export const LIMITE_MS = 10 * 60_000;

const CODES_CONNUS = ['non_configure', 'reseau', 'expire', 'annule', 'trop'];

/** Key of the text shown for a sign-in error code; unknown codes share the generic text. */
export function cleErreurConnexion(code: string): CleApp {
  const cle = `cx.err.${code}`;
  return CODES_CONNUS.includes(code) && estCleApp(cle) ? cle : 'cx.err.autre';
}

export interface DependancesConnexion {
  appeler: typeof appelerType;
  /** The frame's "signed in" step. */
  succes: () => void;
  /** Turns a code into the message shown. */
  texte: (code: string) => string;
  attendre?: (ms: number) => Promise<void>;
  maintenant?: () => number;
}

const dormir = (ms: number) => new Promise<void>((fin) => setTimeout(fin, ms));
const enTexte = (e: unknown) => (typeof e === 'string' ? e : e instanceof Error ? e.message : String(e));

export function creerConnexion(deps: DependancesConnexion) {
  const attendre = deps.attendre ?? dormir;
  const maintenant = deps.maintenant ?? Date.now;
  const enAttente = signal(false);
  const erreur = signal('');
  // Each attempt has its own mark: a cancelled loop still sleeping can never wake up a newer attempt.
  let active: object | null = null;
  let demarrage = false;

  async function demarrer(): Promise<void> {
    if (active || demarrage) return;
    erreur.value = '';
    demarrage = true;
    try {
      await deps.appeler('connexion_demarrer');
    } catch (e) {
      erreur.value = deps.texte(enTexte(e));
      return;
    } finally {
      demarrage = false;
    }
    const moi = {};
    active = moi;
    enAttente.value = true;
    const debut = maintenant();
    const finir = (message: string) => {
      active = null;
      enAttente.value = false;
      erreur.value = message;
    };
    while (active === moi && maintenant() - debut < LIMITE_MS) {
      await attendre(INTERVALLE_MS);
      if (active !== moi) return;
      let reponse: string;
      try {
        reponse = await deps.appeler('connexion_attendre');
      } catch (e) {
        const code = enTexte(e);
        if (active !== moi) return;
        if (code === 'reseau') continue;
        return finir(deps.texte(code));
      }
      if (active !== moi) return;
      if (reponse === 'ok') {
        active = null;
        enAttente.value = false;
        deps.succes();
        return;
      }
    }
    if (active === moi) finir(deps.texte('expire'));
  }

  /** Nothing is sent to the back end: the loop notices at its next turn and ends quietly. */
  function annuler(): void {
    active = null;
    enAttente.value = false;
  }

  return { enAttente, erreur, demarrer, annuler, quitter: annuler };
}

export type Connexion = ReturnType<typeof creerConnexion>;
