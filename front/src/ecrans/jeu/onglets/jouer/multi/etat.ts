import type { ReponseLocale } from '../../../../../noyau/commandes';

// The game's state endpoint is another program's answer: every field is checked and bounded here,
// so that the panel never shows more than it can hold nor trusts a type it did not check.

export type Couleur = 'bleu' | 'rouge';
export type EtatVersus = 'attente' | 'lobby' | 'partie' | 'fin';

export interface Joueur {
  pseudo: string;
  avatar: string;
  couleur: Couleur;
  wins: number;
  /** Share of the map, in percent. */
  part: number;
  pret: boolean;
}

export interface Versus {
  etat: EtatVersus;
  role: 'hote' | 'invite';
  code: string;
  moi: Joueur;
  adv: Joueur | null;
  map: string;
  frenesie: boolean;
  /** 0 to 1. */
  rage: number;
}

export interface EtatJeu {
  scene: string;
  mode: 'solo' | 'versus';
  versus: Versus | null;
  map?: string;
}

type Objet = Record<string, unknown>;

const LONGUEUR_SCENE = 20;
const LONGUEUR_MAP = 30;
const LONGUEUR_CODE = 12;
const LONGUEUR_PSEUDO = 40;
const LONGUEUR_AVATAR = 2000;
const ETATS_VERSUS: readonly EtatVersus[] = ['attente', 'lobby', 'partie', 'fin'];

const estObjet = (v: unknown): v is Objet => typeof v === 'object' && v !== null && !Array.isArray(v);
const texte = (v: unknown, max: number) => (typeof v === 'string' ? v.slice(0, max) : '');
const nombre = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

/** Upper-cased letters and digits of the first twelve characters. */
export function nettoyerCode(v: unknown): string {
  return texte(v, LONGUEUR_CODE).toUpperCase().replace(/[^A-Z0-9]/g, '');
}

/** A six-character code reads better split in two; any other length stays as it is. */
export function codeAffiche(code: string): string {
  return code.length === 6 ? `${code.slice(0, 3)}-${code.slice(3)}` : code;
}

function avatar(v: unknown): string {
  const a = texte(v, LONGUEUR_AVATAR);
  return a.startsWith('https://') || /^\/[A-Za-z0-9]/.test(a) ? a : '';
}

export function normaliserJoueur(v: unknown): Joueur | null {
  if (!estObjet(v)) return null;
  return {
    pseudo: texte(v.pseudo, LONGUEUR_PSEUDO).replace(/^@/, ''),
    avatar: avatar(v.avatar),
    couleur: v.couleur === 'rouge' ? 'rouge' : 'bleu',
    wins: Math.round(nombre(v.wins)),
    part: nombre(v.part),
    pret: v.pret === true,
  };
}

export function normaliserVersus(v: unknown): Versus | null {
  if (!estObjet(v)) return null;
  const moi = normaliserJoueur(v.moi);
  if (!moi) return null;
  return {
    etat: ETATS_VERSUS.includes(v.etat as EtatVersus) ? (v.etat as EtatVersus) : 'attente',
    role: v.role === 'invite' ? 'invite' : 'hote',
    code: nettoyerCode(v.code),
    moi,
    adv: normaliserJoueur(v.adv),
    map: texte(v.map, LONGUEUR_MAP),
    frenesie: v.frenesie === true,
    rage: Math.min(1, Math.max(0, nombre(v.rage))),
  };
}

/** The game's answer as the panel keeps it; null when it is not an object. */
export function normaliserEtat(v: unknown): EtatJeu | null {
  if (!estObjet(v)) return null;
  const versus = normaliserVersus(v.versus);
  const map = texte(v.map, LONGUEUR_MAP);
  return {
    scene: texte(v.scene, LONGUEUR_SCENE) || 'jeu',
    mode: v.mode === 'versus' && versus ? 'versus' : 'solo',
    versus,
    ...(map ? { map } : {}),
  };
}

/** An answer of `appel_local`: only a 200 whose body is a JSON object is a running game. */
export function lireReponse(r: ReponseLocale | null | undefined): EtatJeu | null {
  if (!r || r.status !== 200 || typeof r.corps !== 'string') return null;
  try {
    return normaliserEtat(JSON.parse(r.corps));
  } catch {
    return null;
  }
}

/** The TikTok handle as the game's /moi takes it. */
export function nettoyerPseudoTiktok(pseudo: string): string {
  return pseudo.replace(/^@/, '').replace(/[^A-Za-z0-9._]/g, '').slice(0, LONGUEUR_PSEUDO);
}

export type Badge = 'ferme' | 'menu' | 'solo' | 'lobby' | 'partie' | 'fin';

/** The versus state the panel shows: only a game in versus mode has one. */
export const versusActif = (e: EtatJeu | null | undefined): Versus | null => (e && e.mode === 'versus' ? e.versus : null);

export function badge(e: EtatJeu | null | undefined): Badge {
  if (!e) return 'ferme';
  const v = versusActif(e);
  if (!v) return e.scene === 'menu' ? 'menu' : 'solo';
  if (v.etat === 'partie') return 'partie';
  if (v.etat === 'fin') return 'fin';
  return 'lobby';
}
