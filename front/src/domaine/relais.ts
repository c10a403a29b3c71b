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

/** One journal entry as text, its members in a fixed order: the same call read or heard. */
const cleEntree = (e: EntreeJournal) => JSON.stringify(Object.keys(e).sort().map((k) => [k, (e as unknown as Record<string, unknown>)[k]]));

/** The relay's status and journal: read on demand, then kept live by the "relais" events. */
export function creerRelais(pont: Pont) {
  const etat = signal<EtatRelais>({ erreur: null, journal: [], port: PORT_RELAIS });
  /** False until a read succeeded: a screen then knows the journal is real, not the empty default. */
  const lu = signal(false);
  /** The live entries heard while a read is on its way, one list per read in flight. */
  const pendantLectures = new Set<EntreeJournal[]>();

  async function lire(): Promise<boolean> {
    const pendant: EntreeJournal[] = [];
    pendantLectures.add(pendant);
    try {
      const e = await pont.appeler('relais_etat');
      if (!e || typeof e !== 'object') return false;
      const journal = Array.isArray(e.journal) ? e.journal : [];
      // A call the relay handled after it answered came as an event meanwhile: it stays, on top.
      const connues = new Set(journal.map(cleEntree));
      const apres = pendant.filter((x) => !connues.has(cleEntree(x))).reverse();
      etat.value = { erreur: e.erreur ?? null, journal: [...apres, ...journal].slice(0, TAILLE_JOURNAL), port: e.port ?? PORT_RELAIS };
      lu.value = true;
      return true;
    } catch {
      return false;
    } finally {
      pendantLectures.delete(pendant);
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
    for (const l of pendantLectures) l.push(entree);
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
