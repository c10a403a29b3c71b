import { shell } from './shell';

/** Only https pages ever leave the launcher: anything else (javascript:, file:, http:) is dropped. */
export function ouvrirNavigateur(url: string): void {
  if (typeof url !== 'string' || !url.startsWith('https://')) return;
  if (shell) {
    shell.opener.ouvrirUrl(url).catch(() => {});
  } else {
    window.open(url, '_blank', 'noopener,noreferrer');
  }
}
