// Every screen the window can show, as data: the frame's table maps each name to its component.
// Sign-in is not one: it answers to the session, not to a place, and is shown whatever the route.
import { estOnglet, type Onglet } from './jeu/onglets/onglets';

export type { Onglet };

export type Route = { nom: 'biblio' } | { nom: 'jeu'; slug: string; onglet: Onglet } | { nom: 'compte' };
export type NomRoute = Route['nom'];
export type RouteDe<N extends NomRoute> = Extract<Route, { nom: N }>;

/** The shell always opens on the library; the preview may open any screen from its query. */
export function routeInitiale(dansShell: boolean, query: string): Route {
  if (dansShell) return { nom: 'biblio' };
  const q = new URLSearchParams(query);
  const p = q.get('p');
  if (p === 'jeu') {
    const onglet = q.get('onglet');
    return { nom: 'jeu', slug: q.get('jeu') ?? 'vexora-kestrad', onglet: estOnglet(onglet) ? onglet : 'jouer' };
  }
  if (p === 'compte') return { nom: 'compte' };
  return { nom: 'biblio' };
}
