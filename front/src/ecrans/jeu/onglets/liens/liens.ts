import { adresseLocale, lienRelais, PORT_RELAIS } from '../../../../domaine/relais';
import { cadeau, type Action, type Cadeau, type Declencheur } from '../../../../jeux/actions';
import { VARIABLE_PAR_DEFAUT, type Outil } from '../../../../jeux/outils';
import type { PresentationJeu } from '../../../../jeux/presentation';

type JeuLien = Pick<PresentationJeu, 'slug' | 'court' | 'port' | 'viewer'>;

/** A path that already carries fixed parameters takes the next ones after "&". */
export const separateur = (chemin: string) => (chemin.includes('?') ? '&' : '?');

const routeDe = (chemin: string) => chemin.split('?')[0]!;

function regleActive(viewer: Record<string, string[]>, parametre: string, route: string): boolean {
  const routes = Object.prototype.hasOwnProperty.call(viewer, parametre) ? viewer[parametre] : undefined;
  return Array.isArray(routes) && (routes.includes('*') || routes.includes(route));
}

/**
 * The link that a tool calls for an action. Relay links name the game and the path, plus the
 * tool's own nickname variable when it has one. Direct links reach the game itself, so they carry
 * what the relay would otherwise add (per the game's viewer rules), the nickname always last.
 */
export function lienAction(jeu: JeuLien, chemin: string, outil: Outil, variable: string, portRelais = PORT_RELAIS): string {
  const sep = separateur(chemin);
  if (outil.mode === 'relais') {
    return lienRelais(portRelais, jeu.court, chemin) + (outil.pseudo === '' ? '' : `${sep}username=${outil.pseudo}`);
  }
  const v = variable.trim() === '' ? VARIABLE_PAR_DEFAUT : variable.trim();
  const route = routeDe(chemin);
  const parametres = [
    ...(regleActive(jeu.viewer, 'd', route) ? ['d=0'] : []),
    ...(regleActive(jeu.viewer, 'gift', route) ? ['gift=Webhook'] : []),
    ...(regleActive(jeu.viewer, 'uid', route) ? [`uid=${v}`] : []),
    `username=${v}`,
  ];
  return `http://${adresseLocale(jeu.port)}/${chemin}${sep}${parametres.join('&')}`;
}

/** A test goes through the relay whatever the tool, with a sample viewer and the recommended gift. */
export function appelTest(jeu: Pick<JeuLien, 'slug' | 'court'>, action: Pick<Action, 'chemin' | 'cadeaux'>, portRelais = PORT_RELAIS) {
  const premier = premierCadeau(action, jeu.slug);
  return {
    url: lienRelais(portRelais, jeu.court, action.chemin),
    corps: {
      nickname: 'Test Vexora Games',
      username: 'vexora_test',
      giftName: premier?.nom ?? 'Test',
      coins: premier?.pieces ?? 0,
      repeatCount: 1,
    },
  };
}

export type ResultatTest = 'ok' | 'ko' | 'relais';

/** The relay answers 200 only when the game took the call; no answer at all means the relay is not there. */
export function resultatTest(reponse: { status: number } | null): ResultatTest {
  if (reponse === null || reponse.status === 0) return 'relais';
  return reponse.status === 200 ? 'ok' : 'ko';
}

/** The recommended gift, named as this game names it. */
export function premierCadeau(action: Pick<Action, 'cadeaux'>, slug: string): Cadeau | undefined {
  const id = action.cadeaux[0];
  return id === undefined ? undefined : cadeau(id, slug);
}

/** What the row recommends: a gift when there is one, else the free trigger, else nothing. */
export type Recommandation =
  | { sorte: 'cadeau'; cadeau: Cadeau; autres: readonly number[] }
  | { sorte: 'declencheur'; declencheur: Declencheur; mot: string }
  | { sorte: 'aucune' };

export function recommandation(action: Pick<Action, 'cadeaux' | 'declencheur' | 'mot'>, slug: string): Recommandation {
  const premier = premierCadeau(action, slug);
  if (premier) return { sorte: 'cadeau', cadeau: premier, autres: action.cadeaux.length > 1 ? action.cadeaux : [] };
  if (action.declencheur) return { sorte: 'declencheur', declencheur: action.declencheur, mot: action.mot ?? '!spin' };
  return { sorte: 'aucune' };
}

/** No action's row is shorter than this (its picture, its padding and its border), in CSS pixels. */
export const HAUTEUR_MIN_LIGNE = 78;

/** The groups cut after their first `lignes` rows in all, a group cut inside keeping its header. */
export function premiereImage<G extends { actions: readonly unknown[] }>(groupes: readonly G[], lignes: number): G[] {
  const r: G[] = [];
  let reste = lignes;
  for (const g of groupes) {
    if (reste <= 0) break;
    r.push(g.actions.length <= reste ? g : { ...g, actions: g.actions.slice(0, reste) });
    reste -= g.actions.length;
  }
  return r;
}

export interface LigneListe {
  titre: string;
  /** The gift with its price, or the trigger's text; '' when neither. */
  conseil: string;
  lien: string;
}

export interface GroupeListe {
  titre: string;
  lignes: LigneListe[];
}

/** The whole list as the user pastes it into notes: game — tool, then per group its title, each action and its link. */
export function texteListe(nomJeu: string, nomOutil: string, groupes: readonly GroupeListe[]): string {
  const lignes = [`${nomJeu} — ${nomOutil}`, ''];
  for (const g of groupes) {
    lignes.push(`# ${g.titre}`);
    for (const l of g.lignes) lignes.push(l.conseil === '' ? l.titre : `${l.titre} — ${l.conseil}`, l.lien);
    lignes.push('');
  }
  return lignes.join('\n');
}
