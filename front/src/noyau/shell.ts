// What the desktop shell injects into the page before any script runs (window.__VXG__).
export interface VxgShell {
  invoke(nom: string, args: Record<string, unknown>): Promise<unknown>;
  listen(evenement: string, handler: (donnees: unknown) => void): () => void;
  fenetre: {
    minimiser(): Promise<void>;
    basculerMaximiser(): Promise<void>;
    fermer(): Promise<void>;
  };
  opener: {
    ouvrirUrl(url: string): Promise<void>;
    revelerDossier(chemin: string): Promise<void>;
  };
  miseAJour: {
    verifier(): Promise<{ version: string; notes: string; date: string } | null>;
    installer(progres?: (recu: number, total: number | null) => void): Promise<void>;
  };
  processus: { redemarrer(): Promise<void> };
  /** Set by the bridge of the page served on the loopback interface. */
  navigateur?: boolean;
}

declare global {
  interface Window {
    __VXG__?: VxgShell;
  }
}

// Read once at load: a page is either inside the shell for its whole life or never.
export const shell: VxgShell | undefined = typeof window !== 'undefined' ? window.__VXG__ : undefined;
export const dansShell = shell !== undefined;
// The page served to an app window of the system's browser: the browser owns the window.
export const fenetreNavigateur = shell?.navigateur === true;
