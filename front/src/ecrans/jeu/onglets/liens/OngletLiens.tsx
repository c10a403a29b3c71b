import { OngletAVenir } from '../OngletAVenir';
import type { ProprietesOnglet } from '../proprietes';

export function OngletLiens(_p: ProprietesOnglet) {
  return <OngletAVenir />;
}
