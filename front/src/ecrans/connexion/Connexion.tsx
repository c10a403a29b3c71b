import { Gift, Info, Layers, Link } from 'lucide-preact';
import { useEffect, useMemo } from 'preact/hooks';
import { ImageJeu } from '../../composants/ImageJeu';
import { LogoDiscord } from '../../composants/LogoDiscord';
import { Spinner } from '../../composants/Spinner';
import { CONFIGURATION } from '../../jeux/catalogue';
import { DONNEES_PRESENTATION } from '../../jeux/presentation';
import { formaterPrix } from '../../noyau/format';
import { appeler } from '../../noyau/pont';
import { PRIX_PAR_DEFAUT } from '../../jeux/prix';
import { t } from '../../textes/i18n';
import { cleErreurConnexion, creerConnexion } from './connexion';
import './connexion.css';

const kestrad = DONNEES_PRESENTATION.kestrad!;
const bromli = DONNEES_PRESENTATION.bromli!;

export function Connexion({ surSucces }: { surSucces: () => void }) {
  const connexion = useMemo(
    () =>
      creerConnexion({
        appeler,
        succes: surSucces,
        texte: (code) => t(cleErreurConnexion(code), { hote: CONFIGURATION.hote_service }),
      }),
    [],
  );
  // Leaving the screen ends the attempt: the loop stops at its next turn.
  useEffect(() => connexion.quitter, [connexion]);

  const points = [
    { Icone: Gift, titre: t('cx.p1', { p: formaterPrix(PRIX_PAR_DEFAUT) }), texte: t('cx.p1.d') },
    { Icone: Link, titre: t('cx.p2'), texte: t('cx.p2.d') },
    { Icone: Layers, titre: t('cx.p3'), texte: t('cx.p3.d') },
  ];

  return (
    <div class="connexion">
      <section class="connexion__gauche">
        <p class="connexion__sur">{t('cx.sur')}</p>
        <h1 class="connexion__titre">
          {t('cx.titre1')}
          <br />
          <span class="connexion__degrade">{t('cx.titre2')}</span>
        </h1>
        <p class="connexion__texte">{t('cx.texte')}</p>
        <ul class="connexion__points">
          {points.map(({ Icone, titre, texte }) => (
            <li>
              <span class="connexion__icone">
                <Icone size={18} strokeWidth={2} />
              </span>
              <span>
                <b>{titre}</b>
                <span class="connexion__doux">{texte}</span>
              </span>
            </li>
          ))}
        </ul>
        {connexion.enAttente.value ? (
          <div class="connexion__attente" role="status">
            <Spinner couleur="#5865f2" taille={22} />
            <span>{t('cx.attente')}</span>
            <button type="button" class="bouton bouton--discret bouton--petit" onClick={connexion.annuler}>
              {t('cx.annuler')}
            </button>
          </div>
        ) : (
          <button type="button" class="bouton connexion__discord" onClick={() => void connexion.demarrer()}>
            <LogoDiscord />
            {t('cx.discord')}
          </button>
        )}
        {connexion.erreur.value && (
          <p class="connexion__erreur" role="alert">
            {connexion.erreur.value}
          </p>
        )}
        <p class="connexion__note">{t('cx.note')}</p>
        <p class="connexion__astuce">
          <Info size={16} strokeWidth={2} />
          <span>{t('cx.astuce')}</span>
        </p>
      </section>
      <section class="connexion__droite" aria-hidden="true">
        <figure class="connexion__image connexion__image--haut">
          <ImageJeu src={kestrad.images[0]} largeur="560px" reduite={640} />
          <figcaption>
            <span>{kestrad.titre.parties[0].texte}</span>
            <span style={{ color: kestrad.titre.parties[1].couleur }}>{kestrad.titre.parties[1].texte}</span>
          </figcaption>
        </figure>
        <figure class="connexion__image connexion__image--bas">
          <ImageJeu src={bromli.images[1]} largeur="560px" reduite={640} />
          <figcaption>
            <span>VEXORA </span>
            <span style={{ color: bromli.couleurs[0] }}>BROMLI</span>
          </figcaption>
        </figure>
      </section>
    </div>
  );
}
