import { PRIX_PAR_DEFAUT } from '../jeux/prix';

// The service's "games/moi.php" answer, as far as the screens read it.
export interface Compte {
  id: number;
  nom: string;
  discord: string;
  avatar: string;
  compte_vexora: boolean;
  premium: boolean;
  premium_jusqua: string | null;
}

export interface Achat {
  ref: string;
  date: string;
  montant: number;
  facture: string;
}

export interface JeuProfil {
  slug: string;
  nom: string;
  prix?: number;
  acces?: string | null;
  achat: Achat | null;
}

export interface Profil {
  ok: true;
  compte: Compte;
  jeux: JeuProfil[];
  vente: { active: boolean; mode: string; paypal: boolean };
}

export type Possession = 'achat' | 'premium' | null;

export interface SituationJeu {
  possession: Possession;
  prix: number;
}

/** No entry, or an empty access, means not owned; "premium" comes with the subscription; anything else was bought. */
export function situationJeu(profil: Profil | null, slug: string): SituationJeu {
  const entree = Array.isArray(profil?.jeux) ? profil!.jeux.find((j) => j?.slug === slug) : undefined;
  const prix = typeof entree?.prix === 'number' && Number.isFinite(entree.prix) ? entree.prix : PRIX_PAR_DEFAUT;
  const acces = entree?.acces;
  const possession: Possession = !acces ? null : acces === 'premium' ? 'premium' : 'achat';
  return { possession, prix };
}

/** The picture when there is one, else the name's first letter ("?" for no name). */
export function initiale(nom: string | null | undefined): string {
  const premier = Array.from((nom ?? '').trim())[0];
  return premier ? premier.toUpperCase() : '?';
}
