import type { EntreeJournal } from '../../../../noyau/commandes';
import { localeCourante, t } from '../../../../textes/i18n';
import { cleDetail, texteDetail } from './textes';

/** hh:mm:ss in the user's locale, two digits each. */
export function heureJournal(heure: number, locale: string): string {
  return new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' }).format(heure);
}

/** The entry's second line: tool and method, then what went wrong when it did, and whether it was sent again. */
export function detailEntree(e: EntreeJournal): string {
  const parties = [e.outil, e.methode].filter((p) => p !== '');
  if (!e.ok) parties.push(e.detail !== '' ? texteDetail(e.detail) : t('l.res.ko'));
  if (e.rejeu === true) parties.push(t('l.journal.rejeu'));
  return parties.join(' · ');
}

/** The web page that sent the call, when the tool's call named one; older entries have none. */
export function origineEntree(e: EntreeJournal): string | null {
  return typeof e.origine === 'string' && e.origine !== '' ? e.origine : null;
}

/** A call the relay turned away because a browser page sent it. */
export const estRefusee = (e: EntreeJournal) => !e.ok && cleDetail(e.detail) === 'l.detail.page_refusee';

/** The last calls the relay received for this game; "Vider" empties the whole journal. */
export function PanneauJournal({
  entrees,
  vider,
  renvoyable = () => false,
  renvoyer = () => {},
}: {
  entrees: EntreeJournal[];
  vider: () => void;
  /** A failed call the relay still keeps, which the entry offers to send again. */
  renvoyable?: (e: EntreeJournal) => boolean;
  renvoyer?: (id: number) => void;
}) {
  const locale = localeCourante();
  return (
    <aside class="carte panneau-journal">
      <div class="panneau-journal__tete">
        <h3>{t('l.journal')}</h3>
        {entrees.length > 0 && (
          <button type="button" class="bouton bouton--discret bouton--petit" data-role="vider" onClick={vider}>
            {t('l.vider')}
          </button>
        )}
      </div>
      {entrees.length === 0 ? (
        <p class="panneau-journal__vide">{t('l.journal.vide')}</p>
      ) : (
        <ul class="panneau-journal__liste">
          {entrees.map((e) => {
            const origine = origineEntree(e);
            const refusee = estRefusee(e);
            return (
              <li class={`entree-journal ${refusee ? 'entree-journal--refusee' : ''}`} data-ok={e.ok} data-refusee={refusee || undefined}>
                <span class={`entree-journal__point ${e.ok ? 'entree-journal__point--ok' : ''}`} />
                <div class="entree-journal__texte">
                  <div class="entree-journal__ligne">
                    <b>{e.viewer}</b>
                    {` · ${e.route}`}
                  </div>
                  <div class="entree-journal__detail">{detailEntree(e)}</div>
                  {origine !== null && (
                    <div class="entree-journal__origine" title={origine}>
                      {t('l.journal.origine', { origine })}
                    </div>
                  )}
                  {renvoyable(e) && e.manque !== undefined && (
                    <button
                      type="button"
                      class="bouton bouton--discret bouton--petit entree-journal__renvoyer"
                      data-role="renvoyer"
                      onClick={() => renvoyer(e.manque!)}
                    >
                      {t('l.renvoyer')}
                    </button>
                  )}
                </div>
                <time class="entree-journal__heure">{heureJournal(e.heure, locale)}</time>
              </li>
            );
          })}
        </ul>
      )}
    </aside>
  );
}
