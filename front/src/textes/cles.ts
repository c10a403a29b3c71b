import type achat from './app/fr/achat.json';
import type biblio from './app/fr/biblio.json';
import type cadre from './app/fr/cadre.json';
import type compte from './app/fr/compte.json';
import type connexion from './app/fr/connexion.json';
import type erreurs from './app/fr/erreurs.json';
import type guide from './app/fr/guide.json';
import type jeu from './app/fr/jeu.json';
import type jeux from './app/fr/jeux.json';
import type liens from './app/fr/liens.json';
import type overlay from './app/fr/overlay.json';
import type telechargement from './app/fr/telechargement.json';

/**
 * A key of the application dictionary: the French area files decide, so a misspelt key does not
 * compile. A new area file of app/fr/ is added here too (the dictionary test checks that).
 */
export type CleApp = keyof typeof biblio | keyof typeof cadre | keyof typeof connexion | keyof typeof jeu | keyof typeof jeux
  | keyof typeof liens
  | keyof typeof guide
  | keyof typeof achat
  | keyof typeof compte
  | keyof typeof overlay
  | keyof typeof erreurs
  | keyof typeof telechargement;
