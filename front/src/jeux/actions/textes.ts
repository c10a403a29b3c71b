import type { Action, GroupeActions, TitreAction } from './types';

export type ValeursTexte = Record<string, string | number>;
/** A dictionary lookup in the current language, placeholders filled from `valeurs`. */
export type Recherche = (cle: string, valeurs?: ValeursTexte) => string;

export interface Recherches {
  app: Recherche;
  jeu: Recherche;
}

export interface TextesAction {
  titre: string;
  desc: string;
}

export interface TextesGroupe {
  titre: string;
  /** Empty when the group has none. */
  desc: string;
  /** `desc` holds markup and must be shown through the markup renderer. */
  balisage: boolean;
}

const quantite = (unite: 's' | '%' | 'x', n: number) => (unite === 'x' ? `×${n}` : `${n} ${unite}`);

function titre(t: TitreAction, action: Action, jeu: Recherche): string {
  const n = action.n ?? 0;
  switch (t.sorte) {
    case 'texte':
      return jeu(t.cle, action.n === undefined ? undefined : { n });
    case 'brut':
      return t.texte;
    case 'mot':
      return action.mot ?? '';
    case 'effet':
      return action.n === undefined ? jeu(t.cle) : `${jeu(t.cle)} · ${quantite(t.unite, n)}`;
    case 'win':
      return `${t.signe}${n} WIN`;
  }
}

export function textesAction(action: Action, { jeu }: Recherches): TextesAction {
  return {
    titre: titre(action.titre, action, jeu),
    desc: jeu(action.desc, action.n === undefined ? undefined : { n: action.n }),
  };
}

export function textesGroupe(groupe: GroupeActions, r: Recherches): TextesGroupe {
  const chercher = (t: { dico: 'jeu' | 'app'; cle: string }) => r[t.dico](t.cle);
  return {
    titre: chercher(groupe.titre),
    desc: groupe.desc ? chercher(groupe.desc) : '',
    balisage: groupe.balisage === true,
  };
}

/** Every game-dictionary key that these groups show. */
export function clesJeu(groupes: readonly GroupeActions[]): Set<string> {
  const cles = new Set<string>();
  for (const g of groupes) {
    for (const t of [g.titre, g.desc]) if (t?.dico === 'jeu') cles.add(t.cle);
    for (const a of g.actions) {
      cles.add(a.desc);
      if (a.titre.sorte === 'texte' || a.titre.sorte === 'effet') cles.add(a.titre.cle);
    }
  }
  return cles;
}
