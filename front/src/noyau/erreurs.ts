import { CONFIGURATION } from '../jeux/catalogue';
import { estCleApp, t } from '../textes/i18n';

/** A code the application knows ("session", "reseau"…) becomes its text; a French sentence stays as it is. */
export function texteErreur(erreur: string): string {
  const cle = `j.err.${erreur}`;
  return estCleApp(cle) ? t(cle, { hote: CONFIGURATION.hote_service }) : erreur;
}
