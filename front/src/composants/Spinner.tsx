import './spinner.css';

export function Spinner({ couleur, taille = 18 }: { couleur?: string; taille?: number }) {
  return (
    <span
      class="spinner"
      role="progressbar"
      style={{ width: `${taille}px`, height: `${taille}px`, ...(couleur ? { '--spinner': couleur } : {}) }}
    />
  );
}
