// Every game picture also exists at these widths (outils/images/reduire.mjs writes them; keep the two
// lists alike). The web view decodes a picture at its file's size whatever size it shows, and keeps
// it decoded: each place asks for the smallest copy that stays sharp at the screen's pixel density.
export const LARGEURS_REDUITES = [320, 640] as const;
const LARGEUR_ORIGINALE = 1280;

export const copieReduite = (src: string, largeur: (typeof LARGEURS_REDUITES)[number]) =>
  src.replace(/(\.\w+)$/, `-${largeur}$1`);

/** The `srcset` of a game picture: its reduced copies and the original, by width. */
export function largeursImage(src: string): string {
  return [...LARGEURS_REDUITES.map((l) => `${copieReduite(src, l)} ${l}w`), `${src} ${LARGEUR_ORIGINALE}w`].join(', ');
}
