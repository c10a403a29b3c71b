import { describe, expect, it } from 'vitest';
import { texteErreur } from './erreurs';

describe('error text', () => {
  it.each(['Jeu inconnu', 'adresse refusée', 'Ferme le jeu avant de le désinstaller.', 'code_sans_texte'])(
    'a text without an application key is shown as it came: %s',
    (erreur) => {
      expect(texteErreur(erreur)).toBe(erreur);
    },
  );
});
