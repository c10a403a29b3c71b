import { Check, FileText, Folder, Lock } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { ImageJeu } from '../../../../composants/ImageJeu';
import { useCadre } from '../../../contexte';
import type { Possession } from '../../../../domaine/profil';
import { clesPoints, type PresentationJeu } from '../../../../jeux/presentation';
import { formaterDate } from '../../../../noyau/format';
import { ouvrirNavigateur } from '../../../../noyau/navigateur';
import { t } from '../../../../textes/i18n';
import type { EcranJeuEtat } from '../../ecran';
import { BandeauManques } from '../../manques/BandeauManques';
import { PanneauMulti } from './multi/PanneauMulti';
import { liensColles } from './pret';
import './jouer.css';

interface Proprietes {
  jeu: PresentationJeu;
  possession: Possession;
  installee: string | undefined;
  ecran: EcranJeuEtat;
  acheter: () => void;
}

function Ligne({ fait, texte }: { fait: boolean; texte: string }) {
  return (
    <li class={`pret__ligne ${fait ? 'pret__ligne--fait' : ''}`} data-fait={fait}>
      <span class="pret__marque">{fait ? <Check size={14} strokeWidth={3} /> : <span class="pret__point" />}</span>
      {texte}
    </li>
  );
}

function CartePret({ jeu, installee }: Pick<Proprietes, 'jeu' | 'installee'>) {
  const { relais, manques, preferences } = useCadre();
  // The journal is read once when the tab opens (and for each game); a failed read leaves the line unchecked.
  const [colles, setColles] = useState(false);
  useEffect(() => {
    let actif = true;
    setColles(false);
    void relais.lire().then((ok) => {
      if (actif && ok) setColles(liensColles(relais.etat.value.journal, jeu.court));
    });
    return () => {
      actif = false;
    };
  }, [jeu.slug, relais]);
  return (
    <section class="carte carte-pret">
      <h3>{t('j.pret')}</h3>
      <ul>
        <Ligne fait={installee !== undefined} texte={t('j.pret.installe')} />
        <Ligne fait={colles} texte={t('j.pret.liens')} />
        <Ligne fait={relais.etat.value.erreur === null} texte={t('j.pret.relais', { port: relais.etat.value.port })} />
        <Ligne fait={preferences.overlayCopie(jeu.slug)} texte={t('j.pret.overlay')} />
      </ul>
      <BandeauManques court={jeu.court} manques={manques} />
    </section>
  );
}

function CarteFonctions({ jeu }: { jeu: PresentationJeu }) {
  return (
    <section class="carte carte-fonctions">
      <h3>{t('j.fonctions')}</h3>
      <ul class="fonctions">
        {clesPoints(jeu.court).map((cle) => (
          <li>{t(cle)}</li>
        ))}
      </ul>
      <div class="galerie">
        {jeu.images.map((src) => (
          <ImageJeu src={src} largeur="210px" reduite={320} paresseuse decodageAsync />
        ))}
      </div>
    </section>
  );
}

function CartePossession({ jeu, possession, acheter }: Pick<Proprietes, 'jeu' | 'possession' | 'acheter'>) {
  const { session } = useCadre();
  const entree = session.profil.value?.jeux?.find((j) => j?.slug === jeu.slug);
  const achat = entree?.achat;
  if (!possession) {
    return (
      <section class="carte carte-possession">
        <h3>{t('j.possession')}</h3>
        <span class="badge-jeu badge-jeu--verrou">
          <Lock size={13} strokeWidth={2.4} />
          {t('j.verrou')}
        </span>
        <p>{t('j.non_possede', { nom: jeu.nom })}</p>
        <button type="button" class="bouton bouton--rose" onClick={acheter}>
          {t('bib.acheter')}
        </button>
      </section>
    );
  }
  return (
    <section class="carte carte-possession">
      <h3>{t('j.possession')}</h3>
      {possession === 'premium' ? (
        <>
          <span class="badge-jeu badge-jeu--or">{t('bib.premium')}</span>
          <p>{t('j.inclus_premium')}</p>
        </>
      ) : (
        <span class="badge-jeu badge-jeu--vert">{t('bib.a_toi')}</span>
      )}
      {achat && (
        <div class="achat-jeu">
          <span>
            {t('j.achete_le', { d: formaterDate(achat.date) })} · {achat.ref}
          </span>
          {typeof achat.facture === 'string' && achat.facture !== '' && (
            <button type="button" class="bouton bouton--discret bouton--petit" onClick={() => ouvrirNavigateur(achat.facture)}>
              <FileText size={14} />
              {t('j.facture')}
            </button>
          )}
        </div>
      )}
    </section>
  );
}

function CarteDossier({ jeu, ecran }: Pick<Proprietes, 'jeu' | 'ecran'>) {
  const confirmation = ecran.confirmation.value;
  return (
    <section class="carte carte-dossier">
      <button type="button" class="bouton bouton--discret" onClick={() => void ecran.ouvrirDossier()}>
        <Folder size={16} />
        {t('j.ouvrir_dossier')}
      </button>
      {confirmation ? (
        <div class="confirmation" role="alertdialog">
          <p>{t('j.desinstaller.note', { nom: jeu.nom })}</p>
          <div class="confirmation__boutons">
            <button type="button" class="bouton bouton--rose bouton--petit" onClick={() => void ecran.desinstaller()}>
              {t('j.confirmer')}
            </button>
            <button
              type="button"
              class="bouton bouton--discret bouton--petit"
              onClick={() => {
                ecran.confirmation.value = false;
              }}
            >
              {t('j.annuler')}
            </button>
          </div>
        </div>
      ) : (
        <button
          type="button"
          class="bouton bouton--discret bouton--danger"
          onClick={() => {
            ecran.confirmation.value = true;
          }}
        >
          {t('j.desinstaller')}
        </button>
      )}
    </section>
  );
}

/** The play tab: readiness and what the game holds on the left, ownership and the folder on the right. */
export function OngletJouer(p: Proprietes) {
  return (
    <div class="onglet-jouer">
      <div class="onglet-jouer__gauche">
        {p.jeu.court === 'kestrad' && <PanneauMulti jeu={p.jeu} installe={p.installee !== undefined} />}
        <CartePret jeu={p.jeu} installee={p.installee} />
        <CarteFonctions jeu={p.jeu} />
      </div>
      <div class="onglet-jouer__droite">
        <CartePossession jeu={p.jeu} possession={p.possession} acheter={p.acheter} />
        {p.installee !== undefined && <CarteDossier jeu={p.jeu} ecran={p.ecran} />}
      </div>
    </div>
  );
}
