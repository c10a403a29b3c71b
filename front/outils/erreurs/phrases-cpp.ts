// Collects, from the back end's C++ sources, every text that can end up as an error value, so that a
// test can demand a dictionary key for each of them without anyone copying them by hand.
//
// The rule: an error is the argument of a `std::unexpected(…)` call. Its text is read as a sum of
// pieces: string literals are kept, `a ? b : c` gives both branches, and a name is followed back
// lexically — a named constant or a variable assigned in the same function (else the same file,
// else a `constexpr` anywhere), a call to a one-`return` function of the same file, and a parameter
// through the arguments of every call of its function (so `refuser("Écriture impossible : " + …)`
// and `impossible("lien symbolique …")` count). Whatever cannot be followed (a system text, another
// function's `.error()`, a number) becomes a hole. Texts made only of holes are someone else's texts
// passed along and are dropped. It is a lexical walk, not a compiler: it errs towards more texts.

export interface PhraseErreur {
  /** The fixed pieces; a hole (variable text) lies between two consecutive ones. */
  morceaux: string[];
  /** Files where the text is built, relative to the sources' root. */
  sources: string[];
}

type Jeton = { t: 'lit' | 'id' | 'num' | 'ponct'; v: string };

interface Fonction {
  nom: string | null; // null for a lambda
  params: string[];
  nomIndex: number;
  debut: number; // index of `{`
  fin: number; // index of the matching `}`
  retour: [number, number] | null; // the expression of its single `return`, if it has one
}

interface Fichier {
  chemin: string;
  jetons: Jeton[];
  fonctions: Fonction[];
}

const TROU = null;
type Morceau = string | typeof TROU;
type Alternatives = Morceau[][];

const PROFONDEUR_MAX = 8;
const ALTERNATIVES_MAX = 256;
const MOTS_CONTROLE = new Set(['if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'decltype', 'alignof', 'noexcept']);
const APRES_PARAMETRES = new Set(['const', 'noexcept', 'override', 'final', 'mutable']);
const PONCTUATIONS = ['::', '->', '==', '!=', '<=', '>=', '&&', '||', '+=', '<<', '>>', '++', '--'];

function echappement(source: string, i: number): [string, number] {
  const c = source[i + 1]!;
  const simples: Record<string, string> = { n: '\n', t: '\t', r: '\r', '0': '\0', '\\': '\\', '"': '"', "'": "'" };
  if (c === 'x') {
    const m = /^[0-9a-fA-F]+/.exec(source.slice(i + 2))![0];
    return [String.fromCharCode(parseInt(m, 16)), i + 2 + m.length];
  }
  return [simples[c] ?? c, i + 2];
}

/** Tokens of one C++ file, comments and preprocessor lines left out. */
export function decouper(source: string): Jeton[] {
  const jetons: Jeton[] = [];
  let i = 0;
  let debutLigne = true;
  while (i < source.length) {
    const c = source[i]!;
    if (c === '\n') {
      debutLigne = true;
      i++;
      continue;
    }
    if (/\s/.test(c)) {
      i++;
      continue;
    }
    if (debutLigne && c === '#') {
      while (i < source.length && source[i] !== '\n') i += source[i] === '\\' ? 2 : 1;
      continue;
    }
    debutLigne = false;
    if (source.startsWith('//', i)) {
      while (i < source.length && source[i] !== '\n') i++;
      continue;
    }
    if (source.startsWith('/*', i)) {
      const fin = source.indexOf('*/', i + 2);
      i = fin < 0 ? source.length : fin + 2;
      continue;
    }
    const brut = /^(?:u8|[uUL])?R"([^(\s]*)\(/.exec(source.slice(i, i + 24));
    if (brut) {
      const fermeture = `)${brut[1]}"`;
      const fin = source.indexOf(fermeture, i + brut[0].length);
      jetons.push({ t: 'lit', v: source.slice(i + brut[0].length, fin) });
      i = fin + fermeture.length;
      continue;
    }
    const prefixe = /^(?:u8|[uUL])?(["'])/.exec(source.slice(i, i + 3));
    if (prefixe) {
      const guillemet = prefixe[1]!;
      let j = i + prefixe[0].length;
      let texte = '';
      while (j < source.length && source[j] !== guillemet) {
        if (source[j] === '\\') {
          const [car, suite] = echappement(source, j);
          texte += car;
          j = suite;
        } else texte += source[j++];
      }
      i = j + 1;
      jetons.push(guillemet === '"' ? { t: 'lit', v: texte } : { t: 'num', v: texte });
      continue;
    }
    const mot = /^[A-Za-z_]\w*/.exec(source.slice(i, i + 200));
    if (mot) {
      jetons.push({ t: 'id', v: mot[0] });
      i += mot[0].length;
      continue;
    }
    const nombre = /^\.?[0-9][\w.']*/.exec(source.slice(i, i + 100));
    if (nombre) {
      jetons.push({ t: 'num', v: nombre[0] });
      i += nombre[0].length;
      continue;
    }
    const ponct = PONCTUATIONS.find((p) => source.startsWith(p, i)) ?? c;
    jetons.push({ t: 'ponct', v: ponct });
    i += ponct.length;
  }
  return jetons;
}

const OUVRANTS: Record<string, string> = { '(': ')', '[': ']', '{': '}' };
const est = (j: Jeton | undefined, v: string) => j !== undefined && j.t === 'ponct' && j.v === v;

function correspondant(jetons: Jeton[], i: number): number {
  const ouvrant = jetons[i]!.v;
  const fermant = OUVRANTS[ouvrant]!;
  let profondeur = 0;
  for (let k = i; k < jetons.length; k++) {
    if (est(jetons[k], ouvrant)) profondeur++;
    else if (est(jetons[k], fermant) && --profondeur === 0) return k;
  }
  return jetons.length - 1;
}

function correspondantArriere(jetons: Jeton[], i: number): number {
  const fermant = jetons[i]!.v;
  const ouvrant = Object.keys(OUVRANTS).find((o) => OUVRANTS[o] === fermant)!;
  let profondeur = 0;
  for (let k = i; k >= 0; k--) {
    if (est(jetons[k], fermant)) profondeur++;
    else if (est(jetons[k], ouvrant) && --profondeur === 0) return k;
  }
  return 0;
}

/** Splits [a, b) at the top-level occurrences of `separateur`. */
function scinder(jetons: Jeton[], a: number, b: number, separateur: string): [number, number][] {
  const parts: [number, number][] = [];
  let debut = a;
  for (let k = a; k < b; k++) {
    const j = jetons[k]!;
    if (j.t === 'ponct' && OUVRANTS[j.v]) {
      k = correspondant(jetons, k);
      continue;
    }
    if (est(j, separateur)) {
      parts.push([debut, k]);
      debut = k + 1;
    }
  }
  parts.push([debut, b]);
  return parts;
}

function nomsParametres(jetons: Jeton[], a: number, b: number): string[] {
  if (b <= a || (b === a + 1 && jetons[a]!.v === 'void')) return [];
  return scinder(jetons, a, b, ',').map(([x, y]) => {
    const egal = scinder(jetons, x, y, '=')[0]!;
    for (let k = egal[1] - 1; k >= egal[0]; k--) if (jetons[k]!.t === 'id') return jetons[k]!.v;
    return '';
  });
}

function fonctions(jetons: Jeton[]): Fonction[] {
  const trouvees: Fonction[] = [];
  for (let k = 0; k < jetons.length; k++) {
    if (!est(jetons[k], '{')) continue;
    let avant = k - 1;
    while (avant >= 0 && jetons[avant]!.t === 'id' && APRES_PARAMETRES.has(jetons[avant]!.v)) avant--;
    if (!est(jetons[avant], ')')) continue;
    const ouvre = correspondantArriere(jetons, avant);
    const nom = jetons[ouvre - 1];
    const lambda = est(nom, ']');
    if (!lambda && (nom?.t !== 'id' || MOTS_CONTROLE.has(nom.v))) continue;
    const fin = correspondant(jetons, k);
    const retours: number[] = [];
    for (let r = k + 1; r < fin; r++) {
      if (est(jetons[r], '{') && r !== k) {
        // only the function's own statements, not those of nested blocks
        const ferme = correspondant(jetons, r);
        for (let s = r + 1; s < ferme; s++) if (jetons[s]!.t === 'id' && jetons[s]!.v === 'return') retours.push(-1);
        r = ferme;
        continue;
      }
      if (jetons[r]!.t === 'id' && jetons[r]!.v === 'return') retours.push(r);
    }
    let retour: [number, number] | null = null;
    if (retours.length === 1 && retours[0]! >= 0) {
      const debut = retours[0]! + 1;
      retour = [debut, finInstruction(jetons, debut, fin)];
    }
    trouvees.push({
      nom: lambda ? null : nom!.v,
      params: nomsParametres(jetons, ouvre + 1, avant),
      nomIndex: ouvre - 1,
      debut: k,
      fin,
      retour,
    });
  }
  return trouvees;
}

function finInstruction(jetons: Jeton[], a: number, limite: number): number {
  for (let k = a; k < limite; k++) {
    const j = jetons[k]!;
    if (j.t === 'ponct' && OUVRANTS[j.v]) k = correspondant(jetons, k);
    else if (est(j, ';')) return k;
  }
  return limite;
}

interface Contexte {
  fichier: Fichier;
  position: number; // a token index, for the enclosing function
  liaisons: Map<string, { ctx: Contexte; plage: [number, number] }> | null;
  profondeur: number;
}

class Collecteur {
  constructor(private readonly fichiers: Fichier[]) {}

  private englobante(ctx: Contexte): Fonction | undefined {
    let meilleure: Fonction | undefined;
    for (const f of ctx.fichier.fonctions)
      if (f.debut < ctx.position && ctx.position < f.fin && (!meilleure || f.debut > meilleure.debut)) meilleure = f;
    return meilleure;
  }

  evaluer(ctx: Contexte, a: number, b: number): Alternatives {
    const j = ctx.fichier.jetons;
    if (ctx.profondeur > PROFONDEUR_MAX || b <= a) return [[TROU]];
    while (est(j[a], '(') && correspondant(j, a) === b - 1) {
      a++;
      b--;
    }
    // a ? b : c — the condition says nothing about the text
    for (let k = a; k < b; k++) {
      const t = j[k]!;
      if (t.t === 'ponct' && OUVRANTS[t.v]) {
        k = correspondant(j, k);
        continue;
      }
      if (est(t, '?')) {
        let imbrication = 0;
        for (let m = k + 1; m < b; m++) {
          const u = j[m]!;
          if (u.t === 'ponct' && OUVRANTS[u.v]) m = correspondant(j, m);
          else if (est(u, '?')) imbrication++;
          else if (est(u, ':') && imbrication-- === 0)
            return [...this.evaluer(ctx, k + 1, m), ...this.evaluer(ctx, m + 1, b)].slice(0, ALTERNATIVES_MAX);
        }
        return [[TROU]];
      }
    }
    let produit: Alternatives = [[]];
    for (const [x, y] of scinder(j, a, b, '+')) {
      const terme = this.terme(ctx, x, y);
      produit = produit.flatMap((p) => terme.map((t) => [...p, ...t])).slice(0, ALTERNATIVES_MAX);
    }
    return produit;
  }

  private terme(ctx: Contexte, a: number, b: number): Alternatives {
    const j = ctx.fichier.jetons;
    if (b <= a) return [[TROU]];
    if (j.slice(a, b).every((t) => t.t === 'lit')) return [[j.slice(a, b).map((t) => t.v).join('')]];
    if (est(j[a], '*') || est(j[a], '&')) return this.terme(ctx, a + 1, b);
    if (est(j[a], '(') && correspondant(j, a) === b - 1) return this.evaluer(ctx, a + 1, b - 1);
    // std::string(x), std::string_view(x), std::move(x) change nothing to the text
    if (
      j[a]?.v === 'std' && est(j[a + 1], '::') && ['string', 'string_view', 'move'].includes(j[a + 2]?.v ?? '') &&
      est(j[a + 3], '(') && correspondant(j, a + 3) === b - 1 && scinder(j, a + 4, b - 1, ',').length === 1
    )
      return this.evaluer(ctx, a + 4, b - 1);
    const qualifie = (k: number): number => (k >= 2 && est(j[k - 1], '::') && j[k - 2]?.t === 'id' ? qualifie(k - 2) : k);
    if (j[b - 1]?.t === 'id' && qualifie(b - 1) === a) return this.nom(ctx, j[b - 1]!.v, a, b - 1 !== a);
    if (j[a]?.t === 'id' && est(j[a + 1], '(') && correspondant(j, a + 1) === b - 1 && (a === 0 || !est(j[a - 1], '.')))
      return this.appel(ctx, j[a]!.v, a + 2, b - 1);
    return [[TROU]];
  }

  private suivre(ctx: Contexte, fichier: Fichier, position: number, plage: [number, number], liaisons: Contexte['liaisons'] = null) {
    return this.evaluer({ fichier, position, liaisons, profondeur: ctx.profondeur + 1 }, plage[0], plage[1]);
  }

  private nom(ctx: Contexte, nom: string, position: number, qualifie: boolean): Alternatives {
    const liee = ctx.liaisons?.get(nom);
    if (liee && !qualifie) return this.evaluer({ ...liee.ctx, profondeur: ctx.profondeur + 1 }, liee.plage[0], liee.plage[1]);
    const englobante = this.englobante({ ...ctx, position });
    if (englobante && !qualifie) {
      const rang = englobante.params.indexOf(nom);
      if (rang >= 0) {
        if (englobante.nom === null) return [[TROU]];
        const appels = this.appels(ctx.fichier, englobante.nom, englobante.params.length);
        if (appels.length === 0) return [[TROU]];
        return appels.flatMap(({ fichier, args, position: p }) => this.suivre(ctx, fichier, p, args[rang]!)).slice(0, ALTERNATIVES_MAX);
      }
    }
    const dans = (f: Fichier, filtre: (k: number) => boolean) => this.affectations(f, nom).filter(filtre);
    let trouvees = englobante ? dans(ctx.fichier, (k) => englobante.debut < k && k < englobante.fin) : [];
    let fichier = ctx.fichier;
    if (trouvees.length === 0) trouvees = dans(ctx.fichier, () => true);
    if (trouvees.length > 0)
      return trouvees.flatMap((k) => this.suivre(ctx, fichier, k, [k + 2, finInstruction(fichier.jetons, k + 2, fichier.jetons.length)]));
    for (const autre of this.fichiers) {
      const constantes = dans(autre, (k) => autre.jetons.slice(Math.max(0, k - 8), k).some((t) => t.v === 'constexpr'));
      if (constantes.length > 0) {
        fichier = autre;
        return constantes.flatMap((k) => this.suivre(ctx, autre, k, [k + 2, finInstruction(autre.jetons, k + 2, autre.jetons.length)]));
      }
    }
    return [[TROU]];
  }

  /** Indexes of `nom =` (a definition or an assignment) in a file. */
  private affectations(f: Fichier, nom: string): number[] {
    const trouvees: number[] = [];
    f.jetons.forEach((t, k) => {
      if (t.t === 'id' && t.v === nom && est(f.jetons[k + 1], '=') && !est(f.jetons[k - 1], '.') && !est(f.jetons[k - 1], '->'))
        trouvees.push(k);
    });
    return trouvees;
  }

  private appel(ctx: Contexte, nom: string, a: number, b: number): Alternatives {
    const args = scinder(ctx.fichier.jetons, a, b, ',').filter(([x, y]) => y > x);
    const definitions = ctx.fichier.fonctions.filter((f) => f.nom === nom && f.retour && f.params.length === args.length);
    if (definitions.length === 0) return [[TROU]];
    return definitions.flatMap((f) => {
      const liaisons = new Map(f.params.map((p, i) => [p, { ctx, plage: args[i]! }] as const));
      return this.suivre(ctx, ctx.fichier, f.retour![0], f.retour!, liaisons);
    });
  }

  /** Calls of a function by name and number of arguments: in its own file, else anywhere. */
  private appels(fichier: Fichier, nom: string, arite: number) {
    const dans = (f: Fichier) => {
      const trouves: { fichier: Fichier; args: [number, number][]; position: number }[] = [];
      const definitions = new Set(f.fonctions.map((d) => d.nomIndex));
      f.jetons.forEach((t, k) => {
        if (t.t !== 'id' || t.v !== nom || !est(f.jetons[k + 1], '(') || definitions.has(k)) return;
        const args = scinder(f.jetons, k + 2, correspondant(f.jetons, k + 1), ',').filter(([x, y]) => y > x);
        if (args.length === arite) trouves.push({ fichier: f, args, position: k });
      });
      return trouves;
    };
    const locaux = dans(fichier);
    return locaux.length > 0 ? locaux : this.fichiers.flatMap(dans);
  }

  racines(): Map<string, PhraseErreur> {
    const phrases = new Map<string, PhraseErreur>();
    for (const fichier of this.fichiers) {
      const j = fichier.jetons;
      j.forEach((t, k) => {
        if (t.t !== 'id' || t.v !== 'unexpected' || !est(j[k + 1], '(')) return;
        const alternatives = this.evaluer({ fichier, position: k, liaisons: null, profondeur: 0 }, k + 2, correspondant(j, k + 1));
        for (const alt of alternatives) {
          const morceaux = normaliser(alt);
          if (morceaux.every((m) => m === '')) continue;
          const cle = morceaux.join('\u0000');
          const connue = phrases.get(cle) ?? { morceaux, sources: [] };
          if (!connue.sources.includes(fichier.chemin)) connue.sources.push(fichier.chemin);
          phrases.set(cle, connue);
        }
      });
    }
    return phrases;
  }
}

/** Adjacent texts joined, adjacent holes merged: ["a", null, "b"] → morceaux ["a", "b"]. */
function normaliser(alt: Morceau[]): string[] {
  const morceaux = [''];
  let trou = false;
  for (const m of alt) {
    if (m === TROU) trou = true;
    else {
      if (trou) morceaux.push('');
      trou = false;
      morceaux[morceaux.length - 1] += m;
    }
  }
  if (trou) morceaux.push('');
  return morceaux;
}

/** Every error text built by the given files (path → C++ source). */
export function phrasesErreur(sources: Record<string, string>): PhraseErreur[] {
  const fichiers = Object.entries(sources).map(([chemin, texte]) => {
    const jetons = decouper(texte);
    return { chemin, jetons, fonctions: fonctions(jetons) };
  });
  return [...new Collecteur(fichiers).racines().values()].sort((x, y) => x.morceaux.join('…').localeCompare(y.morceaux.join('…')));
}
