import { signal } from '@preact/signals';
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { EtatRelais, VersionJeu } from '../noyau/commandes';
import type { appeler as appelerType } from '../noyau/pont';
import type { Profil } from './profil';

export type Ecran = { nom: 'biblio' } | { nom: 'jeu'; slug: string } | { nom: 'compte' };

export const CHEMIN_PROFIL = 'games/moi.php';

export function ecranInitial(dansShell: boolean, query: string): Ecran {
  if (dansShell) return { nom: 'biblio' };
  const q = new URLSearchParams(query);
  const p = q.get('p');
  if (p === 'jeu') return { nom: 'jeu', slug: q.get('jeu') ?? 'vexora-kestrad' };
  if (p === 'compte') return { nom: 'compte' };
  return { nom: 'biblio' };
}

export interface DependancesCadre {
  appeler: typeof appelerType;
  dansShell: boolean;
  query: string;
}

export function creerEtatCadre(deps: DependancesCadre) {
  const connecte = signal<boolean | null>(null);
  const ecran = signal<Ecran>(ecranInitial(deps.dansShell, deps.query));
  const profil = signal<Profil | null>(null);
  const erreurProfil = signal(false);
  const installes = signal<Record<string, string>>({});
  const versions = signal<VersionJeu[]>([]);
  const relais = signal<EtatRelais>({ erreur: null, journal: [], port: 7480 });

  // A profile answer that comes back after a sign-out (or after a newer request) is dropped.
  let generation = 0;

  function deconnecter(): void {
    generation++;
    connecte.value = false;
    profil.value = null;
    ecran.value = { nom: 'biblio' };
  }

  async function chargerProfil(): Promise<void> {
    const moi = ++generation;
    erreurProfil.value = false;
    try {
      const r = await deps.appeler('api', { chemin: CHEMIN_PROFIL, corps: {} });
      if (moi !== generation) return;
      if (r?.status === 401) {
        deconnecter();
        return;
      }
      const corps = r?.corps as { ok?: unknown } | null | undefined;
      if (r?.status !== 200 || typeof corps !== 'object' || corps === null || corps.ok !== true) {
        erreurProfil.value = true;
        return;
      }
      profil.value = corps as Profil;
    } catch {
      if (moi === generation) erreurProfil.value = true;
    }
  }

  function definirConnecte(valeur: boolean): void {
    if (!valeur) return deconnecter();
    const avant = connecte.value;
    connecte.value = true;
    if (avant !== true) void chargerProfil();
  }

  async function rechargerInstalles(): Promise<void> {
    try {
      const r = await deps.appeler('jeux_installes');
      if (r && typeof r === 'object') installes.value = r;
    } catch {
      // keep the map as it was
    }
  }

  /** The four start-up calls, all started at once; each failure has its own default. */
  async function demarrer(): Promise<void> {
    const session = deps.appeler('session_ouverte').then(
      (ouverte) => definirConnecte(ouverte === true),
      () => definirConnecte(false),
    );
    const catalogue = deps.appeler('catalogue').then(
      (liste) => {
        versions.value = Array.isArray(liste) ? liste : [];
      },
      () => {
        versions.value = [];
      },
    );
    const etatRelais = deps.appeler('relais_etat').then(
      (e) => {
        if (e && typeof e === 'object') relais.value = e;
      },
      () => {},
    );
    await Promise.all([session, catalogue, etatRelais, rechargerInstalles()]);
  }

  return {
    connecte,
    ecran,
    profil,
    erreurProfil,
    installes,
    versions,
    relais,
    demarrer,
    chargerProfil,
    rechargerInstalles,
    definirConnecte,
    ouvrirJeu: (slug: string) => {
      ecran.value = { nom: 'jeu', slug };
    },
    retourBiblio: () => {
      ecran.value = { nom: 'biblio' };
    },
    ouvrirCompte: () => {
      ecran.value = { nom: 'compte' };
    },
    sessionPerdue: deconnecter,
    deconnecte: deconnecter,
  };
}

export type EtatCadre = ReturnType<typeof creerEtatCadre>;

export const ContexteCadre = createContext<EtatCadre | null>(null);

export function useCadre(): EtatCadre {
  const etat = useContext(ContexteCadre);
  if (!etat) throw new Error('useCadre outside the frame');
  return etat;
}
