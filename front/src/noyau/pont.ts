import type { Arguments, Evenements, NomCommande, NomEvenement, Resultat } from './commandes';
import { shell } from './shell';
import { creerSimulateur } from './simulateur';

// Outside the shell the same calls are answered by the preview simulator, driven by the page's query.
const simulateur = shell ? null : creerSimulateur(typeof location !== 'undefined' ? location.search : '');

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
    return (await simulateur!.appeler(nom, arguments_)) as Resultat<N>;
  } catch (e) {
    throw texteDeRejet(e);
  }
}

export function ecouter<E extends NomEvenement>(evenement: E, handler: (donnees: Evenements[E]) => void): () => void {
  if (!shell) return () => {};
  return shell.listen(evenement, (d) => handler(d as Evenements[E]));
}

const rien = () => Promise.resolve();
const silencieux = (p: Promise<void>) => p.catch(() => {});

export const fenetre = {
  minimiser: () => (shell ? silencieux(shell.fenetre.minimiser()) : rien()),
  basculerMaximiser: () => (shell ? silencieux(shell.fenetre.basculerMaximiser()) : rien()),
  fermer: () => (shell ? silencieux(shell.fenetre.fermer()) : rien()),
};
