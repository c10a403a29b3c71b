import { brancherRemplacant } from '../noyau/pont';
import { changerLangue } from '../textes/i18n';
import { creerSimulateur } from './simulateur';

/**
 * Plugs the simulator into the bridge and exposes `window.vxgApercu`, so that a person (or a
 * browser test) can switch languages and send events as the shell would.
 */
export function brancherApercu(query: string): void {
  const simulateur = creerSimulateur(query);
  brancherRemplacant(simulateur);
  (window as unknown as { vxgApercu: unknown }).vxgApercu = {
    changerLangue,
    emettre: simulateur.emettre,
    appelsLocaux: simulateur.appelsLocaux,
    repondreAppels: simulateur.repondreAppels,
  };
}
