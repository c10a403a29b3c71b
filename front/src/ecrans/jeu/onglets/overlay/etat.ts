import { computed, signal } from '@preact/signals';
import type { Pont } from '../../../../domaine/dependances';
import type { Installations } from '../../../../domaine/installations';

export interface DependancesOverlay {
  appeler: Pont['appeler'];
  installations: Installations;
  slug: string;
  overlayApi: string;
}

/** The overlay link's identifier from the service's answer, or null when it gave none. */
export function identifiantOverlay(corps: unknown): string | null {
  if (typeof corps !== 'object' || corps === null) return null;
  const { ok, id } = corps as { ok?: unknown; id?: unknown };
  return ok === true && typeof id === 'string' && id !== '' ? id : null;
}

export function lienOverlay(base: string, id: string): string {
  return `${base}?id=${encodeURIComponent(id)}`;
}

/**
 * The overlay tab's state. A running pack download is recorded with the window's occupations under
 * "pack:<slug>", the label its progress events carry, so that coming back to the tab shows it still
 * running instead of offering a second download into the same folder.
 */
export function creerEtatOverlay(deps: DependancesOverlay) {
  const etiquette = `pack:${deps.slug}`;
  const { installations } = deps;
  const identifiant = signal<string | null>(null);
  const erreurLien = signal(false);
  const packPresent = signal(false);
  const enCours = computed(() => installations.occupations.value[etiquette] === 'installe');
  // The game's own download writes to the same staging name: one at a time.
  const jeuOccupe = computed(() => installations.occupations.value[deps.slug] === 'installe');
  const pourcentage = computed(() => {
    const p = installations.progres.value[etiquette];
    return enCours.value && p && p.total ? Math.round((100 * p.recu) / p.total) : 0;
  });

  const progres = computed(() => (enCours.value ? installations.progres.value[etiquette] : undefined));

  async function charger(): Promise<void> {
    await Promise.all([
      deps
        .appeler('api', { chemin: deps.overlayApi, corps: { action: 'get' } })
        .then((r) => identifiantOverlay(r?.corps))
        .catch(() => null)
        .then((id) => {
          identifiant.value = id;
          erreurLien.value = id === null;
        }),
      deps
        .appeler('pack_present', { slug: deps.slug })
        .then((present) => {
          if (present === true) packPresent.value = true;
        })
        .catch(() => {}),
    ]);
  }

  /**
   * Resolves with the pack folder (null when a download is already running), or rejects with the
   * command's error text. A failed download leaves a pack already there as it was.
   */
  async function telechargerPack(): Promise<string | null> {
    if (enCours.value || jeuOccupe.value) return null;
    installations.effacerProgres(etiquette);
    installations.occuper(etiquette, 'installe');
    try {
      const chemin = await deps.appeler('installer_pack', { slug: deps.slug });
      packPresent.value = true;
      return typeof chemin === 'string' ? chemin : '';
    } finally {
      installations.liberer(etiquette);
      installations.effacerProgres(etiquette);
    }
  }

  function ouvrirDossier(): void {
    deps.appeler('ouvrir_dossier', { quoi: 'pack', slug: deps.slug }).catch(() => {});
  }

  return { identifiant, erreurLien, packPresent, enCours, jeuOccupe, pourcentage, progres, charger, telechargerPack, ouvrirDossier };
}

export type EtatOverlay = ReturnType<typeof creerEtatOverlay>;
