import { Heart, MessageCircle, Share2, UserPlus, Zap } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Spinner } from '../../../../composants/Spinner';
import type { Declencheur } from '../../../../jeux/actions';
import { t } from '../../../../textes/i18n';
import type { Recommandation, ResultatTest } from './liens';
import { textePieces, texteDeclencheur } from './textes';

export const DUREE_RESULTAT_MS = 4000;

const ICONES: Record<Declencheur, typeof Heart> = { like: Heart, follow: UserPlus, share: Share2, chat: MessageCircle };

const RESULTATS: Record<ResultatTest, 'l.res.ok' | 'l.res.ko' | 'l.res.relais'> = {
  ok: 'l.res.ok',
  ko: 'l.res.ko',
  relais: 'l.res.relais',
};

interface Proprietes {
  titre: string;
  desc: string;
  lien: string;
  recommandation: Recommandation;
  couleur: string;
  copier: () => void;
  tester: () => Promise<ResultatTest>;
}

function Conseil({ r, couleur }: { r: Recommandation; couleur: string }) {
  if (r.sorte === 'cadeau') {
    return (
      <div class="ligne-action__conseil" title={r.cadeau.nom}>
        <img src={r.cadeau.img} alt={r.cadeau.nom} loading="lazy" decoding="async" width={40} height={40} />
        <span class="ligne-action__prix">{r.cadeau.pieces}</span>
      </div>
    );
  }
  const Icone = r.sorte === 'declencheur' ? ICONES[r.declencheur] : Zap;
  return (
    <div class="ligne-action__conseil" data-icone={r.sorte === 'declencheur' ? r.declencheur : 'eclair'}>
      <Icone size={24} color={couleur} strokeWidth={2} />
    </div>
  );
}

function LigneConseil({ r }: { r: Recommandation }) {
  if (r.sorte === 'aucune') return null;
  if (r.sorte === 'cadeau') {
    return (
      <p class="ligne-action__recommandation">
        {t('l.cadeau_conseille')}
        {t('l.deux_points')}
        <b>{r.cadeau.nom}</b>
        {` · ${textePieces(r.cadeau.pieces)}`}
        {r.autres.length > 0 && ` · ${r.autres.join(' / ')}`}
      </p>
    );
  }
  return (
    <p class="ligne-action__recommandation">
      {t('l.declencheur_conseille')}
      {t('l.deux_points')}
      <b>{texteDeclencheur(r.declencheur, r.mot)}</b>
    </p>
  );
}

/** A double click takes the whole link, however the user's pointer fell. */
function toutSelectionner(e: MouseEvent) {
  const selection = window.getSelection();
  if (selection && e.currentTarget instanceof Node) selection.selectAllChildren(e.currentTarget);
}

/** One action: what to wire it to, its link, and buttons to copy and test it. */
export function LigneAction(p: Proprietes) {
  const [test, setTest] = useState<'en_cours' | ResultatTest | null>(null);
  const minuterie = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(minuterie.current), []);

  async function tester() {
    clearTimeout(minuterie.current);
    setTest('en_cours');
    const resultat = await p.tester();
    setTest(resultat);
    minuterie.current = setTimeout(() => setTest(null), DUREE_RESULTAT_MS);
  }

  return (
    <li class="ligne-action" style={{ '--ton': p.couleur }}>
      <Conseil r={p.recommandation} couleur={p.couleur} />
      <div class="ligne-action__corps">
        <div class="ligne-action__tete">
          <b class="ligne-action__titre">{p.titre}</b>
          <span class="ligne-action__desc">{p.desc}</span>
        </div>
        <code class="ligne-action__lien selectionnable" onDblClick={toutSelectionner}>
          {p.lien}
        </code>
        <LigneConseil r={p.recommandation} />
      </div>
      <div class="ligne-action__boutons">
        <button type="button" class="bouton bouton--discret bouton--petit" data-role="copier" onClick={p.copier}>
          {t('l.copier')}
        </button>
        <button
          type="button"
          class="bouton bouton--discret bouton--petit"
          data-role="tester"
          disabled={test === 'en_cours'}
          onClick={() => void tester()}
        >
          {test === 'en_cours' ? <Spinner taille={13} /> : <Zap size={13} />}
          {t('l.tester')}
        </button>
        {test !== null && test !== 'en_cours' && (
          <span class={`ligne-action__resultat ligne-action__resultat--${test}`} data-resultat={test} role="status">
            {t(RESULTATS[test])}
          </span>
        )}
      </div>
    </li>
  );
}
