import { ChevronDown, Copy } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { useCadre } from '../../../../contexte';
import type { PresentationJeu } from '../../../../../jeux/presentation';
import { copierEtConfirmer } from '../../../../../noyau/presse-papiers';
import { Balisage } from '../../../../../textes/Balisage';
import { tj } from '../../../../../textes/i18n';
import { CarteJoueur } from './CarteJoueur';
import { badge, codeAffiche, versusActif, type Badge, type EtatJeu, type Versus } from './etat';
import { suivreJeu } from './suivi';
import './multi.css';

const BADGES: Record<Badge, { cle: string; ton: string }> = {
  ferme: { cle: 'mp.badge.ferme', ton: 'neutre' },
  menu: { cle: 'mp.badge.menu', ton: 'cyan' },
  solo: { cle: 'mp.badge.solo', ton: 'cyan' },
  lobby: { cle: 'mp.badge.lobby', ton: 'or' },
  partie: { cle: 'mp.badge.partie', ton: 'rose' },
  fin: { cle: 'mp.badge.fin', ton: 'or' },
};

const COULEURS = { bleu: '#3d8bff', rouge: '#ff3b5c' } as const;

function Lobby({ v }: { v: Versus }) {
  const copier = () => copierEtConfirmer(v.code, tj('mp.copie'));
  return (
    <div class="multi__lobby">
      <div class="multi__code">
        <span class="multi__etiquette">{tj('mp.code')}</span>
        <span class="multi__code-valeur mono selectionnable">{codeAffiche(v.code)}</span>
        <button type="button" class="bouton bouton--discret bouton--petit" onClick={() => void copier()}>
          <Copy size={14} />
          {tj('mp.copier')}
        </button>
      </div>
      <div class="multi__joueurs">
        <CarteJoueur joueur={v.moi} />
        {v.adv ? (
          <>
            <span class="multi__vs">{tj('mp.vs')}</span>
            <CarteJoueur joueur={v.adv} adverse />
          </>
        ) : (
          <p class="multi__attente">{tj('mp.attente')}</p>
        )}
      </div>
    </div>
  );
}

function Partie({ v }: { v: Versus }) {
  const rage = Math.round(v.rage * 100);
  return (
    <div class="multi__partie">
      <div class="multi__joueurs">
        <CarteJoueur joueur={v.moi} />
        {v.adv && (
          <>
            <span class="multi__score">
              <span style={{ color: COULEURS[v.moi.couleur] }}>{v.moi.wins}</span>
              {' – '}
              <span style={{ color: COULEURS[v.adv.couleur] }}>{v.adv.wins}</span>
            </span>
            <CarteJoueur joueur={v.adv} adverse />
          </>
        )}
      </div>
      <div class="multi__infos">
        {v.map !== '' && (
          <span class="multi__badge multi__badge--neutre">
            {tj('mp.map')} · {v.map}
          </span>
        )}
        {v.frenesie && <span class="multi__badge multi__badge--rose">{tj('mp.frenesie')}</span>}
        <span class="multi__etiquette">{tj('mp.rage')}</span>
        <span class="multi__rage" role="meter" aria-valuemin={0} aria-valuemax={100} aria-valuenow={rage}>
          <span class="multi__rage-plein" style={{ width: `${rage}%` }} />
        </span>
      </div>
    </div>
  );
}

function Corps({ installe, etat }: { installe: boolean; etat: EtatJeu | null | undefined }) {
  if (!installe) return <p class="multi__note">{tj('mp.non_installe')}</p>;
  if (etat === undefined) return null;
  if (etat === null) return <p class="multi__note">{tj('mp.ferme')}</p>;
  const v = versusActif(etat);
  if (!v) return <p class="multi__note">{tj(etat.scene === 'menu' ? 'mp.menu' : 'mp.solo')}</p>;
  return v.etat === 'lobby' || v.etat === 'attente' ? <Lobby v={v} /> : <Partie v={v} />;
}

function Aide() {
  const [ouverte, setOuverte] = useState(false);
  return (
    <div class={`multi__aide ${ouverte ? 'multi__aide--ouverte' : ''}`}>
      <button type="button" class="multi__aide-titre" aria-expanded={ouverte} onClick={() => setOuverte(!ouverte)}>
        <ChevronDown size={16} />
        {tj('mp.aide')}
      </button>
      {ouverte && (
        <ul>
          <li>
            <Balisage texte={tj('mp.aide.1')} />
          </li>
          <li>{tj('mp.aide.2')}</li>
          <li>
            <Balisage texte={tj('mp.aide.3')} />
          </li>
          <li>
            <Balisage texte={tj('mp.aide.4')} />
          </li>
        </ul>
      )}
    </div>
  );
}

/** Kestrad's versus card: what the running game says, read through the back end every few seconds. */
export function PanneauMulti({ jeu, installe }: { jeu: PresentationJeu; installe: boolean }) {
  const { appeler, preferences } = useCadre();
  // undefined: not known yet; null: the game is closed.
  const [etat, setEtat] = useState<EtatJeu | null | undefined>(undefined);

  useEffect(() => {
    setEtat(undefined);
    if (!installe) return;
    return suivreJeu(
      { appeler, port: jeu.port, lirePseudo: () => preferences.tiktok.value, cachee: () => document.hidden },
      setEtat,
    );
  }, [appeler, installe, jeu.slug, jeu.port]);

  const b = BADGES[installe ? badge(etat) : 'ferme'];
  return (
    <section class="carte multi" data-badge={installe ? badge(etat) : 'ferme'}>
      <header class="multi__entete">
        <div>
          <h3 class="multi__titre">{tj('mp.titre')}</h3>
          <p class="multi__sous-titre">{tj('mp.sous_titre')}</p>
        </div>
        <span class={`multi__badge multi__badge--${b.ton}`}>{tj(b.cle)}</span>
      </header>
      <Corps installe={installe} etat={etat} />
      <Aide />
    </section>
  );
}
