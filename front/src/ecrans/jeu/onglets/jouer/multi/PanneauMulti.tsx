import type { PresentationJeu } from '../../../../../jeux/presentation';

export function PanneauMulti(_p: { jeu: PresentationJeu; installe: boolean }) {
  return null;
}
