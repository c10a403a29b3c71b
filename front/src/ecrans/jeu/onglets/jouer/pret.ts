import type { EntreeJournal } from '../../../../noyau/commandes';

/** The streamer's links work once the journal holds at least one call that reached this game. */
export function liensColles(journal: readonly EntreeJournal[], court: string): boolean {
  return journal.some((e) => e.jeu === court && e.ok === true);
}
