// Commands are POSTs answered with the window's own envelope ({ok, valeur} or {ok: false,
// erreur}); events come down one streamed POST that the page keeps open. A POST rather than an
// EventSource GET: the server checks the page's Origin on everything that is not a plain read, and
// a same-origin GET carries none. The cookie goes with every request by itself (same origin).
#include "shell/navigateur/script_pont.hpp"

#include "shell/commun/messages.hpp"

namespace vxg::shell {
namespace {

// The script is cut at the one place where C++ inserts a value: this half stops inside an
// assignment and `fin` begins with the semicolon that ends it. The function opened here is still
// open at the end of `fin`, so the text appended last has to close it. The early return leaves
// frames without a bridge, and keeps a second run from reaching the definition of window.__VXG__,
// which would throw because that property is neither writable nor configurable.
constexpr std::string_view debut = R"JS((() => {
  'use strict';
  if (window.top !== window || window.__VXG__ !== undefined) return;
  const fermerApresRedemarrage = )JS";

// A progress handler is registered under its request id before the fetch, since its events arrive
// on the other stream while the command is still unanswered; `finally` drops it on success and
// failure alike. `id` and `type` are merged last, so the caller's data cannot replace them. A read
// may stop in the middle of a block: after "data: {" the text waits in `tampon` until a later read
// brings the blank line. The keep-alive ":" has no data line and delivers nothing. `listen` wraps
// each handler anew, so one registered twice is called twice and each returned function removes
// only its own entry.
constexpr std::string_view fin = R"JS(;
  let suivant = 1;
  const progres = new Map();
  const ecouteurs = new Map();
  const texteErreur = (e) => (typeof e === 'string' ? e : String((e && e.message) || e));

  const envoyer = async (type, donnees, surProgres) => {
    const id = suivant++;
    if (surProgres) progres.set(id, surProgres);
    try {
      const reponse = await fetch('/_vxg/commande', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(Object.assign({}, donnees, { id, type })),
        credentials: 'same-origin',
        cache: 'no-store',
      }).catch((e) => { throw texteErreur(e); });
      const texte = await reponse.text();
      let r;
      try { r = JSON.parse(texte); } catch (_) { throw texte || String(reponse.status); }
      if (r.ok) return r.valeur;
      throw r.erreur;
    } finally {
      progres.delete(id);
    }
  };
  const action = (type, nom, donnees, surProgres) =>
    envoyer(type, Object.assign({ action: nom }, donnees), surProgres);
  const sansValeur = (p) => p.then(() => undefined);
  const ouvrirUrl = (url) => sansValeur(action('opener', 'ouvrir_url', { url: String(url) }));

  const delivrer = (texte) => {
    let m;
    try { m = JSON.parse(texte); } catch (_) { return; }
    if (typeof m.progres === 'number') {
      const h = progres.get(m.progres);
      if (h) try { h(m.recu, m.total); } catch (e) { console.error(e); }
      return;
    }
    const liste = ecouteurs.get(m.nom);
    if (!liste) return;
    for (const h of [...liste]) {
      try { h(m.donnees); } catch (e) { console.error(e); }
    }
  };

  // One stream for the page's whole life, opened again after a cut (the program restarting).
  const suivreEvenements = async () => {
    for (;;) {
      try {
        const reponse = await fetch('/_vxg/evenements', { method: 'POST', credentials: 'same-origin', cache: 'no-store' });
        if (reponse.ok && reponse.body) {
          const lecteur = reponse.body.pipeThrough(new TextDecoderStream()).getReader();
          let tampon = '';
          for (;;) {
            const { value, done } = await lecteur.read();
            if (done) break;
            tampon += value;
            let fin;
            while ((fin = tampon.indexOf('\n\n')) >= 0) {
              const bloc = tampon.slice(0, fin);
              tampon = tampon.slice(fin + 2);
              const donnees = bloc.split('\n').filter((l) => l.startsWith('data: ')).map((l) => l.slice(6)).join('\n');
              if (donnees) delivrer(donnees);
            }
          }
        }
      } catch (_) {}
      await new Promise((r) => setTimeout(r, 1000));
    }
  };

  const shell = {
    navigateur: true,
    invoke: (nom, args) => envoyer('commande', { nom: String(nom), args: args === undefined ? {} : args }),
    listen: (evenement, handler) => {
      let liste = ecouteurs.get(evenement);
      if (!liste) ecouteurs.set(evenement, (liste = new Set()));
      const entree = (donnees) => handler(donnees);
      liste.add(entree);
      return () => { liste.delete(entree); };
    },
    // The browser draws and moves its own window: the page hides its controls; closing is the
    // page's own (the program ends a few seconds after its last page).
    fenetre: Object.freeze({
      minimiser: () => Promise.resolve(),
      basculerMaximiser: () => Promise.resolve(),
      fermer: () => { window.close(); return Promise.resolve(); },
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
    // A program that opens its own window opens a new one once restarted: this one has no program
    // left. One that only prints its address leaves the page to the person, who opens the new one.
    processus: Object.freeze({
      redemarrer: () => sansValeur(action('processus', 'redemarrer')).then(() => {
        if (fermerApresRedemarrage) setTimeout(() => window.close(), 500);
      }),
    }),
  };
  Object.defineProperty(window, '__VXG__', { value: Object.freeze(shell), writable: false, configurable: false });
  suivreEvenements();
)JS";

}  // namespace

// Joins the pieces in the only order that parses: opening, boolean, body, then the shared link
// rule. That last piece runs inside the same function as the body, so the names declared there,
// such as `ouvrirUrl`, are in its scope.
std::string script_pont_navigateur(bool fermer_apres_redemarrage) {
  std::string s(debut);
  // Written as a bare JavaScript literal, not a quoted string: "false" in quotes would count as
  // true. With true the script reads `const fermerApresRedemarrage = true;` and the page closes
  // itself 500 ms after the restart is answered.
  s += fermer_apres_redemarrage ? "true" : "false";
  s += fin;
  // Links: the same rule as in the window.
  s += script_liens_et_fin();
  return s;
}

}  // namespace vxg::shell
