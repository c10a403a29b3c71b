import { effect, signal } from '@preact/signals';
import { ecrirePreference, lirePreference } from '../noyau/preferences';
import { choisirLangue, estIdLangue, localeDe, type IdLangue } from './langues';
import { chercher, remplacer, type Dictionnaires, type Valeurs } from './recherche';

const fichiers = import.meta.glob<Record<string, string>>('./app/*.json', { eager: true, import: 'default' });

export const DICTIONNAIRES_APP: Dictionnaires = Object.fromEntries(
  Object.entries(fichiers).map(([chemin, dico]) => [chemin.replace(/^.*\/(\w+)\.json$/, '$1'), dico]),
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
export function t(cle: string, valeurs?: Valeurs): string {
  return remplacer(chercher(DICTIONNAIRES_APP, langue.value, cle), valeurs);
}

export function existeTexte(cle: string): boolean {
  return DICTIONNAIRES_APP.fr?.[cle] !== undefined;
}
