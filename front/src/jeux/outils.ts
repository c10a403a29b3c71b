export type IdOutil = 'tikfinity' | 'synclive' | 'tik360' | 'streamtoearn' | 'autre';

/**
 * A streaming tool. `relais`: its links go to the local relay, which finds the viewer in whatever
 * the tool sends. `direct`: its links go straight to the game and carry the nickname through a
 * variable of the tool. `pseudo`: a nickname variable that the tool's relay links carry ('' = none).
 */
export interface Outil {
  id: IdOutil;
  nom: string;
  mode: 'relais' | 'direct';
  pseudo: string;
  couleur: string;
}

export const VARIABLE_PAR_DEFAUT = '{nickname}';

export const OUTILS: readonly Outil[] = [
  { id: 'tikfinity', nom: 'TikFinity', mode: 'relais', pseudo: '', couleur: '#ff3d71' },
  { id: 'synclive', nom: 'SyncLive', mode: 'relais', pseudo: '', couleur: '#7c5cff' },
  { id: 'tik360', nom: 'Tik360', mode: 'relais', pseudo: '', couleur: '#25c2ee' },
  { id: 'streamtoearn', nom: 'StreamToEarn', mode: 'relais', pseudo: VARIABLE_PAR_DEFAUT, couleur: '#ffb02e' },
  { id: 'autre', nom: 'Autre outil', mode: 'direct', pseudo: VARIABLE_PAR_DEFAUT, couleur: '#9aa4b8' },
];

/** The tool of that id; an unknown or empty id gives TikFinity. */
export function outilDe(id: string | null | undefined): Outil {
  return OUTILS.find((o) => o.id === id) ?? OUTILS[0]!;
}
