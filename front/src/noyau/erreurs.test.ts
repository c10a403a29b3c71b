import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it } from 'vitest';
import { phrasesErreur, type PhraseErreur } from '../../outils/erreurs/phrases-cpp';
import { DICTIONNAIRES_APP, estCleApp, langue } from '../textes/i18n';
import { LANGUES, type IdLangue } from '../textes/langues';
import { reconnaitre, texteErreur, type PhraseReconnue } from './erreurs';

// The back end's sources behind the commands. Left out: url/ (its parser's reasons never leave it,
// every caller answers with its own text) and shell/ (the window shell's own channel, window and
// self-update texts, not answers of the back end's commands).
const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), '../../../src');
const HORS = ['url', 'shell'];

function sourcesCpp(): Record<string, string> {
  const sources: Record<string, string> = {};
  const parcourir = (dossier: string) => {
    for (const nom of readdirSync(dossier)) {
      const chemin = join(dossier, nom);
      const relatif = relative(RACINE, chemin);
      if (statSync(chemin).isDirectory()) {
        if (!HORS.includes(relatif)) parcourir(chemin);
      } else if (/\.(cpp|hpp)$/.test(nom)) sources[relatif] = readFileSync(chemin, 'utf8');
    }
  };
  parcourir(RACINE);
  return sources;
}

const PHRASES = phrasesErreur(sourcesCpp());
const marque = (i: number) => `⟦${i}⟧`;
/** The sentence as the back end would send it, each variable part replaced by a marker. */
const exemple = (p: PhraseErreur) => p.morceaux.map((m, i) => (i === 0 ? m : marque(i - 1) + m)).join('');
const estCode = (p: PhraseErreur) => p.morceaux.length === 1 && /^[a-z_]+$/.test(p.morceaux[0]!);

/** Every fixed piece of the sentence lies in a key's fixed text: what is left to the holes is markers only. */
function couverte(phrase: PhraseReconnue, cles: Set<string>): boolean {
  cles.add(phrase.cle);
  return Object.values(phrase.valeurs).every((v) => (typeof v === 'string' ? /^(⟦\d+⟧)*$/.test(v) : couverte(v, cles)));
}

afterEach(() => {
  langue.value = 'en';
});

describe('sentences of the back end', () => {
  it('the walk over the C++ sources finds the sentences of every module', () => {
    const textes = PHRASES.map((p) => p.morceaux.join('{}'));
    expect(PHRASES.length).toBeGreaterThan(50);
    for (const attendu of [
      'Archive corrompue, réessaie',
      'Serveur Vexora injoignable : {}',
      'Téléchargement interrompu : {} Mo reçus sur {} Mo. Vérifie ta connexion et relance.',
      'Fichier indisponible sur le serveur (erreur {}). Réessaie dans quelques minutes.',
      'Extraction impossible : lien symbolique hors du dossier : {}',
      'Le port {} est déjà utilisé ({}). Vexora Games est peut-être déjà ouvert.',
      'Ferme le jeu avant de le désinstaller.',
      'Jeu inconnu',
      'non_possede',
    ])
      expect(textes).toContain(attendu);
    expect(textes.some((t) => t.startsWith('URL invalide'))).toBe(false);
  });

  it('every sentence has a dictionary key covering all of its fixed text, every code a "j.err." key', () => {
    const sans: string[] = [];
    for (const p of PHRASES) {
      const texte = exemple(p);
      if (estCode(p) && estCleApp(`j.err.${texte}`)) continue;
      const phrase = reconnaitre(texte);
      if (!phrase || !couverte(phrase, new Set())) sans.push(`${JSON.stringify(texte)} (${p.sources.join(', ')})`);
    }
    expect(sans).toEqual([]);
  });

  it('every "err." key serves a sentence the back end builds', () => {
    const servies = new Set<string>();
    for (const p of PHRASES) {
      const phrase = reconnaitre(exemple(p));
      if (phrase) couverte(phrase, servies);
    }
    const inutiles = Object.keys(DICTIONNAIRES_APP.fr!).filter((c) => c.startsWith('err.') && !servies.has(c));
    expect(inutiles).toEqual([]);
  });

  it('in French every sentence is shown byte for byte as it came', () => {
    langue.value = 'fr';
    const changees = PHRASES.filter((p) => !estCode(p))
      .map(exemple)
      .filter((texte) => texteErreur(texte) !== texte);
    expect(changees).toEqual([]);
  });

  it('in the other languages no sentence is left in French', () => {
    const restees: string[] = [];
    for (const { id } of LANGUES.filter((l) => l.id !== 'fr')) {
      langue.value = id;
      for (const p of PHRASES.filter((q) => !estCode(q) && q.morceaux.join('').length >= 12)) {
        if (texteErreur(exemple(p)) === exemple(p)) restees.push(`${id}: ${exemple(p)}`);
      }
    }
    expect(restees).toEqual([]);
  });
});

describe('error text', () => {
  it.each<[IdLangue, string, string]>([
    ['de', 'Archive corrompue, réessaie', 'Archiv beschädigt, versuch es noch einmal'],
    ['de', 'Serveur Vexora injoignable : Could not resolve host: vexora.test', 'Vexora-Server nicht erreichbar: Could not resolve host: vexora.test'],
    ['de', 'Serveur Vexora injoignable : réponse sans en-têtes', 'Vexora-Server nicht erreichbar: Antwort ohne Header'],
    ['en', 'Téléchargement interrompu : 9 Mo reçus sur 10 Mo. Vérifie ta connexion et relance.', 'Download interrupted: 9 MB received of 10 MB. Check your connection and try again.'],
    ['en', 'Fichier refusé : le serveur a envoyé « jeu.zip » au lieu de « autre.zip ».', 'File refused: the server sent “jeu.zip” instead of “autre.zip”.'],
    ['en', 'Extraction impossible : lien symbolique hors du dossier : data/../../x', 'Extraction failed: symbolic link outside the folder: data/../../x'],
    ['en', 'Extraction impossible : Truncated input file (needed 120 bytes)', 'Extraction failed: Truncated input file (needed 120 bytes)'],
    ['ja', 'Signature du fichier introuvable sur le serveur (erreur 404) : installation bloquée par sécurité.', 'サーバー上にファイルの署名が見つかりません（エラー 404）：安全のためインストールを止めました。'],
    ['en', 'Lancement impossible : Permission denied\nsecond line', 'Can’t launch: Permission denied\nsecond line'],
  ])('%s: %s', (id, erreur, attendu) => {
    langue.value = id;
    expect(texteErreur(erreur)).toBe(attendu);
  });

  it.each(['code_sans_texte', 'Archive corrompue, réessaie plus tard', 'Jeu inconnu !', ' Jeu inconnu', 'Lancement impossible', 'a.*b (c) [d] {e}'])(
    'a text that is no sentence of ours stays as it came, in every language: %s',
    (erreur) => {
      for (const { id } of LANGUES) {
        langue.value = id;
        expect(texteErreur(erreur)).toBe(erreur);
      }
    },
  );

  it('codes still go through "j.err.<code>", with the service host', () => {
    langue.value = 'de';
    expect(texteErreur('session')).toBe('Deine Sitzung ist abgelaufen: Melde dich erneut an.');
    expect(texteErreur('reseau')).toMatch(/ ist nicht erreichbar\. Prüfe deine Verbindung\.$/);
    expect(texteErreur('reseau')).not.toContain('{hote}');
  });
});
