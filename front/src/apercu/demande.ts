import { estOnglet } from '../ecrans/jeu/onglets/onglets';
import type { Route } from '../ecrans/routes';

/**
 * What the preview's address asks of the window, read here once for the frame: the screen to open,
 * the links tool to show first, the purchase dialog at once (achat=1). The shell's page is never
 * told anything by its address. (The simulator reads its own options; the language, see brancher.ts.)
 */
export interface DemandeApercu {
  route: Route;
  outil: string | null;
  achat: boolean;
}

export function lireDemande(dansShell: boolean, query: string): DemandeApercu {
  if (dansShell) return { route: { nom: 'biblio' }, outil: null, achat: false };
  const q = new URLSearchParams(query);
  return { route: routeDe(q), outil: q.get('outil'), achat: q.get('achat') === '1' };
}

function routeDe(q: URLSearchParams): Route {
  const p = q.get('p');
  if (p === 'jeu') {
    const onglet = q.get('onglet');
    return { nom: 'jeu', slug: q.get('jeu') ?? 'vexora-kestrad', onglet: estOnglet(onglet) ? onglet : 'jouer' };
  }
  if (p === 'compte') return { nom: 'compte' };
  return { nom: 'biblio' };
}

/** The shell always opens on the library; the preview may open any screen from its address. */
export const routeInitiale = (dansShell: boolean, query: string): Route => lireDemande(dansShell, query).route;
