import type { Arguments, Evenements, NomCommande, NomEvenement, Resultat } from './commandes';
import { shell } from './shell';

/** What answers the commands and carries the events outside the shell: the preview plugs its simulator in. */
export interface Remplacant {
  appeler(nom: string, args: Record<string, unknown>): Promise<unknown>;
  ecouter(evenement: string, handler: (donnees: unknown) => void): () => void;
}

let remplacant: Remplacant | null = null;

/** Called once by the preview's entry before the first render; the shell's bundle never calls it. */
export function brancherRemplacant(r: Remplacant | null): void {
  remplacant = r;
}

// The shell's own bundle opened in a plain browser has nothing to talk to: say so instead of pretending.
export const HORS_APPLICATION = 'hors_application';

type ArgsDe<N extends NomCommande> = keyof Arguments<N> extends never ? [args?: Arguments<N>] : [args: Arguments<N>];

/** Errors always arrive as the bare text the back end (or the shell) gave. */
export function texteDeRejet(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  return String(e);
}

export async function appeler<N extends NomCommande>(nom: N, ...[args]: ArgsDe<N>): Promise<Resultat<N>> {
  const arguments_ = (args ?? {}) as Record<string, unknown>;
  try {
    if (shell) return (await shell.invoke(nom, arguments_)) as Resultat<N>;
    if (remplacant) return (await remplacant.appeler(nom, arguments_)) as Resultat<N>;
    throw HORS_APPLICATION;
  } catch (e) {
    throw texteDeRejet(e);
  }
}

export function ecouter<E extends NomEvenement>(evenement: E, handler: (donnees: Evenements[E]) => void): () => void {
  const source = shell ? shell.listen.bind(shell) : remplacant?.ecouter;
  if (!source) return () => {};
  return source(evenement, (d) => handler(d as Evenements[E]));
}

const rien = () => Promise.resolve();
const silencieux = (p: Promise<void>) => p.catch(() => {});

export const fenetre = {
  minimiser: () => (shell ? silencieux(shell.fenetre.minimiser()) : rien()),
  basculerMaximiser: () => (shell ? silencieux(shell.fenetre.basculerMaximiser()) : rien()),
  fermer: () => (shell ? silencieux(shell.fenetre.fermer()) : rien()),
};
