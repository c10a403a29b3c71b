import { cadeau, groupesDe, textesAction, type Cadeau, type Recherches } from '../../../../jeux/actions';

export interface TuilePreset {
  cle: string;
  cadeau: Cadeau;
  /** The action's title in the current language. */
  action: string;
}

/** One tile per action that has a recommended gift, in table order; the first gift is the one shown. */
export function tuilesPreset(slug: string, r: Recherches): TuilePreset[] {
  return groupesDe(slug).flatMap((g) =>
    g.actions.flatMap((a) => {
      const c = a.cadeaux[0] === undefined ? undefined : cadeau(a.cadeaux[0], slug);
      return c ? [{ cle: `${g.id}/${a.cle}`, cadeau: c, action: textesAction(a, r).titre }] : [];
    }),
  );
}

/** What the streamer pastes into their tool's notes: the game, then one gift → action line per tile. */
export function textePreset(nom: string, tuiles: readonly TuilePreset[]): string {
  return [`${nom} — preset Default`, ...tuiles.map((t) => `${t.cadeau.nom} (${t.cadeau.pieces}) → ${t.action}`)].join('\n');
}
