import { X } from 'lucide-preact';
import type { EtatCadre } from '../../cadre/etat';
import type { PresentationJeu } from '../../jeux/presentation';
import { t } from '../../textes/i18n';

/** The purchase dialog is not part of this version: the button says so rather than pretending to sell. */
export function ouvrirAchat(cadre: EtatCadre, jeu: PresentationJeu): void {
  cadre.dialogues.ouvrir({
    contenu: (fermer) => (
      <div class="achat-a-venir" data-slug={jeu.slug}>
        <button type="button" class="dialogue__croix" aria-label={t('fen.fermer')} onClick={fermer}>
          <X size={17} />
        </button>
        <h2>{jeu.nom}</h2>
        <p>{t('j.achat_a_venir')}</p>
      </div>
    ),
  });
}
