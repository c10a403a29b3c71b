import { Download, Lock, Play } from 'lucide-preact';
import { DetailTelechargement } from '../../composants/DetailTelechargement';
import { Spinner } from '../../composants/Spinner';
import type { Progres } from '../../domaine/installations';
import { formaterPrix } from '../../noyau/format';
import { t } from '../../textes/i18n';
import type { Controle, Statut } from './regles';

export interface ProprietesControle {
  controle: Controle;
  statut: Statut;
  progres: Progres | undefined;
  prix: number;
  acheter: () => void;
  installer: () => void;
  lancer: () => void;
}

function Bouton({ controle, progres, prix, acheter, installer, lancer }: ProprietesControle) {
  switch (controle.genre) {
    case 'acheter':
      return (
        <button type="button" class="bouton bouton--rose bouton--grand" onClick={acheter}>
          {t('j.acheter', { p: formaterPrix(prix) })}
        </button>
      );
    case 'progression':
      return (
        <div class="progression" role="progressbar" aria-valuenow={controle.pc} aria-valuemin={0} aria-valuemax={100}>
          <div class="progression__barre">
            <div class="progression__plein" style={{ width: `${controle.pc}%` }} />
          </div>
          <span class="progression__texte">
            {controle.verification ? t('j.verification') : t('j.telechargement', { pc: controle.pc })}
          </span>
          {!controle.verification && <DetailTelechargement progres={progres} />}
        </div>
      );
    case 'installer':
      return (
        <button type="button" class="bouton bouton--cyan bouton--grand" onClick={installer}>
          <Download size={18} strokeWidth={2.4} />
          {controle.miseAJour ? t('j.maj') : t('j.installer')}
        </button>
      );
    case 'lancer':
      return (
        <button type="button" class="bouton bouton--cyan bouton--grand" onClick={lancer} disabled={controle.enCours}>
          {controle.enCours ? <Spinner taille={17} couleur="#031416" /> : <Play size={17} fill="currentColor" strokeWidth={0} />}
          {t('j.lancer')}
        </button>
      );
  }
}

function TexteStatut({ statut }: { statut: Statut }) {
  switch (statut.genre) {
    case 'installe':
      return <span class="statut-jeu statut-jeu--installe">{t('j.installe', { v: statut.version })}</span>;
    case 'disponible':
      return <span class="statut-jeu statut-jeu--maj">{t('j.dispo', { v: statut.version })}</span>;
    case 'pas_installe':
      return <span class="statut-jeu">{t('j.pas_installe')}</span>;
    case 'a_acheter':
      return (
        <span class="statut-jeu">
          <Lock size={14} strokeWidth={2.2} />
          {t('bib.unique')}
        </span>
      );
  }
}

/** The header's action row: one control that follows the game's state, and what that state is. */
export function ControlePrincipal(p: ProprietesControle) {
  return (
    <div class="controle-jeu">
      <Bouton {...p} />
      <TexteStatut statut={p.statut} />
    </div>
  );
}
