import type { Signal } from '@preact/signals';
import { createContext } from 'preact';
import { useContext, useMemo } from 'preact/hooks';
import type { Dialogues } from '../domaine/dialogues';
import type { Installations } from '../domaine/installations';
import { creerPreferences, type Preferences } from '../domaine/preferences';
import type { StoreManques } from '../domaine/manques';
import { PORT_RELAIS, type Relais } from '../domaine/relais';
import type { Session } from '../domaine/session';
import type { appeler } from '../noyau/pont';
import type { MiseAJour } from './compte/miseAJour';
import type { StoreActivite } from './jeu/onglets/liens/activite/activite';
import type { Onglet, Route } from './routes';

/**
 * What the screens receive from the frame: the stores it composed once, and where the window is.
 * Written here, under the screens, so that they never import the frame that shows them.
 */
export interface EtatCadre {
  dansShell: boolean;
  /** The page is an app window of the system's browser, which draws its own window controls. */
  fenetreNavigateur: boolean;
  /** The preview's address asks for the purchase dialog at once. */
  achatDemande: boolean;
  appeler: typeof appeler;
  route: Signal<Route>;
  session: Session;
  installations: Installations;
  relais: Relais;
  manques: StoreManques;
  activite: StoreActivite;
  dialogues: Dialogues;
  miseAJour: MiseAJour;
  preferences: Preferences;
  demarrer: () => Promise<void>;
  ecouter: () => () => void;
  ouvrirJeu: (slug: string, onglet?: Onglet) => void;
  retourBiblio: () => void;
  ouvrirCompte: () => void;
}

export const ContexteCadre = createContext<EtatCadre | null>(null);

export function useCadre(): EtatCadre {
  const etat = useContext(ContexteCadre);
  if (!etat) throw new Error('useCadre outside the frame');
  return etat;
}

/** The port the relay says it listens on; the configuration's outside a frame or before it answered. */
export function usePortRelais(): number {
  return useContext(ContexteCadre)?.relais.etat.value.port ?? PORT_RELAIS;
}

/** The frame's shared preferences; a tab shown alone (outside any frame) keeps its own over the same storage. */
export function usePreferences(): Preferences {
  const cadre = useContext(ContexteCadre);
  const seules = useMemo(() => (cadre ? null : creerPreferences()), [cadre]);
  return cadre?.preferences ?? seules!;
}
