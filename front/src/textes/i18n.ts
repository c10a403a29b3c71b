import { effect, signal } from '@preact/signals';
import { ecrirePreference, lirePreference } from '../noyau/preferences';
import { choisirLangue, estIdLangue, localeDe, type IdLangue } from './langues';
import { chercher, remplacer, type Dictionnaires, type Valeurs } from './recherche';

import type { CleApp } from './cles';
export type { CleApp };

const parLangue = (fichiers: Record<string, Record<string, string>>): Dictionnaires =>
  Object.fromEntries(Object.entries(fichiers).map(([chemin, dico]) => [chemin.replace(/^.*\/(\w+)\.json$/, '$1'), dico]));

/** The application dictionary of a language is the union of its area files (app/<langue>/<zone>.json). */
function parLangueEtZone(fichiers: Record<string, Record<string, string>>): Dictionnaires {
  const dicos: Record<string, Record<string, string>> = {};
  for (const [chemin, dico] of Object.entries(fichiers)) {
    const langue = chemin.replace(/^.*\/(\w+)\/[\w-]+\.json$/, '$1');
    dicos[langue] = { ...dicos[langue], ...dico };
  }
  return dicos;
}

export const DICTIONNAIRES_APP: Dictionnaires = parLangueEtZone(
  import.meta.glob<Record<string, string>>('./app/*/*.json', { eager: true, import: 'default' }),
);
export const DICTIONNAIRES_JEU: Dictionnaires = parLangue(
  import.meta.glob<Record<string, string>>('./jeu/*.json', { eager: true, import: 'default' }),
);

export const langue = signal<IdLangue>(
  choisirLangue({
    stockee: lirePreference('vxg_langue'),
    query: typeof location !== 'undefined' ? location.search : '',
    navigateur: typeof navigator !== 'undefined' ? navigator.language : '',
  }),
);

export function changerLangue(id: string): void {
  if (!estIdLangue(id)) return;
  langue.value = id;
  ecrirePreference('vxg_langue', id);
}

/** Calls `rappel` now and at every language change; returns the unsubscribe. */
export function suivreLangue(rappel: (id: IdLangue) => void): () => void {
  return effect(() => rappel(langue.value));
}

export function localeCourante(): string {
  return localeDe(langue.value);
}

/** Application text in the current language. Reading it inside a component re-renders it on a language change. */
export function t(cle: CleApp, valeurs?: Valeurs): string {
  return remplacer(chercher(DICTIONNAIRES_APP, langue.value, cle), valeurs);
}

/** Game text (action titles and descriptions, the multiplayer panel) in the current language. */
export function tj(cle: string, valeurs?: Valeurs): string {
  return remplacer(chercher(DICTIONNAIRES_JEU, langue.value, cle), valeurs);
}

/** For keys built at run time (an error code after "j.err."): true when the dictionary holds it. */
export function estCleApp(cle: string): cle is CleApp {
  return DICTIONNAIRES_APP.fr?.[cle] !== undefined;
}
