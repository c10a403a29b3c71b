import { render } from 'preact';
import './styles/theme.css';
import { Application } from './cadre/Application';
import { creerEtatCadre } from './cadre/etat';
import { appeler } from './noyau/pont';
import { dansShell } from './noyau/shell';
import { changerLangue } from './textes/i18n';

const etat = creerEtatCadre({ appeler, dansShell, query: location.search });
render(<Application etat={etat} />, document.getElementById('racine')!);

// In the browser preview only: lets a person (or a browser test) switch languages before the
// account screen, which holds the real language choice, exists.
if (!dansShell) (window as unknown as { vxgApercu: unknown }).vxgApercu = { changerLangue };
