import { signal } from '@preact/signals';
import { CATALOGUE } from '../jeux/catalogue';
import { outilDe, VARIABLE_PAR_DEFAUT, type Outil } from '../jeux/outils';
import { ecrirePreference, lirePreference } from '../stockage/preferences';

/**
 * What the screens share and the launcher keeps between runs: the streaming tool (links and guide
 * tabs), the nickname variable of direct links, the TikTok handle (account screen, multiplayer
 * panel), and the games whose overlay link was copied. Read once when composed, written through at
 * each change, under the keys and with the values the launcher always used.
 * `outilDemande`: a tool the preview's address asks for; shown first, kept only once chosen.
 */
export function creerPreferences(outilDemande?: string | null) {
  const outil = signal<Outil>(outilDe(outilDemande ? outilDemande : lirePreference('vxg_outil')));
  // Kept as typed (untrimmed), so that typing is not disturbed; the links trim it.
  const variableStockee = lirePreference('vxg_variable');
  const variable = signal(variableStockee === '' ? VARIABLE_PAR_DEFAUT : variableStockee);
  const tiktok = signal(lirePreference('vxg_tiktok'));
  const overlays = signal<ReadonlySet<string>>(
    new Set(CATALOGUE.map((j) => j.slug).filter((slug) => lirePreference(`vxg_overlay_${slug}`) === '1')),
  );

  return {
    outil,
    variable,
    tiktok,
    choisirOutil(o: Outil): void {
      outil.value = o;
      ecrirePreference('vxg_outil', o.id);
    },
    changerVariable(v: string): void {
      variable.value = v;
      ecrirePreference('vxg_variable', v);
    },
    changerTiktok(pseudo: string): void {
      tiktok.value = pseudo;
      ecrirePreference('vxg_tiktok', pseudo);
    },
    /** True once the game's overlay link was copied (the play tab's readiness line). */
    overlayCopie: (slug: string) => overlays.value.has(slug),
    noterOverlayCopie(slug: string): void {
      overlays.value = new Set([...overlays.value, slug]);
      ecrirePreference(`vxg_overlay_${slug}`, '1');
    },
  };
}

export type Preferences = ReturnType<typeof creerPreferences>;
