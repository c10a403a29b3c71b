import { adresseLocale } from '../../../../../domaine/relais';
import type { Pont } from '../../../../../domaine/dependances';
import { lireReponse, nettoyerPseudoTiktok, type EtatJeu } from './etat';

export const RYTHME_EN_JEU_MS = 2000;
export const RYTHME_FERME_MS = 6000;

export interface DependancesSuivi {
  appeler: Pont['appeler'];
  port: number;
  /** The TikTok handle the account screen stored ('' when none). */
  lirePseudo: () => string;
  /** True while the window is hidden: polling slows down. */
  cachee: () => boolean;
}

/**
 * Follows the running game through its state endpoint until the returned operation is called.
 * The handle goes to the game once per run: a closed game clears the mark, so its next start gets
 * it again.
 */
export function suivreJeu(deps: DependancesSuivi, surEtat: (e: EtatJeu | null) => void): () => void {
  const racine = `http://${adresseLocale(deps.port)}`;
  let actif = true;
  let envoye = false;
  let minuterie: ReturnType<typeof setTimeout> | undefined;

  async function sonder(): Promise<void> {
    let etat: EtatJeu | null = null;
    try {
      etat = lireReponse(await deps.appeler('appel_local', { url: `${racine}/etat` }));
    } catch {
      // a failed call is a closed game
    }
    if (!actif) return;
    surEtat(etat);
    if (etat && !envoye) {
      const pseudo = nettoyerPseudoTiktok(deps.lirePseudo());
      if (pseudo !== '') {
        envoye = true;
        deps.appeler('appel_local', { url: `${racine}/moi?username=${encodeURIComponent(pseudo)}` }).catch(() => {});
      }
    }
    if (!etat) envoye = false;
    const attente = deps.cachee() || !etat ? RYTHME_FERME_MS : RYTHME_EN_JEU_MS;
    minuterie = setTimeout(() => void sonder(), attente);
  }

  void sonder();
  return () => {
    actif = false;
    if (minuterie !== undefined) clearTimeout(minuterie);
  };
}
