import { computed, signal } from '@preact/signals';
import { texteDeRejet } from '../noyau/pont';
import type { EntreeJournal, Manques } from '../noyau/commandes';
import type { Pont } from './dependances';

/** While calls are kept for a game that does not answer, its port is tried this often (and never otherwise). */
export const INTERVALLE_SONDE_MS = 4000;

const DETAIL_SANS_REPONSE = 'jeu fermé';

/** The back end's answer is read without trusting its types: what is not a kept call is left out. */
function lireManques(v: unknown): Manques {
  const r: Manques = {};
  if (!v || typeof v !== 'object' || Array.isArray(v)) return r;
  for (const [court, jeu] of Object.entries(v as Record<string, unknown>)) {
    if (!jeu || typeof jeu !== 'object') continue;
    const { appels, joignable } = jeu as { appels?: unknown; joignable?: unknown };
    const liste = Array.isArray(appels) ? appels.filter((a) => a && typeof a === 'object' && Number.isInteger(a.id)) : [];
    if (liste.length > 0) r[court] = { appels: liste, joignable: joignable === true };
  }
  return r;
}

export interface BilanEnvoi {
  envoyes: number;
  restants: number;
}

/**
 * The calls the relay kept because their game did not answer, per game. Read on demand, kept live
 * by the "relais" events (a failed call adds one, a replay that reached the game removes it, and a
 * call that reached a game shows the game is back). A screen follows one game: only while that
 * game has kept calls and does not answer, the list is read again at a modest pace, which is when
 * the back end tries the game's port.
 */
export function creerManques(pont: Pont, attendre: (ms: number, f: () => void) => () => void = minuteur) {
  const etat = signal<Manques>({});
  /** The games whose calls are being sent from this window. */
  const envois = signal<ReadonlySet<string>>(new Set());

  async function lire(): Promise<boolean> {
    try {
      etat.value = lireManques(await pont.appeler('relais_manques'));
      return true;
    } catch {
      return false;
    }
  }

  function changer(court: string, f: (jeu: Manques[string] | undefined) => Manques[string] | undefined): void {
    const suivant = { ...etat.value };
    const jeu = f(suivant[court]);
    if (jeu && jeu.appels.length > 0) suivant[court] = jeu;
    else delete suivant[court];
    etat.value = suivant;
  }

  function entendre(e: EntreeJournal): void {
    const id = e.manque;
    if (e.rejeu === true && typeof id === 'number') {
      // Sent again: gone from the store unless the game still did not answer.
      const sansReponse = !e.ok && e.detail === DETAIL_SANS_REPONSE;
      changer(e.jeu, (j) => j && (sansReponse ? { ...j, joignable: false } : { ...j, appels: j.appels.filter((a) => a.id !== id) }));
    } else if (!e.ok && typeof id === 'number') {
      const appel = { heure: e.heure, id, outil: e.outil, route: e.route, viewer: e.viewer };
      changer(e.jeu, (j) => ({ appels: [...(j?.appels ?? []).filter((a) => a.id !== id), appel], joignable: false }));
    } else if (e.ok) {
      // A call that reached the game: it answers again.
      changer(e.jeu, (j) => j && { ...j, joignable: true });
    }
  }

  let desabonner: (() => void) | null = null;
  function ecouter(): () => void {
    desabonner ??= pont.ecouter('relais', (e) => {
      if (e && typeof e === 'object' && typeof e.jeu === 'string') entendre(e);
    });
    return () => {
      desabonner?.();
      desabonner = null;
    };
  }

  /** Reads once, then again every few seconds while the game has kept calls and does not answer. */
  function suivre(court: string): () => void {
    let fini = false;
    let annuler: (() => void) | null = null;
    const attend = computed(() => {
      const j = etat.value[court];
      return j !== undefined && !j.joignable;
    });
    const planifier = () => {
      annuler?.();
      annuler = null;
      if (fini || !attend.peek()) return;
      annuler = attendre(INTERVALLE_SONDE_MS, () => {
        annuler = null;
        void lire().then(planifier);
      });
    };
    // A call kept while the tab is open starts the probing; the game answering stops it.
    const finAbonnement = attend.subscribe(() => {
      if (annuler === null) planifier();
    });
    void lire().then(planifier);
    return () => {
      fini = true;
      annuler?.();
      finAbonnement();
    };
  }

  /** Sends one game's kept calls; the error text when the back end refused. */
  async function envoyer(court: string): Promise<BilanEnvoi | string> {
    if (envois.value.has(court)) return 'envoi_en_cours';
    envois.value = new Set([...envois.value, court]);
    try {
      return await pont.appeler('relais_envoyer_manques', { jeu: court });
    } catch (e) {
      return texteDeRejet(e);
    } finally {
      const reste = new Set(envois.value);
      reste.delete(court);
      envois.value = reste;
      await lire();
    }
  }

  async function oublier(court: string): Promise<void> {
    changer(court, () => undefined);
    await pont.appeler('relais_oublier_manques', { jeu: court }).catch(() => {});
  }

  /** Sends one kept call again: true when the game took it; the error text when the back end refused. */
  async function renvoyer(id: number): Promise<boolean | string> {
    try {
      const r = await pont.appeler('relais_renvoyer', { id });
      return r?.envoye === true;
    } catch (e) {
      return texteDeRejet(e);
    } finally {
      await lire();
    }
  }

  /** True when this call is still kept (a journal entry may show "Renvoyer"). */
  const garde = (court: string, id: number | undefined) =>
    typeof id === 'number' && (etat.value[court]?.appels.some((a) => a.id === id) ?? false);

  return { etat, envois, lire, entendre, ecouter, suivre, envoyer, oublier, renvoyer, garde };
}

function minuteur(ms: number, f: () => void): () => void {
  const t = setTimeout(f, ms);
  return () => clearTimeout(t);
}

export type StoreManques = ReturnType<typeof creerManques>;
