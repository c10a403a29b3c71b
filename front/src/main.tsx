import { render } from 'preact';
import './styles/theme.css';
import { Application } from './cadre/Application';
// After the screens' sheets, where these rules have always stood in the cascade.
import './styles/partages.css';
import { creerEtatCadre } from './cadre/etat';
import { appeler, ecouter } from './noyau/pont';
import { dansShell, fenetreNavigateur } from './noyau/shell';
import { chargerLangue, langue } from './textes/i18n';

async function demarrer(): Promise<void> {
  // The address, read once: only the preview's says anything (apercu/ reads it); the shell's is ignored.
  const query = location.search;
  // Only the preview build carries the simulator; in the shell's build this branch is removed whole.
  if (__APERCU__ && !dansShell) {
    const { brancherApercu } = await import('./apercu/brancher');
    brancherApercu(query);
  }
  // The first paint waits for the language's texts (French and English are in the page already);
  // should they fail to come, the lookups fall back to English.
  await chargerLangue(langue.value).catch(() => {});
  const etat = creerEtatCadre({ appeler, ecouter, dansShell, fenetreNavigateur, query });
  render(<Application etat={etat} />, document.getElementById('racine')!);
}

void demarrer();
