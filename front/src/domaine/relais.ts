import { signal } from '@preact/signals';
import { CONFIGURATION } from '../jeux/catalogue';
import type { EntreeJournal, EtatRelais } from '../noyau/commandes';
import type { Pont } from './dependances';

export const PORT_RELAIS = CONFIGURATION.port_relais;
export const TAILLE_JOURNAL = CONFIGURATION.taille_journal;

/** Where something listens on this machine, as a streaming tool is given it ("127.0.0.1:7480"). */
export const adresseLocale = (port: number) => `127.0.0.1:${port}`;

/** A link through the relay on `port` to a game (by its short name) and one of its paths. */
export const lienRelais = (port: number, court: string, chemin: string) => `http://${adresseLocale(port)}/${court}/${chemin}`;

/** The relay's status and journal: read on demand, then kept live by the "relais" events. */
export function creerRelais(pont: Pont) {
  const etat = signal<EtatRelais>({ erreur: null, journal: [], port: PORT_RELAIS });
  /** False until a read succeeded: a screen then knows the journal is real, not the empty default. */
  const lu = signal(false);

  async function lire(): Promise<boolean> {
    try {
      const e = await pont.appeler('relais_etat');
      if (!e || typeof e !== 'object') return false;
      etat.value = { erreur: e.erreur ?? null, journal: Array.isArray(e.journal) ? e.journal : [], port: e.port ?? PORT_RELAIS };
      lu.value = true;
      return true;
    } catch {
      return false;
    }
  }

  /**
   * True when the relay could not start (its port held by another program): a call to that port
   * would reach that program. Reads the state first when no read succeeded yet; a state that
   * cannot be read decides nothing.
   */
  async function arrete(): Promise<boolean> {
    if (!lu.value) await lire();
    return lu.value && typeof etat.value.erreur === 'string';
  }

  /** The list empties at once; a relay that cannot be emptied is not worth an error to the user. */
  async function vider(): Promise<void> {
    etat.value = { ...etat.value, journal: [] };
    await pont.appeler('relais_vider').catch(() => {});
  }

  function ajouter(entree: EntreeJournal): void {
    etat.value = { ...etat.value, journal: [entree, ...etat.value.journal].slice(0, TAILLE_JOURNAL) };
  }

  let desabonner: (() => void) | null = null;
  function ecouter(): () => void {
    desabonner ??= pont.ecouter('relais', (e) => {
      if (e && typeof e === 'object' && typeof e.jeu === 'string') ajouter(e);
    });
    return () => {
      desabonner?.();
      desabonner = null;
    };
  }

  return { etat, lu, lire, arrete, vider, ecouter };
}

export type Relais = ReturnType<typeof creerRelais>;
