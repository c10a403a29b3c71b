import { brancherRemplacant } from '../noyau/pont';
import { lirePreference } from '../stockage/preferences';
import { changerLangue, langue } from '../textes/i18n';
import { choisirLangue } from '../textes/langues';
import { creerSimulateur } from './simulateur';

/**
 * Plugs the simulator into the bridge and exposes `window.vxgApercu`, so that a person (or a
 * browser test) can switch languages and send events as the shell would.
 */
export function brancherApercu(query: string): void {
  // ?lang= picks the language when none is stored, before the first paint asks for its texts.
  langue.value = choisirLangue({ stockee: lirePreference('vxg_langue'), query, navigateur: navigator.language });
  const simulateur = creerSimulateur(query);
  brancherRemplacant(simulateur);
  (window as unknown as { vxgApercu: unknown }).vxgApercu = {
    changerLangue,
    emettre: simulateur.emettre,
    appelsLocaux: simulateur.appelsLocaux,
    repondreAppels: simulateur.repondreAppels,
  };
}
