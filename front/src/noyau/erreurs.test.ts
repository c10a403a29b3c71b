import { afterEach, describe, expect, it } from 'vitest';
import { langue, t } from '../textes/i18n';
import { LANGUES, type IdLangue } from '../textes/langues';
import { reconnaitre, TABLE_ERREURS, texteErreur, type EntreeErreur } from './erreurs';

const VARIABLE = /\{[a-z0-9_]+\}/g;
const marque = (i: number) => `⟦${i}⟧`;
/** The entry's text as the back end would send it, each variable part replaced by a marker. */
function exemple(e: EntreeErreur): string {
  let i = 0;
  return e.texte.replace(VARIABLE, () => marque(i++));
}
const fixe = (e: EntreeErreur) => e.texte.replace(VARIABLE, '').length;
const PHRASES = TABLE_ERREURS.filter((e) => e.genre === 'phrase');
const DIAGNOSTICS = TABLE_ERREURS.filter((e) => e.genre === 'diagnostic' && fixe(e) > 0);

afterEach(() => {
  langue.value = 'en';
});

describe('sentences of the back end (its error table)', () => {
  it('every sentence is recognised as its own entry, each variable part as it came', () => {
    const autres: string[] = [];
    for (const e of PHRASES) {
      const r = reconnaitre(exemple(e));
      const attendues = Object.fromEntries(e.variables.map((nom, i) => [nom, marque(i)]));
      if (r?.entree.code !== e.code || JSON.stringify(r.valeurs) !== JSON.stringify(attendues))
        autres.push(`${e.code}: ${r ? `${r.entree.code} ${JSON.stringify(r.valeurs)}` : 'not recognised'}`);
    }
    expect(PHRASES.length).toBeGreaterThan(0);
    expect(autres).toEqual([]);
  });

  it('in French every sentence is shown byte for byte as it came', () => {
    langue.value = 'fr';
    const changees = PHRASES.map(exemple).filter((texte) => texteErreur(texte) !== texte);
    expect(changees).toEqual([]);
  });

  it('in the other languages no sentence is left in French', () => {
    const restees: string[] = [];
    for (const { id } of LANGUES.filter((l) => l.id !== 'fr')) {
      langue.value = id;
      for (const e of PHRASES.filter((p) => fixe(p) >= 12)) if (texteErreur(exemple(e)) === exemple(e)) restees.push(`${id}: ${e.code}`);
    }
    expect(restees).toEqual([]);
  });

  it('a diagnostic is an internal error in every language, its detail as it came', () => {
    const fautes: string[] = [];
    for (const { id } of LANGUES) {
      langue.value = id;
      for (const e of DIAGNOSTICS) {
        const rendu = texteErreur(exemple(e));
        if (rendu !== t('err.interne', { detail: exemple(e) }) || !rendu.includes(exemple(e)) || rendu === exemple(e))
          fautes.push(`${id}: ${e.code} → ${rendu}`);
      }
    }
    expect(fautes).toEqual([]);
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
    // Two parts: the most fixed text, counting what the parts recognise, wins.
    ['de', 'Extraction impossible : Truncated input file : No such file or directory', 'Entpacken nicht möglich: Truncated input file: No such file or directory'],
    // A diagnostic: one internal-error sentence, the detail as it came; inside a sentence, as it came.
    ['en', "Path contains '..'", "Internal error: Path contains '..'"],
    ['fr', 'fork', 'Erreur interne : fork'],
    ['ja', "Extraction impossible : Path contains '..'", "展開できません：Path contains '..'"],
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
    expect(texteErreur('envoi_en_cours')).toBe('Diese Aufrufe werden bereits gesendet.');
  });
});
