import { ArrowRight, Info } from 'lucide-preact';
import { usePortRelais, usePreferences } from '../../../contexte';
import { Balisage } from '../../../../textes/Balisage';
import { t } from '../../../../textes/i18n';
import { PucesOutils } from '../liens/PucesOutils';
import type { ProprietesOnglet } from '../proprietes';
import { clesGuide, schema } from './guide';
import './guide.css';

/** The guide tab: how to wire the chosen tool in four steps, and how a call travels to the game. */
export function OngletGuide({ jeu }: ProprietesOnglet) {
  // The choice is the links tab's too.
  const preferences = usePreferences();
  const outil = preferences.outil.value;
  const choisir = preferences.choisirOutil;
  const cles = clesGuide(outil.id);
  const port = usePortRelais();
  const boites = schema(outil, jeu, port);

  return (
    <div class="onglet-guide">
      <section class="carte guide-outil" style={{ '--outil': outil.couleur }} data-outil={outil.id}>
        <PucesOutils choisi={outil} choisir={choisir} />
        <h2 class="guide-outil__titre">{t('gu.titre', { outil: outil.id === 'autre' ? t('gu.un_autre_outil') : outil.nom })}</h2>
        <ol class="guide-outil__etapes">
          {cles.etapes.map((cle, i) => (
            <li>
              <span class="guide-outil__numero">{i + 1}</span>
              <p>
                <Balisage texte={t(cle)} />
              </p>
            </li>
          ))}
        </ol>
        <div class="guide-outil__verifie">
          <Info size={18} />
          <p>
            <b>{t('gu.verifie')}</b>
            <br />
            {t(cles.verifie)}
          </p>
        </div>
        <p class="guide-outil__overlay">{t('gu.overlay')}</p>
      </section>

      <section class="carte guide-relais">
        <h2>{t('gu.relais.titre')}</h2>
        <p>{t('gu.relais.note', { port })}</p>
        <div class="schema-relais">
          {boites.map((b, i) => (
            <>
              {i > 0 && <ArrowRight class="schema-relais__fleche" size={20} />}
              <div class={`schema-relais__boite schema-relais__boite--${b.sorte}`} data-sorte={b.sorte}>
                <b>{b.nom === '' ? t('gu.ton_outil') : b.nom}</b>
                <code>{b.adresse}</code>
              </div>
            </>
          ))}
        </div>
      </section>
    </div>
  );
}
