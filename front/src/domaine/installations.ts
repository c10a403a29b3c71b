import { signal } from '@preact/signals';
import type { VersionJeu } from '../noyau/commandes';
import { ajouterEchantillon, debit, type Echantillon } from './debit';
import type { Pont } from './dependances';

export interface Progres {
  recu: number;
  total: number | null;
  /** Bytes per second over the last seconds, null until it can be measured. */
  vitesse?: number | null;
}

/**
 * What is installed, what the service offers, and the progress of running downloads. Progress
 * events are heard once here for the whole window, keyed by their label (a game slug, or
 * "pack:<slug>" for a pack).
 */
export function creerInstallations(pont: Pont, maintenant: () => number = () => performance.now()) {
  const installes = signal<Record<string, string>>({});
  const versions = signal<VersionJeu[]>([]);
  const progres = signal<Record<string, Progres>>({});
  /** The operation running for a game ("installe" or "lance"), whichever screen is shown. */
  const occupations = signal<Record<string, 'installe' | 'lance'>>({});

  async function recharger(): Promise<void> {
    try {
      const r = await pont.appeler('jeux_installes');
      if (r && typeof r === 'object') installes.value = r;
    } catch {
      // keep the map as it was
    }
  }

  async function chargerCatalogue(): Promise<void> {
    try {
      const liste = await pont.appeler('catalogue');
      versions.value = Array.isArray(liste) ? liste : [];
    } catch {
      versions.value = [];
    }
  }

  const echantillons = new Map<string, Echantillon[]>();

  function effacerProgres(cle: string): void {
    echantillons.delete(cle);
    if (!(cle in progres.value)) return;
    const { [cle]: _, ...reste } = progres.value;
    progres.value = reste;
  }

  function occuper(slug: string, nom: 'installe' | 'lance'): void {
    occupations.value = { ...occupations.value, [slug]: nom };
  }
  function liberer(slug: string): void {
    const { [slug]: _, ...reste } = occupations.value;
    occupations.value = reste;
  }

  let desabonner: (() => void) | null = null;
  function ecouter(): () => void {
    desabonner ??= pont.ecouter('progres', (e) => {
      if (!e || typeof e.slug !== 'string' || typeof e.recu !== 'number') return;
      const suite = ajouterEchantillon(echantillons.get(e.slug) ?? [], { t: maintenant(), recu: e.recu });
      echantillons.set(e.slug, suite);
      const total = typeof e.total === 'number' ? e.total : null;
      progres.value = { ...progres.value, [e.slug]: { recu: e.recu, total, vitesse: debit(suite) } };
    });
    return () => {
      desabonner?.();
      desabonner = null;
    };
  }

  /** The catalogue's version for a slug, or undefined when the service did not give one as text. */
  function derniereVersion(slug: string): string | undefined {
    const v = versions.value.find((e) => e?.id === slug)?.version;
    return typeof v === 'string' ? v : undefined;
  }

  return { installes, versions, progres, occupations, occuper, liberer, recharger, chargerCatalogue, effacerProgres, ecouter, derniereVersion };
}

export type Installations = ReturnType<typeof creerInstallations>;
