import { OngletAVenir } from '../OngletAVenir';
import type { ProprietesOnglet } from '../proprietes';

export function OngletOverlay(_p: ProprietesOnglet) {
  return <OngletAVenir />;
}
