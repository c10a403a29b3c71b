import configuration from '../genere/configuration.json';
import table from '../genere/erreurs.json';
import { estCleApp, t, type CleApp } from '../textes/i18n';

// The back end answers bare French texts. Every one it can give is an entry of its error table,
// which the build writes here (genere/erreurs.json, what `vexora-games erreurs` prints): a code
// ("session") the dictionary turns into a sentence ("j.err.<code>"); a sentence for the user whose
// variable parts are named in braces, shown translated ("err.<code>", the same names); a detail only
// a developer understands, shown as an internal error with the detail as it came.

export type GenreErreur = 'code' | 'phrase' | 'diagnostic';

export interface EntreeErreur {
  code: string;
  genre: GenreErreur;
  texte: string;
  variables: string[];
}

export const TABLE_ERREURS: readonly EntreeErreur[] = table as EntreeErreur[];

/** The key that renders a diagnostic: one sentence for all of them, the detail as it came. */
export const CLE_INTERNE = 'err.interne' satisfies CleApp;

interface Modele {
  entree: EntreeErreur;
  motif: RegExp;
  fixe: number; // length of the fixed text: the most precise entry wins
}

const echapper = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function modele(entree: EntreeErreur): Modele {
  // The back end's variable parts: "{" lower-case letters, digits or "_" "}"; other braces are text.
  const morceaux = entree.texte.split(/\{([a-z0-9_]+)\}/);
  const motif = morceaux.map((m, i) => (i % 2 === 0 ? echapper(m) : i === morceaux.length - 2 ? '([\\s\\S]*)' : '([\\s\\S]*?)')).join('');
  const fixe = morceaux.filter((_m, i) => i % 2 === 0).join('').length;
  return { entree, motif: new RegExp(`^${motif}$`), fixe };
}

// An entry with no fixed text ("{e}") would take any text: it is never recognised.
const MODELES = TABLE_ERREURS.filter((e) => e.genre !== 'code')
  .map(modele)
  .filter((m) => m.fixe > 0)
  .sort((a, b) => b.fixe - a.fixe);
const CODES = new Map(TABLE_ERREURS.filter((e) => e.genre === 'code').map((e) => [e.texte, e]));

/** A recognised error: its entry and its variable parts, each a sentence of ours recognised in turn, or as it came. */
export interface ErreurReconnue {
  entree: EntreeErreur;
  valeurs: Record<string, string | ErreurReconnue>;
}

interface Lecture {
  reconnue: ErreurReconnue;
  fixe: number; // fixed text recognised, its parts' included
}

// Of the entries that match, the one that recognises the most fixed text wins, counting what its
// parts recognise: "Extraction impossible : lien symbolique hors du dossier : x" is the extraction
// sentence around the symbolic link's, not "Extraction impossible : {e} : {cause}".
function lire(texte: string): Lecture | null {
  let meilleure: Lecture | null = null;
  for (const m of MODELES) {
    const trouve = m.motif.exec(texte);
    if (!trouve) continue;
    const valeurs: ErreurReconnue['valeurs'] = {};
    let fixe = m.fixe;
    m.entree.variables.forEach((nom, i) => {
      const partie = trouve[i + 1] ?? '';
      const dedans = partie === '' ? null : lire(partie);
      if (dedans) fixe += dedans.fixe;
      // Inside a sentence only a sentence is translated; a detail stays as it came.
      valeurs[nom] = dedans?.reconnue.entree.genre === 'phrase' ? dedans.reconnue : partie;
    });
    if (!meilleure || fixe > meilleure.fixe) meilleure = { reconnue: { entree: m.entree, valeurs }, fixe };
  }
  return meilleure;
}

export function reconnaitre(texte: string): ErreurReconnue | null {
  const code = CODES.get(texte);
  if (code) return { entree: code, valeurs: {} };
  return lire(texte)?.reconnue ?? null;
}

/** The table's code of an error text, when the whole text is one of its entries. */
export function codeErreur(texte: string): string | null {
  return reconnaitre(texte)?.entree.code ?? null;
}

function rendre(phrase: ErreurReconnue): string | null {
  const cle = `err.${phrase.entree.code}`;
  if (!estCleApp(cle)) return null;
  const valeurs: Record<string, string> = {};
  for (const [nom, v] of Object.entries(phrase.valeurs)) valeurs[nom] = typeof v === 'string' ? v : (rendre(v) ?? texteDe(v));
  return t(cle, valeurs);
}

/** The French text back, for a part whose key is missing. */
function texteDe(phrase: ErreurReconnue): string {
  return phrase.entree.texte.replace(/\{([a-z0-9_]+)\}/g, (tout, nom: string) => {
    const v = phrase.valeurs[nom];
    return v === undefined ? tout : typeof v === 'string' ? v : texteDe(v);
  });
}

/**
 * An error as the user reads it, in the current language: a code through "j.err.<code>" (with the
 * service host), a sentence through "err.<code>" (its variable parts as they came, or translated
 * when they are sentences of ours), a diagnostic as an internal error with its detail; anything else
 * stays as it came.
 */
export function texteErreur(erreur: string): string {
  const r = reconnaitre(erreur);
  if (!r) return erreur;
  if (r.entree.genre === 'code') {
    const cle = `j.err.${r.entree.code}`;
    return estCleApp(cle) ? t(cle, { hote: configuration.hote_service }) : erreur;
  }
  if (r.entree.genre === 'diagnostic') return t(CLE_INTERNE, { detail: erreur });
  return rendre(r) ?? erreur;
}
