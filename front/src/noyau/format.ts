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
