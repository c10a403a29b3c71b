import { CONFIGURATION } from '../jeux/catalogue';
import { DICTIONNAIRES_APP, estCleApp, t, type CleApp } from '../textes/i18n';

// The back end answers fixed French sentences, some with a variable end ("… : " + a system text) or
// numbers inside. Each known sentence has a key "err.*" whose French text is that sentence itself,
// its variable parts written as {placeholders}: read as a pattern it recognises the sentence on the
// wire, and rendered in French it gives back the very same bytes.

interface Modele {
  cle: CleApp;
  motif: RegExp;
  noms: string[];
  fixe: number; // length of the fixed text: the most precise pattern wins
}

const echapper = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function modeles(): Modele[] {
  const fr = DICTIONNAIRES_APP.fr ?? {};
  return Object.entries(fr)
    .filter(([cle]) => cle.startsWith('err.'))
    .map(([cle, texte]) => {
      const noms: string[] = [];
      const morceaux = texte.split(/\{(\w+)\}/);
      const motif = morceaux.map((m, i) => (i % 2 === 0 ? echapper(m) : (noms.push(m), i === morceaux.length - 2 ? '([\\s\\S]*)' : '([\\s\\S]*?)'))).join('');
      const fixe = morceaux.filter((_m, i) => i % 2 === 0).join('').length;
      return { cle: cle as CleApp, motif: new RegExp(`^${motif}$`), noms, fixe };
    })
    .sort((a, b) => b.fixe - a.fixe);
}

const MODELES = modeles();

/** A recognised sentence: its key and its variable parts, each itself recognised when it is one of ours. */
export interface PhraseReconnue {
  cle: CleApp;
  valeurs: Record<string, string | PhraseReconnue>;
}

export function reconnaitre(texte: string): PhraseReconnue | null {
  for (const m of MODELES) {
    const trouve = m.motif.exec(texte);
    if (!trouve) continue;
    const valeurs: PhraseReconnue['valeurs'] = {};
    m.noms.forEach((nom, i) => {
      const partie = trouve[i + 1] ?? '';
      valeurs[nom] = reconnaitre(partie) ?? partie;
    });
    return { cle: m.cle, valeurs };
  }
  return null;
}

function rendre(phrase: PhraseReconnue): string {
  const valeurs = Object.fromEntries(Object.entries(phrase.valeurs).map(([nom, v]) => [nom, typeof v === 'string' ? v : rendre(v)]));
  return t(phrase.cle, valeurs);
}

/**
 * A code ("session", "reseau"…) becomes its text through "j.err.<code>"; a sentence of the back end
 * is shown in the current language (its variable part as it came); anything else stays as it is.
 */
export function texteErreur(erreur: string): string {
  const cle = `j.err.${erreur}`;
  if (estCleApp(cle)) return t(cle, { hote: CONFIGURATION.hote_service });
  const phrase = reconnaitre(erreur);
  return phrase ? rendre(phrase) : erreur;
}
