import { Check, ShieldCheck, X } from 'lucide-preact';
import { effect } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';
import { ImageJeu } from '../../../composants/ImageJeu';
import { Spinner } from '../../../composants/Spinner';
import { TitreJeu } from '../../../composants/TitreJeu';
import type { EtatCadre } from '../../contexte';
import { creerAchat, type AchatEnCours } from './achat';
import { situationJeu } from '../../../domaine/profil';
import { CONFIGURATION } from '../../../jeux/catalogue';
import type { PresentationJeu } from '../../../jeux/presentation';
import { formaterPrix } from '../../../noyau/format';
import { ouvrirNavigateur } from '../../../noyau/navigateur';
import { t } from '../../../textes/i18n';
import './achat.css';

export const ADRESSE_CGV = `${CONFIGURATION.origine_service}/cgv.php#vexora-games`;
/** The game's title names the dialog (one dialog at a time, so one id is enough). */
const ID_TITRE = 'achat-titre';

interface Proprietes {
  jeu: PresentationJeu;
  prix: number;
  paypal: boolean;
  achat: AchatEnCours;
  fermer: () => void;
}

function DialogueAchat({ jeu, prix, paypal, achat, fermer }: Proprietes) {
  const paiement = achat.paiement.value;
  const erreur = achat.erreur.value;
  const p = formaterPrix(prix);
  const bloque = !achat.renonciation.value || paiement !== null;
  return (
    <div class="achat" data-slug={jeu.slug} data-paiement={paiement ?? ''}>
      <div class="achat__bandeau">
        <ImageJeu src={jeu.images[0]} largeur="560px" reduite={640} />
      </div>
      <button type="button" class="dialogue__croix achat__croix" aria-label={t('fen.fermer')} title={t('fen.fermer')} onClick={fermer}>
        <X size={17} />
      </button>
      <div class="achat__corps">
        <div id={ID_TITRE}>
          <TitreJeu titre={jeu.titre} />
        </div>
        <div class="achat__prix">{p}</div>
        <p class="achat__unique">{t('bib.unique')}</p>
        {paiement === 'ok' ? (
          <p class="achat__merci">{t('a.merci', { nom: jeu.nom })}</p>
        ) : (
          <>
            <ul class="achat__avantages">
              {(['a.b1', 'a.b2', 'a.b3'] as const).map((cle) => (
                <li>
                  <Check size={15} strokeWidth={3} />
                  {t(cle)}
                </li>
              ))}
            </ul>
            <label class={`achat__renonciation ${paiement !== null ? 'achat__renonciation--fige' : ''}`}>
              <input
                type="checkbox"
                checked={achat.renonciation.value}
                disabled={paiement !== null}
                onChange={(e) => {
                  if (achat.paiement.value === null) achat.renonciation.value = e.currentTarget.checked;
                }}
              />
              <span>{t('a.renonciation')}</span>
            </label>
            {erreur && (
              <p class="achat__erreur" role="alert">
                {t(erreur)}
              </p>
            )}
            {paiement === 'attente' ? (
              <div class="achat__attente" role="status">
                <Spinner />
                <span>{t('a.attente')}</span>
              </div>
            ) : (
              <div class="achat__boutons">
                <button type="button" class="bouton bouton--rose bouton--grand achat__carte" disabled={bloque} onClick={() => void achat.payer('stripe')}>
                  {paiement === 'envoi' && <Spinner couleur="#fff" taille={16} />}
                  {t('a.carte', { p })}
                </button>
                {paypal && (
                  <button type="button" class="bouton bouton--grand achat__paypal" disabled={bloque} onClick={() => void achat.payer('paypal')}>
                    {paiement === 'envoiPP' && <Spinner couleur="#0b1f44" taille={16} />}
                    {t('a.paypal')}
                  </button>
                )}
              </div>
            )}
            <p class="achat__securise">
              <ShieldCheck size={15} />
              {t('a.securise')}
            </p>
            <p class="achat__cgv">
              {t('a.cgv')}{' '}
              <button type="button" class="achat__lien-cgv" onClick={() => ouvrirNavigateur(ADRESSE_CGV)}>
                {t('a.cgv.lire')}
              </button>
            </p>
          </>
        )}
      </div>
    </div>
  );
}

/** Opens the purchase dialog over the game screen; without a profile entry for the game there is nothing to sell. */
export function ouvrirAchat(cadre: EtatCadre, jeu: PresentationJeu): void {
  const profil = cadre.session.profil.value;
  if (!profil?.jeux?.some((j) => j?.slug === jeu.slug)) return;
  const { prix } = situationJeu(profil, jeu.slug);
  const achat = creerAchat({
    slug: jeu.slug,
    appeler: cadre.appeler,
    ouvrir: ouvrirNavigateur,
    recharger: () => cadre.session.chargerProfil(),
    sessionPerdue: () => cadre.session.deconnecter(),
    fermerDialogue: () => {
      if (cadre.dialogues.courant.value === dialogue) cadre.dialogues.fermer();
    },
  });
  const dialogue = {
    idTitre: ID_TITRE,
    contenu: (fermer: () => void) => (
      <DialogueAchat jeu={jeu} prix={prix} paypal={profil.vente?.paypal !== false} achat={achat} fermer={fermer} />
    ),
    fermable: achat.fermable,
    surFermeture: achat.fin,
  };
  cadre.dialogues.ouvrir(dialogue);
  // However the dialog goes (closed, replaced, dropped at sign-out), its purchase stops asking.
  const arret = effect(() => {
    if (cadre.dialogues.courant.value === dialogue) return;
    achat.fin();
    queueMicrotask(() => arret());
  });
}

/** The preview opens the dialog at once when its address asks for it (achat=1), as soon as the profile is there. */
export function useAchatDemande(cadre: EtatCadre, jeu: PresentationJeu | undefined): void {
  const fait = useRef(false);
  const pret = !!jeu && !!cadre.session.profil.value;
  useEffect(() => {
    if (fait.current || !pret || !cadre.achatDemande) return;
    fait.current = true;
    ouvrirAchat(cadre, jeu!);
  }, [pret]);
}
