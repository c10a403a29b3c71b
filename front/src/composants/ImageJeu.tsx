import { copieReduite, largeursImage, type LARGEURS_REDUITES } from '../jeux/images';

interface Proprietes {
  src: string;
  /** The width the picture is shown at (the `sizes` of its `srcset`). */
  largeur: string;
  /** The copy named by `src`, for an engine that does not read `srcset`. */
  reduite: (typeof LARGEURS_REDUITES)[number];
  paresseuse?: boolean;
  decodageAsync?: boolean;
}

/**
 * A game picture, fetched once at the copy its shown width needs. The attributes are written in
 * this order on purpose: the web view picks and starts fetching a source as each of `src`, `srcset`
 * and `sizes` is set, so a `srcset` set before `sizes` fetches the original (chosen for the whole
 * window's width), and a `src` or `srcset` set before `loading` is fetched at once.
 */
export function ImageJeu({ src, largeur, reduite, paresseuse = false, decodageAsync = false }: Proprietes) {
  return (
    <img
      loading={paresseuse ? 'lazy' : undefined}
      decoding={decodageAsync ? 'async' : undefined}
      sizes={largeur}
      srcset={largeursImage(src)}
      src={copieReduite(src, reduite)}
      alt=""
    />
  );
}
