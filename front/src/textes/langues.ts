// Display order of the sixteen languages; `locale` drives every number, price and date format.
export const LANGUES = [
  { id: 'fr', nom: 'Français', locale: 'fr-FR' },
  { id: 'en', nom: 'English', locale: 'en-GB' },
  { id: 'es', nom: 'Español', locale: 'es-ES' },
  { id: 'de', nom: 'Deutsch', locale: 'de-DE' },
  { id: 'it', nom: 'Italiano', locale: 'it-IT' },
  { id: 'id', nom: 'Bahasa Indonesia', locale: 'id-ID' },
  { id: 'pt', nom: 'Português', locale: 'pt-PT' },
  { id: 'vi', nom: 'Tiếng Việt', locale: 'vi-VN' },
  { id: 'th', nom: 'ไทย', locale: 'th-TH' },
  { id: 'tr', nom: 'Türkçe', locale: 'tr-TR' },
  { id: 'ru', nom: 'Русский', locale: 'ru-RU' },
  { id: 'ja', nom: '日本語', locale: 'ja-JP' },
  { id: 'ko', nom: '한국어', locale: 'ko-KR' },
  { id: 'pl', nom: 'Polski', locale: 'pl-PL' },
  { id: 'ro', nom: 'Română', locale: 'ro-RO' },
  { id: 'uk', nom: 'Українська', locale: 'uk-UA' },
] as const;

export type IdLangue = (typeof LANGUES)[number]['id'];

export function estIdLangue(valeur: string | null | undefined): valeur is IdLangue {
  return LANGUES.some((l) => l.id === valeur);
}

export function localeDe(id: IdLangue): string {
  return LANGUES.find((l) => l.id === id)!.locale;
}

/** Stored choice, then ?lang=, then the web view's language ("in" is the old code of Indonesian), then English. */
export function choisirLangue(sources: { stockee: string; query: string; navigateur: string }): IdLangue {
  if (estIdLangue(sources.stockee)) return sources.stockee;
  const demandee = new URLSearchParams(sources.query).get('lang');
  if (estIdLangue(demandee)) return demandee;
  let deux = (sources.navigateur ?? '').slice(0, 2).toLowerCase();
  if (deux === 'in') deux = 'id';
  if (estIdLangue(deux)) return deux;
  return 'en';
}
