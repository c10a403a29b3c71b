import type { JSX } from 'preact';
import type { Possession } from '../../../domaine/profil';
import type { CleApp } from '../../../textes/i18n';
import type { EcranJeuEtat } from '../ecran';
import { OngletGuide } from './guide/OngletGuide';
import { OngletJouer } from './jouer/OngletJouer';
import { OngletLiens } from './liens/OngletLiens';
import { OngletOverlay } from './overlay/OngletOverlay';
import type { ProprietesOnglet } from './proprietes';

/** What the game screen hands to whichever tab is shown; the play tab alone needs its operations. */
export interface ContexteOnglet extends ProprietesOnglet {
  possession: Possession;
  ecran: EcranJeuEtat;
}

interface DefinitionOnglet {
  cle: CleApp;
  Contenu: (p: ContexteOnglet) => JSX.Element;
}

/** The game screen's tabs, in their order: the route names one by its key; each gives its label and its content. */
export const ONGLETS = {
  jouer: {
    cle: 'j.o.jouer',
    Contenu: (p) => <OngletJouer jeu={p.jeu} possession={p.possession} installee={p.installee} ecran={p.ecran} acheter={p.acheter} />,
  },
  liens: { cle: 'j.o.liens', Contenu: (p) => <OngletLiens jeu={p.jeu} possede={p.possede} installee={p.installee} acheter={p.acheter} /> },
  guide: { cle: 'j.o.guide', Contenu: (p) => <OngletGuide jeu={p.jeu} possede={p.possede} installee={p.installee} acheter={p.acheter} /> },
  overlay: { cle: 'j.o.overlay', Contenu: (p) => <OngletOverlay jeu={p.jeu} possede={p.possede} installee={p.installee} acheter={p.acheter} /> },
} satisfies Record<string, DefinitionOnglet>;

export type Onglet = keyof typeof ONGLETS;

export const estOnglet = (v: unknown): v is Onglet => typeof v === 'string' && Object.hasOwn(ONGLETS, v);
