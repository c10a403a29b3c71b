import { signal } from '@preact/signals';
import type { Pont } from '../../domaine/dependances';
import type { LimiteTelechargement } from '../../noyau/commandes';
import { texteDeRejet } from '../../noyau/pont';
import type { CleApp } from '../../textes/i18n';

/** The bounds the back end accepts, in Mo/s (binary: 1 Mo = 1 048 576 bytes, as sizes are shown). */
export const LIMITE_MIN = 0.1;
export const LIMITE_MAX = 1000;

/** "2", "2.5", "2,5", " 0,75 ": a number of Mo/s within the bounds, or null. */
export function lireLimite(texte: string): number | null {
  const propre = texte.trim().replace(',', '.');
  if (!/^\d+(\.\d+)?$/.test(propre)) return null;
  const n = Number(propre);
  return n >= LIMITE_MIN && n <= LIMITE_MAX ? n : null;
}

/** The value as the field shows it, with the language's decimal separator. */
export function ecrireLimite(mo: number, locale: string): string {
  return new Intl.NumberFormat(locale, { maximumFractionDigits: 3, useGrouping: false }).format(mo);
}

const estLimite = (v: unknown): v is LimiteTelechargement =>
  typeof v === 'object' && v !== null && typeof (v as LimiteTelechargement).active === 'boolean' && typeof (v as LimiteTelechargement).mo_s === 'number';

/**
 * The download limit while a game runs: what the back end keeps (shown back as saved), the field
 * being typed, and why a change was not saved. A change is saved at once; a refused one changes nothing.
 */
export function creerLimite(pont: Pick<Pont, 'appeler'>) {
  /** As stored; null until read (or when it cannot be). */
  const enregistree = signal<LimiteTelechargement | null>(null);
  const saisie = signal('');
  const erreur = signal<{ cle: CleApp; detail: string } | null>(null);
  const envoi = signal(false);

  async function charger(locale: string): Promise<void> {
    try {
      const lue = await pont.appeler('limite_telechargement', {});
      if (!estLimite(lue)) return;
      enregistree.value = lue;
      saisie.value = ecrireLimite(lue.mo_s, locale);
    } catch {
      // Nothing shown as saved: the switch stays off and a change will try again.
    }
  }

  async function regler(active: boolean, texte: string, locale: string): Promise<void> {
    const mo = lireLimite(texte);
    if (mo === null) {
      erreur.value = { cle: 'c.limite.invalide', detail: '' };
      return;
    }
    envoi.value = true;
    try {
      const gardee = await pont.appeler('regler_limite_telechargement', { active, mo_s: mo });
      if (estLimite(gardee)) {
        enregistree.value = gardee;
        saisie.value = ecrireLimite(gardee.mo_s, locale);
      }
      erreur.value = null;
    } catch (e) {
      erreur.value = { cle: 'c.limite.echec', detail: texteDeRejet(e) };
    } finally {
      envoi.value = false;
    }
  }

  return {
    enregistree,
    saisie,
    erreur,
    envoi,
    charger,
    /** The switch: the typed value goes with it. */
    basculer: (active: boolean, locale: string) => regler(active, saisie.value, locale),
    /** The field, once the value is committed (Enter or leaving it): saved with the switch as it is. */
    valider: (locale: string) => regler(enregistree.value?.active ?? false, saisie.value, locale),
  };
}

export type Limite = ReturnType<typeof creerLimite>;
