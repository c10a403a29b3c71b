// Every screen the window can show, as data: the frame's table maps each name to its component.
// Sign-in is not one: it answers to the session, not to a place, and is shown whatever the route.
import type { Onglet } from './jeu/onglets/onglets';

export type { Onglet };

export type Route = { nom: 'biblio' } | { nom: 'jeu'; slug: string; onglet: Onglet } | { nom: 'compte' };
export type NomRoute = Route['nom'];
export type RouteDe<N extends NomRoute> = Extract<Route, { nom: N }>;
