import { afficherToast } from './toast';

/** Puts a text on the clipboard; false when neither the clipboard interface nor the copy command worked. */
export async function copierTexte(texte: string): Promise<boolean> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(texte);
      return true;
    }
  } catch {
    // Refused (no focus, no permission, web view without the interface): try the old way.
  }
  try {
    const zone = document.createElement('textarea');
    zone.value = texte;
    zone.setAttribute('readonly', '');
    zone.style.cssText = 'position:fixed;top:0;left:0;width:1px;height:1px;opacity:0;pointer-events:none';
    document.body.appendChild(zone);
    zone.select();
    let ok = false;
    try {
      ok = document.execCommand('copy');
    } finally {
      zone.remove();
    }
    return ok;
  } catch {
    return false;
  }
}

/**
 * Copies and says so in the toast; a refused clipboard shows nothing rather than a false
 * confirmation (and takes away whatever the toast showed). True when the text was copied.
 */
export async function copierEtConfirmer(texte: string, confirmation: string): Promise<boolean> {
  const copie = await copierTexte(texte);
  afficherToast(copie ? confirmation : '');
  return copie;
}
