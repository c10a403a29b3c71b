import { computed, signal } from '@preact/signals';
import type { Installations } from '../../domaine/installations';
import type { Session } from '../../domaine/session';
import type { appeler as appelerType } from '../../noyau/pont';
import { versionAInstaller, type Occupation } from './regles';

export interface DependancesEcranJeu {
  slug: string;
  appeler: typeof appelerType;
  installations: Installations;
  session: Pick<Session, 'deconnecter'>;
  /** Shows a command's error to the user (a toast in the window). */
  signaler: (erreur: string) => void;
}

/**
 * The game screen's own state: which operation runs (kept in the installations store, so that an
 * install still shows its bar when the user comes back to the screen) and the uninstall confirmation.
 */
export function creerEcranJeu(d: DependancesEcranJeu) {
  const confirmation = signal(false);
  const occupation = computed<Occupation | undefined>(() => d.installations.occupations.value[d.slug]);

  /** One wrapper for every operation: busy while it runs, a lost session signs out, other errors are shown. */
  async function executer(nom: Occupation, operation: () => Promise<void>): Promise<boolean> {
    if (occupation.value) return false;
    d.installations.occuper(d.slug, nom);
    try {
      await operation();
      return true;
    } catch (e) {
      const erreur = typeof e === 'string' ? e : String(e);
      if (erreur === 'session') d.session.deconnecter();
      else d.signaler(erreur);
      return false;
    } finally {
      d.installations.liberer(d.slug);
      d.installations.effacerProgres(d.slug);
    }
  }

  const installer = () =>
    executer('installe', async () => {
      d.installations.effacerProgres(d.slug);
      await d.appeler('installer_jeu', { slug: d.slug, version: versionAInstaller(d.installations.derniereVersion(d.slug)) });
      await d.installations.recharger();
    });

  const lancer = (surLancement: () => void) =>
    executer('lance', async () => {
      await d.appeler('lancer_jeu', { slug: d.slug });
      surLancement();
    });

  async function ouvrirDossier(): Promise<void> {
    try {
      await d.appeler('ouvrir_dossier', { quoi: 'jeu', slug: d.slug });
    } catch (e) {
      d.signaler(String(e));
    }
  }

  async function desinstaller(): Promise<void> {
    try {
      await d.appeler('desinstaller_jeu', { slug: d.slug });
      await d.installations.recharger();
      confirmation.value = false;
    } catch (e) {
      // The confirmation stays, so that the user can try again.
      d.signaler(String(e));
    }
  }

  return { occupation, confirmation, installer, lancer, ouvrirDossier, desinstaller };
}

export type EcranJeuEtat = ReturnType<typeof creerEcranJeu>;
