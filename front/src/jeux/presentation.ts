import type { CleApp } from '../textes/i18n';
import { CATALOGUE, type JeuCatalogue } from './catalogue';

export interface PartieTitre {
  texte: string;
  couleur: string;
}

export interface TitreJeu {
  sur: string;
  parties: [PartieTitre, PartieTitre];
}

export interface PresentationJeu {
  slug: string;
  court: string;
  nom: string;
  port: number;
  titre: TitreJeu;
  /** The first colour is the game's accent (card glow, feature bullets). */
  couleurs: string[];
  /** The first picture is the cover. */
  images: [string, string, string];
  overlayApi: string;
  overlayBase: string;
  viewer: Record<string, string[]>;
}

type Donnees = Pick<PresentationJeu, 'titre' | 'couleurs' | 'images'>;

const titre = (sur: string, a: string, ca: string, b: string, cb: string): TitreJeu => ({
  sur,
  parties: [
    { texte: a, couleur: ca },
    { texte: b, couleur: cb },
  ],
});
const images = (court: string, ext: string): [string, string, string] => [
  `/jeux/${court}-1.${ext}`,
  `/jeux/${court}-2.${ext}`,
  `/jeux/${court}-3.${ext}`,
];

export const DONNEES_PRESENTATION: Record<string, Donnees> = {
  bromli: { titre: titre('VEXORA', 'BROM', '#3ee07a', 'LI', '#ff2d6b'), couleurs: ['#3ee07a', '#ff2d6b'], images: images('bromli', 'webp') },
  kestrad: { titre: titre('VEXORA', 'KES', '#3d8bff', 'TRAD', '#ff3b5c'), couleurs: ['#3d8bff', '#ff3b5c'], images: images('kestrad', 'jpg') },
  orvane: { titre: titre('VEXORA', 'OR', '#ff3b5c', 'VANE', '#3d8bff'), couleurs: ['#ff3b5c', '#3d8bff'], images: images('orvane', 'jpg') },
  moltzepha: { titre: titre('', 'MOLT ', '#ffd24a', 'ZEPHA', '#ff2d6b'), couleurs: ['#ffd24a', '#ff2d6b'], images: images('moltzepha', 'jpg') },
  zandor: { titre: titre('', 'ZAN', '#25f4ee', 'DOR', '#ff2d6b'), couleurs: ['#25f4ee', '#ff2d6b'], images: images('zandor', 'jpg') },
  quillot: { titre: titre('', 'QUIL', '#3d8bff', 'LOT', '#ff3b5c'), couleurs: ['#a854f7', '#3d8bff', '#ff3b5c'], images: images('quillot', 'jpg') },
  grux: { titre: titre('', 'GRUX ', '#ff3b5c', 'TANVEL', '#3d8bff'), couleurs: ['#ffd24a', '#ff3b5c', '#3d8bff'], images: images('grux', 'jpg') },
};

export function construirePresentations(catalogue: readonly JeuCatalogue[]): PresentationJeu[] {
  return catalogue.flatMap((j) => {
    const d = DONNEES_PRESENTATION[j.court];
    if (!d) return [];
    return [
      {
        slug: j.slug,
        court: j.court,
        nom: j.nom,
        port: j.port,
        ...d,
        overlayApi: j.overlay_api,
        overlayBase: j.overlay ?? '',
        viewer: j.viewer ?? {},
      },
    ];
  });
}

/** Every catalogue game with presentation data, in catalogue order. */
export const PRESENTATIONS: readonly PresentationJeu[] = construirePresentations(CATALOGUE);

// Every catalogue game has these keys; the dictionary test holds each presentation to them.
export const cleAccroche = (court: string) => `jeu.${court}.acc` as CleApp;
export const clesPoints = (court: string) => [1, 2, 3, 4].map((n) => `jeu.${court}.p${n}` as CleApp);

export function presentationDe(slug: string): PresentationJeu | undefined {
  return PRESENTATIONS.find((p) => p.slug === slug);
}
