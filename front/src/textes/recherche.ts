import type { IdLangue } from './langues';

export type Dictionnaire = Record<string, string>;
export type Dictionnaires = Partial<Record<IdLangue, Dictionnaire>>;
export type Valeurs = Record<string, string | number>;

/** Current language, then English, then French, then the key itself: a missing text never breaks a screen. */
export function chercher(dicos: Dictionnaires, langue: IdLangue, cle: string): string {
  for (const id of [langue, 'en', 'fr'] as const) {
    const texte = dicos[id]?.[cle];
    if (texte !== undefined) return texte;
  }
  return cle;
}

/** `{nom}` takes the value of that name; a placeholder without a value stays as it is, braces included. */
export function remplacer(texte: string, valeurs?: Valeurs): string {
  if (!valeurs) return texte;
  return texte.replace(/\{(\w+)\}/g, (tout, nom: string) =>
    Object.prototype.hasOwnProperty.call(valeurs, nom) ? String(valeurs[nom]) : tout,
  );
}
