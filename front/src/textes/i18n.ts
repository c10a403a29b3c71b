import { signal } from '@preact/signals';
import { ecrirePreference, lirePreference } from '../stockage/preferences';
import { choisirLangue, estIdLangue, localeDe, type IdLangue } from './langues';
import { chercher, remplacer, type Dictionnaires, type Valeurs } from './recherche';

import type { CleApp } from './cles';
export type { CleApp };

type Fichiers = Record<string, Record<string, string>>;
type Chargeurs = Record<string, () => Promise<Record<string, string>>>;

const parLangue = (fichiers: Fichiers): Dictionnaires =>
  Object.fromEntries(Object.entries(fichiers).map(([chemin, dico]) => [chemin.replace(/^.*\/(\w+)\.json$/, '$1'), dico]));

/** The application dictionary of a language is the union of its area files (app/<langue>/<zone>.json). */
function parLangueEtZone(fichiers: Fichiers): Dictionnaires {
  const dicos: Record<string, Record<string, string>> = {};
  for (const [chemin, dico] of Object.entries(fichiers)) {
    const langue = chemin.replace(/^.*\/(\w+)\/[\w-]+\.json$/, '$1');
    dicos[langue] = { ...dicos[langue], ...dico };
  }
  return dicos;
}

// French and English ship with the page: they are the fallbacks of every lookup, and French also
// recognises the back end's sentences. Any other language is fetched when it is chosen (one chunk
// per language, see vite.config.ts).
export const DICTIONNAIRES_APP: Dictionnaires = parLangueEtZone(
  import.meta.glob<Record<string, string>>(['./app/fr/*.json', './app/en/*.json'], { eager: true, import: 'default' }),
);
export const DICTIONNAIRES_JEU: Dictionnaires = parLangue(
  import.meta.glob<Record<string, string>>(['./jeu/fr.json', './jeu/en.json'], { eager: true, import: 'default' }),
);
const CHARGEURS_APP: Chargeurs = import.meta.glob<Record<string, string>>(
  ['./app/*/*.json', '!./app/fr/*.json', '!./app/en/*.json'],
  { import: 'default' },
);
const CHARGEURS_JEU: Chargeurs = import.meta.glob<Record<string, string>>(['./jeu/*.json', '!./jeu/fr.json', '!./jeu/en.json'], {
  import: 'default',
});

const estChargee = (id: IdLangue) => DICTIONNAIRES_APP[id] !== undefined && DICTIONNAIRES_JEU[id] !== undefined;
const enCours = new Map<IdLangue, Promise<void>>();

async function lire(chargeurs: Chargeurs, garder: (chemin: string) => boolean): Promise<Fichiers> {
  const choisis = Object.entries(chargeurs).filter(([chemin]) => garder(chemin));
  return Object.fromEntries(await Promise.all(choisis.map(async ([chemin, charger]) => [chemin, await charger()] as const)));
}

/** Fetches a language's dictionaries once; a failed fetch may be tried again. */
export function chargerLangue(id: IdLangue): Promise<void> {
  if (estChargee(id)) return Promise.resolve();
  let promesse = enCours.get(id);
  if (!promesse) {
    promesse = Promise.all([
      lire(CHARGEURS_APP, (c) => c.includes(`/app/${id}/`)),
      lire(CHARGEURS_JEU, (c) => c.endsWith(`/jeu/${id}.json`)),
    ]).then(([app, jeu]) => {
      Object.assign(DICTIONNAIRES_APP, parLangueEtZone(app));
      Object.assign(DICTIONNAIRES_JEU, parLangue(jeu));
    });
    promesse.catch(() => enCours.delete(id));
    enCours.set(id, promesse);
  }
  return promesse;
}

// The page's address is not read here: the preview applies its ?lang= (apercu/brancher.ts).
export const langue = signal<IdLangue>(
  choisirLangue({
    stockee: lirePreference('vxg_langue'),
    query: '',
    navigateur: typeof navigator !== 'undefined' ? navigator.language : '',
  }),
);

let derniere: IdLangue | null = null;

/**
 * Switches once the language's texts are there, so that every screen re-renders at once in it; of
 * several quick choices the last one wins. A language already loaded switches before this returns.
 */
export function changerLangue(id: string): Promise<void> {
  if (!estIdLangue(id)) return Promise.resolve();
  derniere = id;
  const choisir = () => {
    if (derniere !== id) return;
    langue.value = id;
    ecrirePreference('vxg_langue', id);
  };
  if (estChargee(id)) {
    choisir();
    return Promise.resolve();
  }
  return chargerLangue(id).then(choisir);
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
