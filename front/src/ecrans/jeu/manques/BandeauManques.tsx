import { AlertTriangle, Send } from 'lucide-preact';
import { useEffect } from 'preact/hooks';
import { Spinner } from '../../../composants/Spinner';
import type { StoreManques } from '../../../domaine/manques';
import { texteErreur } from '../../../noyau/erreurs';
import { afficherToast } from '../../../noyau/toast';
import { t } from '../../../textes/i18n';
import './manques.css';

/** "1 appel…" or "{n} appels…": the count of the banner. */
export const texteNombre = (n: number) => (n === 1 ? t('l.manques.un') : t('l.manques.n', { n }));

/** What the user reads once a send is over. */
export function texteBilan(r: { envoyes: number; restants: number } | string): string {
  if (typeof r === 'string') return texteErreur(r);
  return r.restants > 0 ? t('l.manques.restants', { n: r.restants }) : t('l.manques.envoyes', { n: r.envoyes });
}

/**
 * The calls a game missed while it did not answer, offered once it answers again: send them in
 * their order, or forget them. Follows the game while shown; nothing when no call is kept.
 */
export function BandeauManques({ court, manques }: { court: string; manques: StoreManques }) {
  useEffect(() => manques.suivre(court), [court, manques]);
  const jeu = manques.etat.value[court];
  if (!jeu || !jeu.joignable || jeu.appels.length === 0) return null;
  const envoi = manques.envois.value.has(court);
  const envoyer = async () => afficherToast(texteBilan(await manques.envoyer(court)));
  return (
    <div class="bandeau-manques" role="status" data-manques={jeu.appels.length}>
      <AlertTriangle size={18} />
      <div class="bandeau-manques__texte">
        <b>{texteNombre(jeu.appels.length)}</b>
        <p>{t('l.manques.detail')}</p>
      </div>
      <div class="bandeau-manques__boutons">
        <button type="button" class="bouton bouton--rose bouton--petit" data-role="envoyer-manques" disabled={envoi} onClick={() => void envoyer()}>
          {envoi ? <Spinner taille={14} /> : <Send size={14} />}
          {t('l.manques.envoyer')}
        </button>
        <button type="button" class="bouton bouton--discret bouton--petit" data-role="oublier-manques" disabled={envoi} onClick={() => void manques.oublier(court)}>
          {t('l.manques.oublier')}
        </button>
      </div>
    </div>
  );
}
