import { signal } from '@preact/signals';
import { CONFIGURATION } from '../../jeux/catalogue';
import type { VxgShell } from '../../noyau/shell';
import { codeErreur } from '../../noyau/erreurs';
import { texteDeRejet } from '../../noyau/pont';
import type { CleApp } from '../../textes/i18n';

/** The running version; the back end announces the same one to the service. */
export const VERSION_APPLICATION = CONFIGURATION.version;

export type EtatMiseAJour =
  | { nom: 'aucun' }
  | { nom: 'cherche' }
  | { nom: 'non' }
  | { nom: 'oui'; version: string }
  | { nom: 'err' };

/**
 * The shell's refusals that no retry cures (a copy the package manager or another user installed),
 * found back by their code in the error table; any other failure is the generic one.
 */
function cleEchec(detail: string): CleApp {
  const code = codeErreur(detail);
  return code === 'maj_paquet' || code === 'maj_dossier_protege' ? `err.${code}` : 'c.maj_echec';
}

/** What the shell offers for updating; absent outside the shell (the preview never has an update). */
export type ShellMiseAJour = Pick<VxgShell, 'miseAJour' | 'processus'> | undefined;

/** The account screen's update check and install, driving the shell's updater and then the restart. */
export function creerMiseAJour(shell: ShellMiseAJour) {
  const etat = signal<EtatMiseAJour>({ nom: 'aucun' });
  const installation = signal(false);
  /** Percentage of the installer downloaded, while it is known. */
  const progres = signal<number | null>(null);
  const echec = signal<{ cle: CleApp; detail: string } | null>(null);

  async function rechercher(): Promise<void> {
    if (etat.value.nom === 'cherche' || etat.value.nom === 'oui') return;
    etat.value = { nom: 'cherche' };
    echec.value = null;
    if (!shell) {
      etat.value = { nom: 'non' };
      return;
    }
    try {
      const offre = await shell.miseAJour.verifier();
      etat.value = offre && typeof offre.version === 'string' ? { nom: 'oui', version: offre.version } : { nom: 'non' };
    } catch {
      etat.value = { nom: 'err' };
    }
  }

  async function installer(): Promise<void> {
    if (etat.value.nom !== 'oui' || installation.value || !shell) return;
    installation.value = true;
    echec.value = null;
    progres.value = null;
    try {
      await shell.miseAJour.installer((recu, total) => {
        progres.value = total && total > 0 ? Math.min(100, Math.round((100 * recu) / total)) : null;
      });
    } catch (e) {
      // Nothing was replaced: the offer stays, so that the user can try again.
      installation.value = false;
      progres.value = null;
      const detail = texteDeRejet(e);
      echec.value = { cle: cleEchec(detail), detail };
      return;
    }
    try {
      await shell.processus.redemarrer();
    } catch (e) {
      // The new program is in place but this one still runs: a fresh check would offer it again.
      installation.value = false;
      progres.value = null;
      etat.value = { nom: 'aucun' };
      echec.value = { cle: 'c.redemarrage_echec', detail: texteDeRejet(e) };
    }
  }

  /** Coming back to the screen: an install under way stays on show; anything else is forgotten. */
  function revenir(): void {
    if (installation.value) return;
    etat.value = { nom: 'aucun' };
    progres.value = null;
    echec.value = null;
  }

  return { etat, installation, progres, echec, rechercher, installer, revenir };
}

export type MiseAJour = ReturnType<typeof creerMiseAJour>;
