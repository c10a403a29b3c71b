import { render } from 'preact';
import './styles/theme.css';
import { Application } from './cadre/Application';
import { creerEtatCadre } from './cadre/etat';
import { appeler } from './noyau/pont';
import { dansShell } from './noyau/shell';

const etat = creerEtatCadre({ appeler, dansShell, query: location.search });
render(<Application etat={etat} />, document.getElementById('racine')!);
