import { DetailTelechargement } from '../../../../composants/DetailTelechargement';
import { Copy, Download, ExternalLink, FolderOpen, Lock } from 'lucide-preact';
import { useEffect, useMemo } from 'preact/hooks';
import { useCadre } from '../../../contexte';
import { Spinner } from '../../../../composants/Spinner';
import { texteErreur } from '../../../../noyau/erreurs';
import { ouvrirNavigateur } from '../../../../noyau/navigateur';
import { copierEtConfirmer } from '../../../../noyau/presse-papiers';
import { afficherToast } from '../../../../noyau/toast';
import { Balisage } from '../../../../textes/Balisage';
import { t, tj, type CleApp } from '../../../../textes/i18n';
import type { ProprietesOnglet } from '../proprietes';
import { creerEtatOverlay, lienOverlay, type EtatOverlay } from './etat';
import { textePreset, tuilesPreset } from './preset';
import './overlay.css';

function Verrou() {
  return (
    <p class="onglet-overlay__verrou">
      <Lock size={16} strokeWidth={2.4} />
      {t('o.verrou')}
    </p>
  );
}

/** The overlay page as the broadcasting tool lays it out (1080 × 1920), shrunk to the frame's width. */
function Apercu({ image, page }: { image: string; page: string | null }) {
  return (
    <div class="onglet-overlay__apercu" style={{ backgroundImage: `url(${image})` }}>
      {page !== null && (
        <iframe class="onglet-overlay__page" src={page} title="overlay" sandbox="allow-scripts allow-same-origin" tabIndex={-1} referrerpolicy="no-referrer" />
      )}
    </div>
  );
}

function Lien({ etat, lien, slug }: { etat: EtatOverlay; lien: string | null; slug: string }) {
  const { preferences } = useCadre();
  if (etat.erreurLien.value) return <p class="onglet-overlay__erreur">{t('o.erreur')}</p>;
  if (lien === null) {
    return (
      <p class="onglet-overlay__attente">
        <Spinner taille={16} />
        {t('o.creation')}
      </p>
    );
  }
  const copier = async () => {
    if (await copierEtConfirmer(lien, t('l.copie'))) preferences.noterOverlayCopie(slug);
  };
  return (
    <>
      <div class="onglet-overlay__lien mono selectionnable">{lien}</div>
      <div class="onglet-overlay__boutons">
        <button type="button" class="bouton bouton--cyan" onClick={() => void copier()}>
          <Copy size={16} />
          {t('l.copier')}
        </button>
        <button type="button" class="bouton bouton--discret" onClick={() => ouvrirNavigateur(lien)}>
          <ExternalLink size={16} />
          {t('o.ouvrir')}
        </button>
      </div>
    </>
  );
}

function CartePreset({ slug, nom }: { slug: string; nom: string }) {
  const tuiles = tuilesPreset(slug, { app: (c, v) => t(c as CleApp, v), jeu: tj });
  const copier = () => copierEtConfirmer(textePreset(nom, tuiles), t('l.copie'));
  return (
    <section class="carte onglet-overlay__preset">
      <header class="onglet-overlay__entete">
        <h3>{t('o.preset')}</h3>
        <button type="button" class="bouton bouton--discret bouton--petit" onClick={() => void copier()}>
          <Copy size={14} />
          {t('o.preset.copier')}
        </button>
      </header>
      <p class="onglet-overlay__note">{t('o.preset.note')}</p>
      <ul class="onglet-overlay__tuiles">
        {tuiles.map((tuile) => (
          <li class="onglet-overlay__tuile" key={tuile.cle}>
            <img src={tuile.cadeau.img} alt="" width={30} height={30} loading="lazy" decoding="async" />
            <span>
              <b>{tuile.cadeau.nom}</b>
              <small>{tuile.action}</small>
            </span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function CartePack({ etat, possede }: { etat: EtatOverlay; possede: boolean }) {
  const telecharger = async () => {
    try {
      const chemin = await etat.telechargerPack();
      if (chemin !== null) afficherToast(t('o.pack.pret', { chemin }));
    } catch (e) {
      afficherToast(texteErreur(String(e)));
    }
  };
  const enCours = etat.enCours.value;
  const pc = etat.pourcentage.value;
  return (
    <section class="carte onglet-overlay__pack">
      <h3>{t('o.pack')}</h3>
      <p class="onglet-overlay__note">{t('o.pack.note')}</p>
      {possede ? (
        <div class="onglet-overlay__boutons">
          <button type="button" class="bouton bouton--rose" disabled={enCours || etat.jeuOccupe.value} aria-busy={enCours} onClick={() => void telecharger()}>
            {enCours ? (
              <>
                <Spinner couleur="#fff" taille={16} />
                {pc > 0 && `${pc} %`}
              </>
            ) : (
              <>
                <Download size={16} />
                {t('o.pack.telecharger')}
              </>
            )}
          </button>
          {enCours && <DetailTelechargement progres={etat.progres.value} />}
          {etat.packPresent.value && (
            <button type="button" class="bouton bouton--discret" onClick={etat.ouvrirDossier}>
              <FolderOpen size={16} />
              {t('o.pack.dossier')}
            </button>
          )}
        </div>
      ) : (
        <Verrou />
      )}
    </section>
  );
}

/** The overlay link, the overlay's preset of gifts and the game's pack, for the broadcasting tool. */
export function OngletOverlay({ jeu, possede }: ProprietesOnglet) {
  const { appeler, installations, dansShell } = useCadre();
  const etat = useMemo(
    () => creerEtatOverlay({ appeler, installations, slug: jeu.slug, overlayApi: jeu.overlayApi }),
    [appeler, installations, jeu.slug, jeu.overlayApi],
  );
  useEffect(() => {
    if (possede) void etat.charger();
  }, [etat, possede]);

  const id = etat.identifiant.value;
  const lien = possede && id !== null ? lienOverlay(jeu.overlayBase, id) : null;
  // The preview has no service to make real links: it frames the page without an identifier.
  const page = lien === null || !jeu.overlayBase.startsWith('https://') ? null : dansShell ? lien : jeu.overlayBase;

  return (
    <div class="onglet-overlay">
      <section class="carte onglet-overlay__principal">
        <Apercu image={jeu.images[0]} page={page} />
        <div class="onglet-overlay__texte">
          <h2>{t('o.titre')}</h2>
          <p class="onglet-overlay__note">{t('o.note')}</p>
          {possede ? <Lien etat={etat} lien={lien} slug={jeu.slug} /> : <Verrou />}
          <p class="onglet-overlay__obs">
            <Balisage texte={t('o.obs')} />
          </p>
        </div>
      </section>
      <div class="onglet-overlay__rangee">
        <CartePreset slug={jeu.slug} nom={jeu.nom} />
        <CartePack etat={etat} possede={possede} />
      </div>
    </div>
  );
}
