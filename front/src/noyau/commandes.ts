// The one description of the back end as the page sees it: the commands (arguments and
// result) and the two events. Every call in the front end is checked against these types, and
// TABLE_COMMANDES repeats the same facts at run time so that a test can hold them against the
// back end's own table.

export type Json = null | boolean | number | string | Json[] | { [cle: string]: Json };

export interface EntreeJournal {
  heure: number;
  jeu: string;
  route: string;
  viewer: string;
  outil: string;
  methode: string;
  ok: boolean;
  detail: string;
  /** The call's Origin header, when it had one: the web page that sent it. */
  origine?: string;
  /** The kept call this entry is about: a call the game did not answer, or its replay. */
  manque?: number;
  /** True for a kept call sent again. */
  rejeu?: boolean;
}

/** A call kept because its game did not answer, as relais_manques lists it. */
export interface AppelManque {
  heure: number;
  id: number;
  outil: string;
  route: string;
  viewer: string;
}

/** Per game (court), only games with kept calls: the calls, oldest first, and whether the game's port answers now. */
export type Manques = Record<string, { appels: AppelManque[]; joignable: boolean }>;

export interface EtatRelais {
  erreur: string | null;
  journal: EntreeJournal[];
  port: number;
}

/** One element of the service's games.json, members copied without checking their types. */
export interface VersionJeu {
  id: string;
  name: unknown;
  size: unknown;
  version: unknown;
}

export interface ReponseService {
  status: number;
  corps: unknown;
}

export interface ReponseLocale {
  status: number;
  corps: string;
}

/** The download limit that holds while a game started by the launcher runs (Mo/s, off by default). */
export interface LimiteTelechargement {
  active: boolean;
  mo_s: number;
}

type Rien = Record<never, never>;

export interface Commandes {
  session_ouverte: { args: Rien; resultat: boolean };
  connexion_demarrer: { args: Rien; resultat: null };
  connexion_attendre: { args: Rien; resultat: string };
  deconnexion: { args: Rien; resultat: null };
  api: { args: { chemin: string; corps: Json }; resultat: ReponseService };
  catalogue: { args: Rien; resultat: VersionJeu[] };
  installer_jeu: { args: { slug: string; version: string }; resultat: null };
  desinstaller_jeu: { args: { slug: string }; resultat: null };
  jeux_installes: { args: Rien; resultat: Record<string, string> };
  lancer_jeu: { args: { slug: string }; resultat: null };
  installer_pack: { args: { slug: string }; resultat: string };
  ouvrir_dossier: { args: { quoi: string; slug: string }; resultat: null };
  pack_present: { args: { slug: string }; resultat: boolean };
  appel_local: { args: { url: string; corps?: Json }; resultat: ReponseLocale };
  relais_etat: { args: Rien; resultat: EtatRelais };
  relais_vider: { args: Rien; resultat: null };
  relais_manques: { args: Rien; resultat: Manques };
  relais_envoyer_manques: { args: { jeu: string }; resultat: { envoyes: number; restants: number } };
  relais_oublier_manques: { args: { jeu: string }; resultat: null };
  relais_renvoyer: { args: { id: number }; resultat: { envoye: boolean } };
  limite_telechargement: { args: Rien; resultat: LimiteTelechargement };
  regler_limite_telechargement: { args: { active: boolean; mo_s: number }; resultat: LimiteTelechargement };
}

export interface Evenements {
  progres: { slug: string; recu: number; total: number | null };
  relais: EntreeJournal;
}

export type NomCommande = keyof Commandes;
export type NomEvenement = keyof Evenements;
export type Arguments<N extends NomCommande> = Commandes[N]['args'];
export type Resultat<N extends NomCommande> = Commandes[N]['resultat'];

export type Genre = 'sync' | 'async';
export type TypeArgument = 'chaine' | 'json' | 'json?';

// The run-time kind of each argument follows from its static type, so the two cannot drift:
// optional → "json?", string → "chaine", anything else → "json".
type TypeDe<A, K extends keyof A> = Rien extends Pick<A, K> ? 'json?' : A[K] extends string ? 'chaine' : 'json';
type DescriptionCommande<N extends NomCommande> = {
  genre: Genre;
  arguments: { [K in keyof Arguments<N>]-?: TypeDe<Arguments<N>, K> };
};

export const TABLE_COMMANDES = {
  session_ouverte: { genre: 'sync', arguments: {} },
  connexion_demarrer: { genre: 'async', arguments: {} },
  connexion_attendre: { genre: 'async', arguments: {} },
  deconnexion: { genre: 'async', arguments: {} },
  api: { genre: 'async', arguments: { chemin: 'chaine', corps: 'json' } },
  catalogue: { genre: 'async', arguments: {} },
  installer_jeu: { genre: 'async', arguments: { slug: 'chaine', version: 'chaine' } },
  desinstaller_jeu: { genre: 'sync', arguments: { slug: 'chaine' } },
  jeux_installes: { genre: 'sync', arguments: {} },
  lancer_jeu: { genre: 'async', arguments: { slug: 'chaine' } },
  installer_pack: { genre: 'async', arguments: { slug: 'chaine' } },
  ouvrir_dossier: { genre: 'sync', arguments: { quoi: 'chaine', slug: 'chaine' } },
  pack_present: { genre: 'sync', arguments: { slug: 'chaine' } },
  appel_local: { genre: 'async', arguments: { url: 'chaine', corps: 'json?' } },
  relais_etat: { genre: 'sync', arguments: {} },
  relais_vider: { genre: 'sync', arguments: {} },
  relais_manques: { genre: 'async', arguments: {} },
  relais_envoyer_manques: { genre: 'async', arguments: { jeu: 'chaine' } },
  relais_oublier_manques: { genre: 'sync', arguments: { jeu: 'chaine' } },
  relais_renvoyer: { genre: 'async', arguments: { id: 'json' } },
  limite_telechargement: { genre: 'sync', arguments: {} },
  regler_limite_telechargement: { genre: 'sync', arguments: { active: 'json', mo_s: 'json' } },
} as const satisfies { [N in NomCommande]: DescriptionCommande<N> };

export const EVENEMENTS: readonly NomEvenement[] = ['progres', 'relais'];
