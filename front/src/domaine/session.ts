import { signal } from '@preact/signals';
import type { Profil } from './profil';
import type { Pont } from './dependances';

export const CHEMIN_PROFIL = 'games/moi.php';

/** Signed in or not, and the service's profile of the signed-in user. */
export function creerSession(pont: Pick<Pont, 'appeler'>, surDeconnexion: () => void = () => {}) {
  const connecte = signal<boolean | null>(null);
  const profil = signal<Profil | null>(null);
  const erreurProfil = signal(false);

  // A profile answer that comes back after a sign-out (or after a newer request) is dropped.
  let generation = 0;

  function deconnecter(): void {
    generation++;
    connecte.value = false;
    profil.value = null;
    surDeconnexion();
  }

  function demanderProfil() {
    return pont.appeler('api', { chemin: CHEMIN_PROFIL, corps: {} });
  }

  /** Takes the answer of a profile question already sent. */
  async function prendreProfil(question: ReturnType<typeof demanderProfil>): Promise<void> {
    const moi = ++generation;
    erreurProfil.value = false;
    try {
      const r = await question;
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

  function chargerProfil(): Promise<void> {
    return prendreProfil(demanderProfil());
  }

  /** Signed in; the profile is taken from the question that `question` gives. */
  function ouvrir(question: () => ReturnType<typeof demanderProfil>): void {
    // The profile is asked for first: setting the signal renders the signed-in screens at once,
    // and the question would otherwise wait behind that render.
    if (connecte.value !== true) void prendreProfil(question());
    connecte.value = true;
  }

  function definirConnecte(valeur: boolean): void {
    if (!valeur) return deconnecter();
    ouvrir(demanderProfil);
  }

  async function demarrer(): Promise<void> {
    // The profile is asked along with whether a session is stored, not once that answer is back:
    // the library shows ownership from it, and a second round trip held the library's first paint.
    // With no session stored the program answers a 401 without asking the service, and the answer
    // is only used once the session is known to be open.
    const question = demanderProfil();
    question.catch(() => {});
    await pont.appeler('session_ouverte').then(
      (ouverte) => (ouverte === true ? ouvrir(() => question) : deconnecter()),
      () => deconnecter(),
    );
  }

  return { connecte, profil, erreurProfil, chargerProfil, definirConnecte, deconnecter, demarrer };
}

export type Session = ReturnType<typeof creerSession>;
