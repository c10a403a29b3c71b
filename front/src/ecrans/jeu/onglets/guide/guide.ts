import { adresseLocale, PORT_RELAIS } from '../../../../domaine/relais';
import type { IdOutil, Outil } from '../../../../jeux/outils';
import type { CleApp } from '../../../../textes/i18n';

/** The four steps (markup) and the verification note (plain text) of a tool. */
export function clesGuide(id: IdOutil): { etapes: CleApp[]; verifie: CleApp } {
  return {
    etapes: [1, 2, 3, 4].map((n) => `gu.${id}.${n}` as CleApp),
    verifie: `gu.${id}.v` as CleApp,
  };
}

/** The game as the diagram names it: its name without the brand in front. */
export const nomSchema = (nom: string) => nom.replace(/^VEXORA /, '');

export interface BoiteSchema {
  sorte: 'outil' | 'relais' | 'jeu';
  /** '' for the tool box of "autre", which the screen names in the user's language. */
  nom: string;
  adresse: string;
}

/** From the tool to the game: through the relay unless the tool calls the game directly. */
export function schema(outil: Outil, jeu: { nom: string; port: number }, portRelais = PORT_RELAIS): BoiteSchema[] {
  return [
    { sorte: 'outil', nom: outil.id === 'autre' ? '' : outil.nom, adresse: 'GET / POST' },
    ...(outil.mode === 'relais' ? [{ sorte: 'relais' as const, nom: 'Vexora Games', adresse: adresseLocale(portRelais) }] : []),
    { sorte: 'jeu', nom: nomSchema(jeu.nom), adresse: adresseLocale(jeu.port) },
  ];
}
