import { effect, signal } from '@preact/signals';
import type { Pont } from '../../../../../domaine/dependances';
import { TAILLE_JOURNAL, type Relais } from '../../../../../domaine/relais';
import type { EntreeJournal } from '../../../../../noyau/commandes';
import { compter, elaguer, type Activite } from './compter';

/** The back end's journal is read without checking its types: an entry that cannot be counted is skipped. */
function valide(e: unknown): e is EntreeJournal {
  if (!e || typeof e !== 'object') return false;
  const x = e as Record<string, unknown>;
  return typeof x.jeu === 'string' && typeof x.route === 'string' && typeof x.ok === 'boolean' && Number.isFinite(x.heure);
}

/** Two deliveries of one call (as an event, then in the journal read) have the same key. */
const cleEntree = (e: EntreeJournal) => JSON.stringify([e.heure, e.jeu, e.route, e.viewer, e.outil, e.methode, e.ok, e.detail]);

/**
 * Each game's calls per minute and its most fired actions since the page started, kept for the
 * whole window so that leaving the tab loses nothing. Counted from the "relais" events and, once,
 * from the first journal the relay store manages to read.
 */
export function creerActivite(pont: Pick<Pont, 'ecouter'>, relais: Pick<Relais, 'etat' | 'lu'>, maintenant: () => number = () => Date.now()) {
  const etat = signal<Activite>(new Map());
  let seme = false;
  // The calls heard before that read: the journal holds them too, and they count once.
  let entendues: string[] = [];

  function ajouter(e: EntreeJournal): void {
    const t = maintenant();
    // Peeked: the seed runs inside an effect, which must not come to depend on the counts.
    etat.value = compter(elaguer(etat.peek(), t), e, t);
  }

  function entendre(e: unknown): void {
    if (!valide(e)) return;
    if (!seme) entendues = [...entendues, cleEntree(e)].slice(-TAILLE_JOURNAL);
    ajouter(e);
  }

  function semer(journal: readonly unknown[]): void {
    if (seme) return;
    seme = true;
    const deja = new Map<string, number>();
    for (const c of entendues) deja.set(c, (deja.get(c) ?? 0) + 1);
    entendues = [];
    // The journal comes newest first: counted oldest first, as the calls came.
    for (const e of [...journal].reverse()) {
      if (!valide(e)) continue;
      const c = cleEntree(e);
      const n = deja.get(c) ?? 0;
      if (n > 0) deja.set(c, n - 1);
      else ajouter(e);
    }
  }

  let desabonner: (() => void) | null = null;
  function ecouter(): () => void {
    if (!desabonner) {
      const finEvenements = pont.ecouter('relais', entendre);
      const finSemis = effect(() => {
        if (relais.lu.value) semer(relais.etat.peek().journal);
      });
      desabonner = () => {
        finEvenements();
        finSemis();
      };
    }
    return () => {
      desabonner?.();
      desabonner = null;
    };
  }

  return { etat, maintenant, ecouter };
}

export type StoreActivite = ReturnType<typeof creerActivite>;
