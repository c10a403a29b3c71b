export const LONGUEUR_MAX_PSEUDO = 40;

/**
 * A TikTok handle as kestrad shows it to the opponent: one leading "@" dropped, then only ASCII
 * letters, digits, "." and "_" kept, at most 40 of them.
 */
export function nettoyerPseudo(saisie: string): string {
  return saisie
    .replace(/^@/, '')
    .replace(/[^A-Za-z0-9._]/g, '')
    .slice(0, LONGUEUR_MAX_PSEUDO);
}
