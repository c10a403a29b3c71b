import { Minus, Square, X } from 'lucide-preact';
import { fenetre } from '../noyau/pont';
import { t } from '../textes/i18n';
import { useCadre } from './etat';
import { initiale } from './profil';
import './barre-titre.css';

const PORT_RELAIS = 7480;

function PastilleRelais() {
  const { relais } = useCadre();
  const erreur = relais.value.erreur;
  const arrete = typeof erreur === 'string';
  return (
    <div
      class={`pastille-relais ${arrete ? 'pastille-relais--arrete' : ''}`}
      title={arrete ? erreur : `127.0.0.1:${PORT_RELAIS}`}
      data-vxg-no-drag
    >
      <span class="pastille-relais__point" />
      <span>
        {t(arrete ? 'relais.arrete' : 'relais.actif')} · {PORT_RELAIS}
      </span>
    </div>
  );
}

function PuceUtilisateur() {
  const { connecte, profil, ouvrirCompte } = useCadre();
  const compte = profil.value?.compte;
  if (!connecte.value || !compte) return null;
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

export function BarreTitre() {
  const { connecte, ecran, retourBiblio, ouvrirCompte } = useCadre();
  const surCompte = ecran.value.nom === 'compte';
  return (
    <header class="barre-titre" data-vxg-drag-region>
      <div class="barre-titre__marque" data-vxg-drag-region>
        <img src="/logo.svg" alt="" width={28} height={28} data-vxg-drag-region />
        <span class="barre-titre__mots" data-vxg-drag-region>
          VEXORA <b>GAMES</b>
        </span>
      </div>
      {connecte.value === true && (
        <nav class="barre-titre__nav">
          <button type="button" class={`onglet-nav ${surCompte ? '' : 'onglet-nav--actif'}`} onClick={retourBiblio}>
            {t('nav.jeux')}
          </button>
          <button type="button" class={`onglet-nav ${surCompte ? 'onglet-nav--actif' : ''}`} onClick={ouvrirCompte}>
            {t('nav.compte')}
          </button>
        </nav>
      )}
      <div class="barre-titre__vide" data-vxg-drag-region />
      <PastilleRelais />
      <PuceUtilisateur />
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
    </header>
  );
}
