import { ArrowRight, FileText, Info, LogOut } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { LogoDiscord } from '../../composants/LogoDiscord';
import { Spinner } from '../../composants/Spinner';
import { useCadre } from '../contexte';
import type { RouteDe } from '../routes';
import { initiale, type JeuProfil } from '../../domaine/profil';
import { presentationDe } from '../../jeux/presentation';
import { formaterDate } from '../../noyau/format';
import { ouvrirNavigateur } from '../../noyau/navigateur';
import { changerLangue, langue, localeCourante, t } from '../../textes/i18n';
import { LANGUES } from '../../textes/langues';
import { creerLimite, ecrireLimite } from './limite';
import { VERSION_APPLICATION, type MiseAJour } from './miseAJour';
import { nettoyerPseudo } from './pseudo';
import './compte.css';

/** Bought games only: neither missing, empty nor included through Premium, in the profile's order. */
export const achetes = (jeux: JeuProfil[] | undefined) =>
  (Array.isArray(jeux) ? jeux : []).filter((j) => j && j.acces && j.acces !== 'premium');

function CarteProfil() {
  const { session, appeler } = useCadre();
  const compte = session.profil.value?.compte;
  const nom = typeof compte?.nom === 'string' ? compte.nom : '';
  const premium = compte?.premium === true;
  const seDeconnecter = async () => {
    await appeler('deconnexion').catch(() => {});
    session.deconnecter();
  };
  return (
    <section class="carte compte__profil">
      <div class="compte__identite">
        <span class="compte__avatar">{compte?.avatar ? <img src={compte.avatar} alt="" referrerpolicy="no-referrer" /> : initiale(nom)}</span>
        <div>
          <div class="compte__nom">{compte ? nom : '…'}</div>
          <div class="compte__discord">
            <LogoDiscord taille={16} />
            <span>
              {t('c.discord')}
              {compte?.discord ? ` · @${compte.discord}` : ''}
            </span>
          </div>
        </div>
      </div>
      <div class="compte__ligne">
        <span>{t(compte?.compte_vexora === true ? 'c.lie' : 'c.games')}</span>
        <span class={`compte__badge ${premium ? 'compte__badge--or' : 'compte__badge--cyan'}`}>{premium ? t('bib.premium') : 'VEXORA GAMES'}</span>
      </div>
      {premium && compte?.premium_jusqua && <p class="compte__premium">{t('c.premium_jusqua', { d: formaterDate(compte.premium_jusqua) })}</p>}
      <button type="button" class="bouton bouton--discret compte__deconnexion" onClick={() => void seDeconnecter()}>
        <LogOut size={16} />
        {t('c.deconnexion')}
      </button>
    </section>
  );
}

function CarteTiktok() {
  const { preferences } = useCadre();
  const pseudo = preferences.tiktok.value;
  return (
    <section class="carte compte__tiktok">
      <h2>{t('c.tiktok')}</h2>
      <p class="compte__note">{t('c.tiktok.note')}</p>
      <input
        type="text"
        class="compte__champ"
        placeholder={t('c.tiktok.exemple')}
        spellcheck={false}
        autocomplete="off"
        value={pseudo}
        onInput={(e) => {
          const propre = nettoyerPseudo(e.currentTarget.value);
          // The field shows the cleaned text at once, even when cleaning changed nothing the state sees.
          e.currentTarget.value = propre;
          preferences.changerTiktok(propre);
        }}
      />
    </section>
  );
}

function CarteAchats() {
  const { session, ouvrirJeu } = useCadre();
  const liste = achetes(session.profil.value?.jeux);
  return (
    <section class="carte compte__achats">
      <h2>{t('c.achats')}</h2>
      {liste.length === 0 ? (
        <p class="compte__note">{t('c.aucun_achat')}</p>
      ) : (
        <ul>
          {liste.map((j) => (
            <li class="compte__achat" data-slug={j.slug}>
              <button type="button" class="compte__jeu" onClick={() => ouvrirJeu(j.slug)}>
                {presentationDe(j.slug)?.nom ?? j.nom}
                <ArrowRight size={15} />
              </button>
              <span class="compte__date">{formaterDate(j.achat?.date)}</span>
              {typeof j.achat?.facture === 'string' && j.achat.facture !== '' && (
                <button type="button" class="bouton bouton--discret bouton--petit compte__facture" onClick={() => ouvrirNavigateur(j.achat!.facture)}>
                  <FileText size={14} />
                  {t('j.facture')}
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function LigneVersion({ maj }: { maj: MiseAJour }) {
  const etat = maj.etat.value;
  const installe = maj.installation.value;
  const echec = maj.echec.value;
  const pc = maj.progres.value;
  return (
    <>
      <div class="compte__reglage compte__version">
        <span>{t('c.version', { v: VERSION_APPLICATION })}</span>
        {etat.nom === 'oui' ? (
          <button type="button" class="bouton bouton--rose bouton--petit compte__maj" data-etat="oui" disabled={installe} onClick={() => void maj.installer()}>
            {installe && <Spinner couleur="#fff" taille={14} />}
            {t('c.installer')}
          </button>
        ) : (
          <button type="button" class="bouton bouton--discret bouton--petit compte__maj" data-etat={etat.nom} disabled={etat.nom === 'cherche'} onClick={() => void maj.rechercher()}>
            {etat.nom === 'cherche' && <Spinner taille={14} />}
            {t('c.rechercher')}
          </button>
        )}
      </div>
      <div class="compte__maj-etat" data-etat={etat.nom}>
        {etat.nom === 'non' && <p>{t('c.a_jour')}</p>}
        {etat.nom === 'err' && <p class="compte__erreur">{t('c.maj_err')}</p>}
        {etat.nom === 'oui' && <p class="compte__dispo">{t('j.dispo', { v: etat.version })}</p>}
        {installe && pc !== null && <p>{t('j.telechargement', { pc })}</p>}
        {echec && (
          <p class="compte__erreur compte__echec" role="alert" title={echec.detail}>
            {t(echec.cle)}
          </p>
        )}
      </div>
    </>
  );
}

/** "Pendant qu’un jeu tourne, limiter les téléchargements à … Mo/s": a switch and its value, saved at once and shown back as saved. */
function LigneLimite() {
  const { appeler } = useCadre();
  const [limite] = useState(() => creerLimite({ appeler }));
  useEffect(() => {
    void limite.charger(localeCourante());
  }, [limite]);
  const gardee = limite.enregistree.value;
  const erreur = limite.erreur.value;
  return (
    <div class="compte__limite">
      <label class="compte__limite-ligne">
        <input
          type="checkbox"
          role="switch"
          class="compte__limite-interrupteur"
          checked={gardee?.active === true}
          disabled={limite.envoi.value}
          onChange={(e) => {
            const voulue = e.currentTarget.checked;
            // The switch shows what is saved, not what was clicked, until the back end agrees.
            e.currentTarget.checked = gardee?.active === true;
            void limite.basculer(voulue, localeCourante());
          }}
        />
        <span>{t('c.limite')}</span>
      </label>
      <span class="compte__limite-valeur">
        <input
          type="text"
          inputMode="decimal"
          class="compte__limite-champ"
          aria-label={t('c.limite.champ')}
          aria-invalid={erreur?.cle === 'c.limite.invalide'}
          spellcheck={false}
          autocomplete="off"
          value={limite.saisie.value}
          onInput={(e) => {
            limite.saisie.value = e.currentTarget.value;
          }}
          onChange={() => void limite.valider(localeCourante())}
        />
        <span>{t('c.limite.unite')}</span>
      </span>
      <p class="compte__note compte__limite-note">{t('c.limite.note')}</p>
      <p class="compte__limite-etat" data-active={gardee ? String(gardee.active) : undefined}>
        {gardee && (gardee.active ? t('c.limite.active', { n: ecrireLimite(gardee.mo_s, localeCourante()) }) : t('c.limite.inactive'))}
      </p>
      {erreur && (
        <p class="compte__erreur compte__limite-erreur" role="alert" title={erreur.detail || undefined}>
          {t(erreur.cle)}
        </p>
      )}
    </div>
  );
}

function CarteReglages({ maj }: { maj: MiseAJour }) {
  const courante = langue.value;
  return (
    <section class="carte compte__reglages">
      <div class="compte__reglage compte__reglage--langue">
        <span>{t('c.langue')}</span>
        <div class="compte__langues">
          {LANGUES.map((l) => (
            <button
              type="button"
              class={`compte__langue ${l.id === courante ? 'compte__langue--active' : ''}`}
              data-langue={l.id}
              lang={l.id}
              aria-pressed={l.id === courante}
              onClick={() => changerLangue(l.id)}
            >
              {l.nom}
            </button>
          ))}
        </div>
      </div>
      <LigneLimite />
      <LigneVersion maj={maj} />
      <p class="compte__bandeau">
        <Info size={16} />
        {t('c.separee')}
      </p>
    </section>
  );
}

/** The update is the frame's: an install started here is still shown, and not offered again, on coming back. */
export function EcranCompte(_: { route?: RouteDe<'compte'> }) {
  const maj = useCadre().miseAJour;
  return (
    <div class="compte">
      <h1>{t('c.titre')}</h1>
      <div class="compte__colonnes">
        <div class="compte__colonne">
          <CarteProfil />
          <CarteTiktok />
        </div>
        <div class="compte__colonne">
          <CarteAchats />
          <CarteReglages maj={maj} />
        </div>
      </div>
    </div>
  );
}
