import type { TitreJeu as Titre } from '../jeux/presentation';
import './titre-jeu.css';

/** Over-title on its own small line, then the two coloured parts side by side. */
export function TitreJeu({ titre, taille = 'moyen' }: { titre: Titre; taille?: 'petit' | 'moyen' | 'grand' }) {
  return (
    <div class={`titre-jeu titre-jeu--${taille}`}>
      {titre.sur && <span class="titre-jeu__sur">{titre.sur}</span>}
      <span class="titre-jeu__nom">
        {titre.parties.map((p) => (
          <span style={{ color: p.couleur }}>{p.texte}</span>
        ))}
      </span>
    </div>
  );
}
