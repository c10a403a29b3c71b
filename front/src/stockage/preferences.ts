// Local storage can be missing or throw (private mode, full disk, blocked by policy): the launcher
// then simply forgets its preferences.
export type ClePreference = 'vxg_langue' | 'vxg_tiktok' | 'vxg_outil' | 'vxg_variable' | `vxg_overlay_${string}`;

export function lirePreference(cle: ClePreference): string {
  try {
    return localStorage.getItem(cle) ?? '';
  } catch {
    return '';
  }
}

export function ecrirePreference(cle: ClePreference, valeur: string): void {
  try {
    localStorage.setItem(cle, valeur);
  } catch {
    // ignored on purpose
  }
}
