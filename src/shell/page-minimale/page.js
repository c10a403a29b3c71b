// Stand-in page until the front end is built: window buttons and the relay's state.
const shell = window.__VXG__;
if (shell) {
  document.getElementById('reduire').onclick = () => shell.fenetre.minimiser();
  document.getElementById('agrandir').onclick = () => shell.fenetre.basculerMaximiser();
  document.getElementById('fermer').onclick = () => shell.fenetre.fermer();
  const pastille = document.getElementById('relais');
  shell.invoke('relais_etat', {}).then((etat) => {
    pastille.textContent = (etat.erreur ? 'Relais arrêté' : 'Relais actif') + ' · 7480';
    pastille.className = 'relais ' + (etat.erreur ? 'arrete' : 'actif');
    pastille.title = etat.erreur || '127.0.0.1:7480';
  }, (e) => { pastille.textContent = String(e); });
}
