#include "relais/serveur.hpp"

#include <asio/co_spawn.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/post.hpp>
#include <asio/socket_base.hpp>
#include <asio/strand.hpp>
#include <array>
#include <exception>

#include "erreurs/erreurs.hpp"
#include "plateforme/erreur_systeme.hpp"
#include "relais/delai.hpp"
#include "relais/hote.hpp"
#include "relais/journal.hpp"
#include "relais/prises.hpp"
#include "relais/json_ecrit.hpp"
#include "relais/manques.hpp"
#include "relais/page_web.hpp"
#include "relais/reponse.hpp"
#include "relais/requete.hpp"
#include "relais/texte.hpp"
#include "relais/viewer.hpp"

namespace vxg::relais {
namespace {

using asio::ip::tcp;
using nlohmann::json;

std::string json_compact(const json& valeur) { return valeur.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string description_relais(const Catalogue& catalogue, std::uint16_t port) {
  json jeux = json::array();
  for (const auto& j : catalogue) jeux.push_back(j.court);
  return json_compact({{"jeux", jeux}, {"ok", true}, {"port", port}, {"relais", "Vexora Games"}});
}

bool est_boucle_locale(const asio::ip::address& adresse) {
  if (adresse.is_v4()) return (adresse.to_v4().to_uint() >> 24) == 127;
  return adresse.is_v6() && adresse.to_v6().is_loopback();
}

// What the tool gets back and what the journal keeps, once the game has answered or not.
struct Issue {
  int status = 502;
  std::string detail = "jeu fermé";
  bool ok = false;
};

Issue issue_appel(const std::optional<ReponseLocale>& reponse) {
  if (!reponse) return {};
  return {reponse->status, premiers_caracteres(reponse->corps, longueur_detail), reponse->status < 400};
}

std::string corps_issue(const Issue& issue, std::string_view court, std::string_view route, const std::string& viewer) {
  // Members in name order, as every JSON value the relay builds.
  if (issue.ok)
    return ObjetJson()
        .chaine("jeu", court)
        .booleen("ok", true)
        .chaine("reponse", issue.detail)
        .chaine("route", route)
        .chaine("viewer", viewer)
        .fin();
  std::string erreur = issue.status == 502 ? "jeu_ferme" : "jeu_" + std::to_string(issue.status);
  return ObjetJson().chaine("detail", issue.detail).chaine("erreur", erreur).booleen("ok", false).fin();
}

// Reads and discards what the tool still sends, for a short while, then lets the socket close.
asio::awaitable<void> vider(SocketBorne& socket, std::chrono::milliseconds delai_total) {
  asio::error_code ignore;
  socket.socket().shutdown(tcp::socket::shutdown_send, ignore);
  std::array<char, taille_lecture> poubelle;
  std::size_t total = 0;
  const auto fin = SocketBorne::Horloge::now() + delai_total;
  while (total < taille_max_vidange) {
    auto [erreur, lus] = co_await lire_avant(socket, asio::buffer(poubelle), delai_vidange, fin);
    if (erreur) break;
    total += lus;
  }
}

asio::awaitable<void> servir_requete(SocketBorne& connexion, ContexteRelais& c, Connexions::Place& place,
                                     bool& reste_en_attente) {
  tcp::socket& socket = connexion.socket();
  Lecture lecture = co_await lire_requete(connexion, SocketBorne::Horloge::now() + c.limites.delai_requete);
  place.en_attente(false);
  // Writing the small reply goes to the system's buffer: no deadline for it.
  connexion.sans_delai();
  reste_en_attente = lecture.reste_en_attente;
  if (!lecture.requete) {
    co_await repondre(socket, 400, corps_requete_illisible);
    co_return;
  }
  const Requete& r = *lecture.requete;
  if (!hote_accepte(r)) {
    co_await repondre(socket, 403, corps_hote_refuse);
    co_return;
  }
  if (r.methode == "OPTIONS") {
    co_await repondre(socket, 204, "");
    co_return;
  }

  const CibleDecoupee decoupe = decouper_cible(r.cible);
  std::string_view chemin = decoupe.chemin;
  const std::string_view requete = decoupe.requete;
  while (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  while (!chemin.empty() && chemin.back() == '/') chemin.remove_suffix(1);
  if (chemin.empty()) {
    co_await repondre(socket, 200, c.description);
    co_return;
  }
  std::size_t barre = chemin.find('/');
  std::string_view court = chemin.substr(0, barre);
  std::string_view route = barre == std::string_view::npos ? std::string_view() : chemin.substr(barre + 1);

  const Jeu* jeu = jeu_par_court(c.catalogue, court);
  if (jeu == nullptr) {
    co_await repondre(socket, 404, corps_jeu_inconnu);
    co_return;
  }
  bool route_connue = false;
  for (const auto& candidate : jeu->routes)
    if (candidate == route) route_connue = true;
  if (!route_connue) {
    co_await repondre(socket, 404, corps_route_inconnue);
    co_return;
  }

  InfosViewer infos = extraire_viewer(r.corps, r.entete("content-type"), r.entete("user-agent"));
  ParametresCompletes complets = completer_parametres(c.catalogue, court, route, requete, infos);
  auto journaliser = [&](bool ok, std::string_view detail, std::uint64_t manque = 0) {
    if (route_sans_pseudo(*jeu, route)) return;
    EntreeJournal entree;
    entree.heure = heure_actuelle();
    entree.jeu = std::string(court);
    entree.route = route_journal(route, requete);
    entree.viewer = complets.viewer;
    entree.outil = infos.outil;
    entree.methode = r.methode;
    entree.ok = ok;
    if (!ok) entree.detail = std::string(detail);
    entree.origine = premiers_caracteres(origine_appel(r), longueur_detail);
    entree.manque = manque;
    consigner(c.app, *c.etat, std::move(entree));
  };

  // Shown in the journal so that the streamer sees that a page tried, and which one.
  if (envoyee_par_page(r)) {
    journaliser(false, detail_page_refusee);
    co_await repondre(socket, 403, corps_page_refusee);
    co_return;
  }

  AppelLocal appel;
  appel.port = jeu->port;
  appel.cible = std::move(complets.chemin);
  IssueLocale suivi = co_await c.client.appeler_suivi(appel);
  // Only a call that never left is certainly unseen by the game (closed, crashed, restarting): it
  // is kept to be sent once the game is back. A game that answered, even with its own error,
  // received it; one that took the request and stayed silent may act on it late, and sending it
  // again could apply a gift twice. The launcher's own test calls are no viewer's gift; a target
  // beyond a plain link's length is not kept, so that a local flood cannot fill the memory.
  const bool jamais_parti = !suivi.reponse && !suivi.envoye;
  Issue issue = issue_appel(suivi.reponse);
  suivi.reponse.reset();  // a game's answer may be large: only its detail outlives this point
  std::uint64_t manque = 0;
  if (jamais_parti && appel.cible.size() <= taille_max_cible_gardee && !route_sans_pseudo(*jeu, route) &&
      infos.outil != nom_outil_test) {
    AppelManque garde;
    garde.jeu = std::string(court);
    garde.port = jeu->port;
    garde.cible = appel.cible;
    garde.route = route_journal(route, requete);
    garde.viewer = complets.viewer;
    garde.outil = infos.outil;
    garde.methode = r.methode;
    manque = garder_manque(*c.etat, std::move(garde));
  }
  journaliser(issue.ok, issue.detail, manque);

  // Built outside the co_await: g++ 12 cannot keep an initializer list alive across a suspension.
  std::string corps = corps_issue(issue, court, route, complets.viewer);
  co_await repondre(socket, issue.ok ? 200 : 502, corps);
}

}  // namespace

std::string message_port_occupe(std::uint16_t port, const std::string& raison_systeme) {
  return texte_de<Erreur::port_occupe>(std::to_string(port), raison_systeme);
}

std::expected<std::shared_ptr<Relais>, std::string> Relais::ouvrir(std::vector<asio::any_io_executor> executeurs,
                                                                   const Application& app,
                                                                   std::shared_ptr<EtatRelais> etat,
                                                                   std::uint16_t port, const Catalogue& catalogue,
                                                                   LimitesRelais limites) {
  if (executeurs.empty()) return echec<Erreur::relais_sans_fil>();
  auto ecoute = std::make_shared<Ecoute>(executeurs);
  tcp::acceptor& accepteur = ecoute->accepteur;
  asio::error_code erreur;
  const tcp::endpoint adresse(asio::ip::address_v4::loopback(), port);
  accepteur.open(adresse.protocol(), erreur);
  if (!erreur) erreur = preparer_ecoute(accepteur);
  if (!erreur) accepteur.bind(adresse, erreur);
  if (!erreur) accepteur.listen(file_attente_ecoute, erreur);
  // The accept loop takes connections itself and waits only when none is pending.
  if (!erreur) accepteur.non_blocking(true, erreur);
  std::uint16_t port_reel = port;
  if (!erreur) port_reel = accepteur.local_endpoint(erreur).port();
  if (erreur) return echec<Erreur::port_occupe>(std::to_string(port), texte_erreur(erreur));
  auto connexions = std::make_unique<Connexions>(limites.connexions_max);
  auto contexte = std::make_shared<ContexteRelais>(ContexteRelais{app, std::move(etat), catalogue, ClientLocal(), port_reel,
                                                                  description_relais(catalogue, port_reel), limites,
                                                                  std::move(connexions)});
  return std::shared_ptr<Relais>(new Relais(std::move(ecoute), std::move(contexte)));
}

namespace {

// The accepting loop keeps a connection when it holds none: one call at a time then never wakes
// another thread. Otherwise the least busy loop takes it, another one on a tie, since the
// accepting loop also accepts.
const std::shared_ptr<Boucle>& choisir(const Ecoute& e) {
  const std::shared_ptr<Boucle>* choisie = &e.boucles.front();
  if ((*choisie)->en_cours.load(std::memory_order_relaxed) == 0) return *choisie;
  for (std::size_t i = 1; i < e.boucles.size(); ++i) {
    const auto& b = e.boucles[i];
    if (b->en_cours.load(std::memory_order_relaxed) <= (*choisie)->en_cours.load(std::memory_order_relaxed)) choisie = &b;
  }
  return *choisie;
}

}  // namespace

asio::awaitable<void> accepter(std::shared_ptr<Ecoute> ecoute, std::shared_ptr<ContexteRelais> contexte) {
  Ecoute& e = *ecoute;
  const asio::any_io_executor ici = e.accepteur.get_executor();
  asio::steady_timer pause(ici);
  while (!e.fermee) {
    tcp::endpoint pair;
    std::optional<tcp::socket> socket;
    const std::shared_ptr<Boucle>* choisie = nullptr;
    const asio::error_code erreur = co_await accepter_connexion(
        e.accepteur,
        [&]() -> asio::any_io_executor {
          choisie = &choisir(e);
          return (*choisie)->executeur;
        },
        socket, pair);
    if (erreur == asio::error::operation_aborted || erreur == asio::error::interrupted ||
        erreur == asio::error::connection_aborted)
      continue;
    if (erreur) {
      // Out of descriptors, typically: give the running connections a moment to end.
      pause.expires_after(pause_apres_echec_accept);
      co_await pause.async_wait(sans_exception);
      continue;
    }
    if (!est_boucle_locale(pair.address())) {
      asio::error_code ignore;
      socket->close(ignore);
      continue;
    }
    // A connection's steps follow one another (one coroutine) on its loop's executor; only its
    // deadline timer may run beside it, and SocketBorne locks what they share.
    const std::shared_ptr<Boucle>& boucle = *choisie;
    boucle->en_cours.fetch_add(1, std::memory_order_relaxed);
    asio::co_spawn(boucle->executeur, traiter_connexion(std::move(*socket), contexte, boucle), [](std::exception_ptr) {});
    // A connection kept here takes its first steps before the next accept, which most often finds
    // nothing; one handed over leaves this loop free to take the next one at once.
    if (boucle == e.boucles.front()) co_await asio::post(ici, asio::use_awaitable);
  }
  asio::error_code ignore;
  e.accepteur.close(ignore);
}

void Relais::lancer() {
  asio::co_spawn(ecoute_->accepteur.get_executor(), accepter(ecoute_, contexte_), [](std::exception_ptr) {});
}

void Relais::fermer() {
  // The loop closes its own listener once it sees the flag; the cancel only wakes it. Posted to
  // the loop's executor so that, on a one-thread loop, it never runs beside the loop itself.
  ecoute_->fermee = true;
  asio::post(ecoute_->accepteur.get_executor(), [e = ecoute_] {
    asio::error_code ignore;
    e->accepteur.cancel(ignore);
  });
}

asio::awaitable<void> traiter_connexion(tcp::socket socket, std::shared_ptr<ContexteRelais> contexte,
                                        std::shared_ptr<Boucle> boucle) {
  // Held by the connection: a relay closed meanwhile lets its connections finish.
  struct Compte {
    std::shared_ptr<Boucle> boucle;
    ~Compte() {
      if (boucle) boucle->en_cours.fetch_sub(1, std::memory_order_relaxed);
    }
  } compte{std::move(boucle)};
  auto connexion = SocketBorne::creer(std::move(socket));
  auto place = contexte->connexions->entrer(connexion);
  if (!place) {
    // Every place is taken by a call to a game: this one is closed at once, without a reply.
    connexion->fermer();
    co_return;
  }
  bool reste_en_attente = false;
  try {
    co_await servir_requete(*connexion, *contexte, *place, reste_en_attente);
    if (reste_en_attente) {
      place->en_attente(true);
      co_await vider(*connexion, contexte->limites.delai_vidange_total);
    }
  } catch (const std::exception&) {
    // Out of memory or a broken lock: this connection is dropped, the relay goes on.
  }
  connexion->fermer();
}

std::expected<std::shared_ptr<Relais>, std::string> demarrer_relais(asio::any_io_executor executeur,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port, const Catalogue& catalogue,
                                                                    LimitesRelais limites) {
  return demarrer_relais(std::vector<asio::any_io_executor>{std::move(executeur)}, app, std::move(etat), port, catalogue,
                         limites);
}

std::expected<std::shared_ptr<Relais>, std::string> demarrer_relais(std::vector<asio::any_io_executor> executeurs,
                                                                    const Application& app,
                                                                    std::shared_ptr<EtatRelais> etat,
                                                                    std::uint16_t port, const Catalogue& catalogue,
                                                                    LimitesRelais limites) {
  auto relais = Relais::ouvrir(std::move(executeurs), app, etat, port, catalogue, limites);
  if (!relais) {
    (void)etat->erreur.avec([&](std::optional<std::string>& e) { e = relais.error(); });
    return relais;
  }
  (*relais)->lancer();
  return relais;
}

}  // namespace vxg::relais
