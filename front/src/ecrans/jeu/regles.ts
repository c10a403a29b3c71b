import type { Progres } from '../../domaine/installations';
import type { Possession } from '../../domaine/profil';

// The game screen's decisions, as plain functions of what the frame knows.

/** Sent when the service gave no version for the game: the back end then fetches whatever it serves. */
export const VERSION_INCONNUE = '1.0.0';

export type Occupation = 'installe' | 'lance';

/** Installed, and either the latest version is unknown or it is exactly the installed one (text comparison). */
export function estAJour(installee: string | undefined, derniere: string | undefined): boolean {
  return installee !== undefined && (derniere === undefined || derniere === installee);
}

export const versionAInstaller = (derniere: string | undefined): string => derniere ?? VERSION_INCONNUE;

/** Rounded share received, capped at 100; 0 while the total is unknown or zero. */
export function pourcentage(p: Progres | undefined): number {
  if (!p || p.total === null || !(p.total > 0)) return 0;
  return Math.min(100, Math.round((100 * p.recu) / p.total));
}

export type Controle =
  | { genre: 'acheter' }
  | { genre: 'progression'; pc: number; verification: boolean }
  | { genre: 'installer'; miseAJour: boolean }
  | { genre: 'lancer'; enCours: boolean };

export interface SituationEcran {
  possession: Possession;
  installee: string | undefined;
  derniere: string | undefined;
  occupation: Occupation | undefined;
  progres: Progres | undefined;
}

export function controlePrincipal(s: SituationEcran): Controle {
  if (!s.possession) return { genre: 'acheter' };
  if (s.occupation === 'installe') {
    const pc = pourcentage(s.progres);
    return { genre: 'progression', pc, verification: pc >= 100 };
  }
  if (!estAJour(s.installee, s.derniere)) return { genre: 'installer', miseAJour: s.installee !== undefined };
  return { genre: 'lancer', enCours: s.occupation === 'lance' };
}

export type Statut =
  | { genre: 'installe'; version: string }
  | { genre: 'disponible'; version: string }
  | { genre: 'pas_installe' }
  | { genre: 'a_acheter' };

export function statut(s: Pick<SituationEcran, 'possession' | 'installee' | 'derniere'>): Statut {
  if (!s.possession) return { genre: 'a_acheter' };
  if (s.installee === undefined) return { genre: 'pas_installe' };
  if (estAJour(s.installee, s.derniere)) return { genre: 'installe', version: s.installee };
  return { genre: 'disponible', version: s.derniere ?? '' };
}
