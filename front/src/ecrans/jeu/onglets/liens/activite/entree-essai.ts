import type { EntreeJournal } from '../../../../../noyau/commandes';

/** A forwarded kestrad call at `heure`, for the chart's tests; `autre` changes any member. */
export const entreeEssai = (heure: number, autre: Partial<EntreeJournal> = {}): EntreeJournal => ({
  heure,
  jeu: 'kestrad',
  route: 'bombe',
  viewer: 'luna',
  outil: 'TikFinity',
  methode: 'POST',
  ok: true,
  detail: '',
  ...autre,
});
