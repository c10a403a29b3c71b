import { Minus, Square, X } from 'lucide-preact';
import { fenetre } from '../noyau/pont';
import { t, type CleApp } from '../textes/i18n';
import { useCadre, type EtatCadre } from './etat';
import type { NomRoute } from '../ecrans/routes';
import { initiale } from '../domaine/profil';
import { adresseLocale } from '../domaine/relais';
import './barre-titre.css';

function PastilleRelais() {
  const { relais } = useCadre();
  const { erreur, port } = relais.etat.value;
  const arrete = typeof erreur === 'string';
  return (
    <div
      class={`pastille-relais ${arrete ? 'pastille-relais--arrete' : ''}`}
      title={arrete ? erreur : adresseLocale(port)}
      data-vxg-no-drag
    >
      <span class="pastille-relais__point" />
      <span>
        {t(arrete ? 'relais.arrete' : 'relais.actif')} · {port}
      </span>
    </div>
  );
}

function PuceUtilisateur() {
  const { session, ouvrirCompte } = useCadre();
  const compte = session.profil.value?.compte;
  if (!session.connecte.value || !compte) return null;
  const nom = typeof compte.nom === 'string' ? compte.nom : '';
  return (
    <button type="button" class="puce-utilisateur" onClick={ouvrirCompte} data-vxg-no-drag>
      <span class="puce-utilisateur__avatar">
        {compte.avatar ? <img src={compte.avatar} alt="" referrerpolicy="no-referrer" /> : initiale(nom)}
      </span>
      <span class="puce-utilisateur__nom">{nom}</span>
    </button>
  );
}

/** The title bar's sections, each lit while one of its routes is shown. */
const NAVIGATION: { cle: CleApp; routes: NomRoute[]; aller: (c: EtatCadre) => void }[] = [
  { cle: 'nav.jeux', routes: ['biblio', 'jeu'], aller: (c) => c.retourBiblio() },
  { cle: 'nav.compte', routes: ['compte'], aller: (c) => c.ouvrirCompte() },
];

export function BarreTitre() {
  const cadre = useCadre();
  const nom = cadre.route.value.nom;
  return (
    <header class="barre-titre" data-vxg-drag-region>
      <div class="barre-titre__marque" data-vxg-drag-region>
        <img src="/logo.svg" alt="" width={28} height={28} data-vxg-drag-region />
        <span class="barre-titre__mots" data-vxg-drag-region>
          VEXORA <b>GAMES</b>
        </span>
      </div>
      {cadre.session.connecte.value === true && (
        <nav class="barre-titre__nav">
          {NAVIGATION.map((n) => (
            <button type="button" class={`onglet-nav ${n.routes.includes(nom) ? 'onglet-nav--actif' : ''}`} onClick={() => n.aller(cadre)}>
              {t(n.cle)}
            </button>
          ))}
        </nav>
      )}
      <div class="barre-titre__vide" data-vxg-drag-region />
      <PastilleRelais />
      <PuceUtilisateur />
      {!cadre.fenetreNavigateur && <BoutonsFenetre />}
    </header>
  );
}

/** Drawn by the page in the shell's frameless window; a browser's app window has its own. */
function BoutonsFenetre() {
  return (
    <div class="boutons-fenetre">
      <button type="button" class="bouton-fenetre" title={t('fen.reduire')} aria-label={t('fen.reduire')} onClick={fenetre.minimiser}>
        <Minus size={16} strokeWidth={1.6} />
      </button>
      <button type="button" class="bouton-fenetre" title={t('fen.agrandir')} aria-label={t('fen.agrandir')} onClick={fenetre.basculerMaximiser}>
        <Square size={13} strokeWidth={1.6} />
      </button>
      <button type="button" class="bouton-fenetre bouton-fenetre--fermer" title={t('fen.fermer')} aria-label={t('fen.fermer')} onClick={fenetre.fermer}>
        <X size={17} strokeWidth={1.6} />
      </button>
    </div>
  );
}
