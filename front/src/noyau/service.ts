import type { Json, ReponseService } from './commandes';
import { appeler } from './pont';

export function appelService(chemin: string, corps: { [cle: string]: Json } = {}): Promise<ReponseService> {
  return appeler('api', { chemin, corps });
}
