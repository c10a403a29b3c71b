import { OngletAVenir } from '../OngletAVenir';
import type { ProprietesOnglet } from '../proprietes';

export function OngletGuide(_p: ProprietesOnglet) {
  return <OngletAVenir />;
}
