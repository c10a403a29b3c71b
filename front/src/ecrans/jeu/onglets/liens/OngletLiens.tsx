import { Copy, Info } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { useCadre } from '../../../contexte';
import { texteErreur } from '../../../../noyau/erreurs';
import { couleurTon, groupesDe, textesAction, textesGroupe, type Recherches } from '../../../../jeux/actions';
import { copierEtConfirmer } from '../../../../noyau/presse-papiers';
import { afficherToast } from '../../../../noyau/toast';
import { Balisage } from '../../../../textes/Balisage';
import { t, tj, type CleApp } from '../../../../textes/i18n';
import { BandeauManques } from '../../manques/BandeauManques';
import type { ProprietesOnglet } from '../proprietes';
import { GraphiqueActivite } from './activite/GraphiqueActivite';
import { LigneAction } from './LigneAction';
import { PanneauJournal } from './PanneauJournal';
import { PucesOutils, nomAffiche } from './PucesOutils';
import { appelTest, HAUTEUR_MIN_LIGNE, lienAction, premiereImage, recommandation, resultatTest, texteListe, type ResultatTest } from './liens';
import { conseilListe } from './textes';
import './liens.css';

const RECHERCHES: Recherches = { app: (cle, v) => t(cle as CleApp, v), jeu: tj };

const copier = (texte: string) => copierEtConfirmer(texte, t('l.copie'));

/** The links tab: one ready-to-paste link per action for the chosen tool, a test per link, and the relay's journal. */
export function OngletLiens({ jeu }: ProprietesOnglet) {
  const cadre = useCadre();
  const { relais } = cadre;
  const { preferences } = cadre;
  const outil = preferences.outil.value;
  const variable = preferences.variable.value;
  // The port the relay says it listens on; the configuration's until it has answered.
  const port = relais.etat.value.port;

  useEffect(() => {
    void relais.lire();
  }, [jeu.slug, relais]);

  const choisir = preferences.choisirOutil;
  const changerVariable = preferences.changerVariable;

  // A game has up to forty actions, most of them below the fold: the first frame builds only the
  // rows that the window's height can show, the rest right after it is painted, so the click shows
  // the tab without waiting for rows nobody sees yet.
  const [toutes, setToutes] = useState(false);
  useEffect(() => setToutes(true), []);

  const groupes = groupesDe(jeu.slug).map((g) => ({
    groupe: g,
    textes: textesGroupe(g, RECHERCHES),
    actions: g.actions.map((a) => ({
      action: a,
      textes: textesAction(a, RECHERCHES),
      lien: lienAction(jeu, a.chemin, outil, variable, port),
      recommandation: recommandation(a, jeu.slug),
    })),
  }));

  const copierListe = () =>
    void copier(
      texteListe(
        jeu.nom,
        nomAffiche(outil),
        groupes.map((g) => ({
          titre: g.textes.titre,
          lignes: g.actions.map((a) => ({ titre: a.textes.titre, conseil: conseilListe(a.recommandation), lien: a.lien })),
        })),
      ),
    );

  async function tester(chemin: string, cadeaux: readonly number[]): Promise<ResultatTest> {
    // Whatever holds the relay's port when it could not start must not get the test call.
    if (await relais.arrete()) return 'relais';
    try {
      return resultatTest(await cadre.appeler('appel_local', appelTest(jeu, { chemin, cadeaux }, port)));
    } catch {
      return resultatTest(null);
    }
  }

  const journal = relais.etat.value.journal.filter((e) => e.jeu === jeu.court);
  const { manques } = cadre;
  // The journal's "Renvoyer": a failed call the relay still keeps; the toast says when it did not go.
  const renvoyer = async (id: number) => {
    const r = await manques.renvoyer(id);
    if (r !== true) afficherToast(r === false ? t('l.res.ko') : texteErreur(r));
  };

  return (
    <div class="onglet-liens" style={{ '--outil': outil.couleur }}>
      <header class="onglet-liens__tete">
        <div>
          <h2>{t('l.titre')}</h2>
          <p>{t('l.intro')}</p>
        </div>
        <button type="button" class="bouton bouton--discret" data-role="copier-tout" onClick={copierListe}>
          <Copy size={16} />
          {t('l.copier_tout')}
        </button>
      </header>

      <div class="onglet-liens__outils">
        <span class="onglet-liens__label">{t('l.ton_outil')}</span>
        <PucesOutils choisi={outil} choisir={choisir} />
      </div>

      {outil.mode === 'relais' ? (
        <div class="bandeau-liens" data-mode="relais">
          <Info size={18} />
          <p>{t('l.bandeau.relais', { port })}</p>
        </div>
      ) : (
        <div class="bandeau-liens bandeau-liens--direct" data-mode="direct">
          <Info size={18} />
          <div>
            <p>{t('l.bandeau.direct')}</p>
            <label class="bandeau-liens__variable">
              <span>{t('l.variable')}</span>
              <input
                type="text"
                class="mono"
                spellcheck={false}
                autocomplete="off"
                value={variable}
                onInput={(e) => changerVariable(e.currentTarget.value)}
              />
            </label>
          </div>
        </div>
      )}

      <BandeauManques court={jeu.court} manques={manques} />

      <div class="onglet-liens__colonnes">
        <div class="onglet-liens__groupes">
          {(toutes ? groupes : premiereImage(groupes, Math.ceil(window.innerHeight / HAUTEUR_MIN_LIGNE))).map(({ groupe, textes, actions }) => (
            <section class="groupe-liens" data-groupe={groupe.id}>
              <header class="groupe-liens__tete">
                <h3 style={{ color: couleurTon(groupe.ton) }}>{textes.titre}</h3>
                {textes.desc !== '' && <p>{textes.balisage ? <Balisage texte={textes.desc} /> : textes.desc}</p>}
              </header>
              <ul class="groupe-liens__actions">
                {actions.map((a) => (
                  <LigneAction
                    key={a.action.cle}
                    titre={a.textes.titre}
                    desc={a.textes.desc}
                    lien={a.lien}
                    recommandation={a.recommandation}
                    couleur={couleurTon(groupe.ton)}
                    copier={() => void copier(a.lien)}
                    tester={() => tester(a.action.chemin, a.action.cadeaux)}
                  />
                ))}
              </ul>
            </section>
          ))}
          {outil.mode === 'relais' && <p class="onglet-liens__combo">{t('l.combo')}</p>}
        </div>
        <GraphiqueActivite jeu={jeu.court} activite={cadre.activite} />
        <PanneauJournal
          entrees={journal}
          vider={() => void relais.vider()}
          renvoyable={(e) => !e.ok && e.rejeu !== true && manques.garde(e.jeu, e.manque)}
          renvoyer={(id) => void renvoyer(id)}
        />
      </div>
    </div>
  );
}
