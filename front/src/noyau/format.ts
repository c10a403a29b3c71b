import { localeCourante } from '../textes/i18n';

export function formaterPrix(montant: number, locale: string = localeCourante()): string {
  return new Intl.NumberFormat(locale, { style: 'currency', currency: 'EUR' }).format(montant);
}

/** Service dates look like "2026-10-10 17:42:00" (local time); anything unreadable is shown as it came. */
export function formaterDate(texte: string | null | undefined, locale: string = localeCourante()): string {
  if (!texte) return '';
  const date = new Date(texte.replace(' ', 'T'));
  if (Number.isNaN(date.getTime())) return texte;
  return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long', year: 'numeric' }).format(date);
}

const UNITES_TAILLE = [
  ['gigabyte', 1024 ** 3],
  ['megabyte', 1024 ** 2],
  ['kilobyte', 1024],
] as const;

/** A size in the current locale's units ("12,4 Mo", "12.4 MB"); binary multiples, as download sizes are counted. */
export function formaterTaille(octets: number, locale: string = localeCourante()): string {
  const [unite, valeur] = UNITES_TAILLE.find(([, v]) => octets >= v) ?? UNITES_TAILLE[2];
  const n = octets / valeur;
  return new Intl.NumberFormat(locale, { style: 'unit', unit: unite, maximumFractionDigits: n < 10 ? 1 : 0 }).format(n);
}

/** A short duration ("9 s", "2 min 5 s", "1 h 3 min") in the current locale. */
export function formaterDuree(secondes: number, locale: string = localeCourante()): string {
  const unite = (u: 'hour' | 'minute' | 'second', n: number) =>
    new Intl.NumberFormat(locale, { style: 'unit', unit: u, unitDisplay: 'short' }).format(n);
  const s = Math.max(0, Math.round(secondes));
  if (s < 60) return unite('second', s);
  if (s < 3600) return `${unite('minute', Math.floor(s / 60))} ${unite('second', s % 60)}`;
  return `${unite('hour', Math.floor(s / 3600))} ${unite('minute', Math.floor((s % 3600) / 60))}`;
}
