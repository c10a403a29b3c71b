// The script the shell injects at document start into the application's own top-level document:
// it defines window.__VXG__ (commands, events, window controls, opener, updater, restart), the
// drag region of the title bar and the opener's link rule.
#include "shell/commun/messages.hpp"

namespace vxg::shell {
namespace {

constexpr std::string_view debut = R"JS((() => {
  'use strict';
  if (window.top !== window || window.__VXG__ !== undefined) return;
  const gestionnaires = window.webkit && window.webkit.messageHandlers;
  const canal = gestionnaires && gestionnaires.vxg;
  if (!canal) return;
  const poster = canal.postMessage.bind(canal);
  const cle = ')JS";

constexpr std::string_view fin = R"JS(';
  let suivant = 1;
  const progres = new Map();
  const ecouteurs = new Map();
  const texteErreur = (e) => (typeof e === 'string' ? e : String((e && e.message) || e));

  // Every call settles: the shell answers {ok, valeur} or {ok: false, erreur}.
  const envoyer = (type, donnees, surProgres) => {
    const id = suivant++;
    if (surProgres) progres.set(id, surProgres);
    let reponse;
    try {
      reponse = poster(Object.assign({}, donnees, { id, type, cle }));
    } catch (e) {
      progres.delete(id);
      return Promise.reject(texteErreur(e));
    }
    return Promise.resolve(reponse).then(
      (texte) => {
        progres.delete(id);
        const r = JSON.parse(texte);
        if (r.ok) return r.valeur;
        throw r.erreur;
      },
      (e) => {
        progres.delete(id);
        throw texteErreur(e);
      });
  };
  const action = (type, nom, donnees, surProgres) =>
    envoyer(type, Object.assign({ action: nom }, donnees), surProgres);
  const sansValeur = (p) => p.then(() => undefined);

  const ouvrirUrl = (url) => sansValeur(action('opener', 'ouvrir_url', { url: String(url) }));

  const shell = {
    invoke: (nom, args) => envoyer('commande', { nom: String(nom), args: args === undefined ? {} : args }),
    listen: (evenement, handler) => {
      let liste = ecouteurs.get(evenement);
      if (!liste) ecouteurs.set(evenement, (liste = new Set()));
      const entree = (donnees) => handler(donnees);
      liste.add(entree);
      return () => { liste.delete(entree); };
    },
    fenetre: Object.freeze({
      minimiser: () => sansValeur(action('fenetre', 'minimiser')),
      basculerMaximiser: () => sansValeur(action('fenetre', 'basculer_maximiser')),
      fermer: () => sansValeur(action('fenetre', 'fermer')),
    }),
    opener: Object.freeze({
      ouvrirUrl,
      revelerDossier: (chemin) => sansValeur(action('opener', 'reveler_dossier', { chemin: String(chemin) })),
    }),
    miseAJour: Object.freeze({
      verifier: () => action('mise_a_jour', 'verifier'),
      installer: (surProgres) => sansValeur(action('mise_a_jour', 'installer', {},
        typeof surProgres === 'function' ? surProgres : undefined)),
    }),
    processus: Object.freeze({ redemarrer: () => sansValeur(action('processus', 'redemarrer')) }),
    __emettre: (nom, texte) => {
      const liste = ecouteurs.get(nom);
      if (!liste || liste.size === 0) return;
      const donnees = JSON.parse(texte);
      for (const h of [...liste]) {
        try { h(donnees); } catch (e) { console.error(e); }
      }
    },
    __progres: (id, recu, total) => {
      const h = progres.get(id);
      if (h) {
        try { h(recu, total); } catch (e) { console.error(e); }
      }
    },
  };
  Object.defineProperty(window, '__VXG__', { value: Object.freeze(shell), writable: false, configurable: false });

  // Title bar: a press in the drag region moves the window, a double click toggles maximise.
  const horsGlisse = 'button, a, input, select, textarea, [data-vxg-no-drag]';
  document.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    const cible = e.target instanceof Element ? e.target : (e.target && e.target.parentElement);
    if (!cible || !cible.closest('[data-vxg-drag-region]') || cible.closest(horsGlisse)) return;
    e.preventDefault();
    action('fenetre', e.detail === 2 ? 'basculer_maximiser' : 'glisser').catch(() => {});
  });

)JS";

// Links: a plain primary click that nobody cancelled, on a link that opens a new window or with Ctrl
// or Shift held, goes to the system's default handler for http, https, mailto and tel. Written into
// both bridges, inside their function (it calls their ouvrirUrl), which it closes.
constexpr std::string_view liens = R"JS(
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const lien = e.composedPath().find((n) => n instanceof HTMLAnchorElement || n instanceof HTMLAreaElement);
    if (!lien || !lien.href) return;
    if (!(lien.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    let protocole;
    try { protocole = new URL(lien.href).protocol; } catch (_) { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(protocole)) return;
    e.preventDefault();
    ouvrirUrl(lien.href).catch((err) => console.error(err));
  });
})();
)JS";

}  // namespace

std::string_view script_liens_et_fin() { return liens; }

std::string script_pont(std::string_view cle) {
  std::string s;
  s.reserve(debut.size() + cle.size() + fin.size() + liens.size());
  // The key is hexadecimal: it cannot end the quoted literal it is written into.
  for (char c : cle)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  s.append(debut).append(cle).append(fin).append(liens);
  return s;
}

}  // namespace vxg::shell
