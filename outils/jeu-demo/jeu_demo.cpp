#include "jeu_demo.hpp"

#include <httplib.h>

#ifndef _WIN32
#include <sys/socket.h>
#endif

#include <charconv>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/catalogue.hpp"

namespace vxg::jeu_demo {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The parse must consume the whole text, so "", "80a" and "-1" are refused, as is 70000 for its
// range. 0 is accepted here and later means the catalogue's port.
std::expected<std::uint16_t, std::string> lire_port(const std::string& texte) {
  unsigned valeur = 0;
  auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  if (erreur != std::errc() || fin != texte.data() + texte.size() || valeur > 65535)
    return std::unexpected("port invalide : " + texte);
  return static_cast<std::uint16_t>(valeur);
}

// The query's pairs in the order they were sent, decoded.
std::vector<std::pair<std::string, std::string>> paires(const std::string& cible) {
  std::vector<std::pair<std::string, std::string>> resultat;
  auto q = cible.find('?');
  if (q == std::string::npos) return resultat;
  std::stringstream flux(cible.substr(q + 1));
  for (std::string morceau; std::getline(flux, morceau, '&');) {
    if (morceau.empty()) continue;
    auto egal = morceau.find('=');
    // Without an equals sign the whole piece is the key and the value is empty: "a=1&&b" gives
    // ("a", "1") and ("b", "").
    std::string cle = morceau.substr(0, egal);
    std::string valeur = egal == std::string::npos ? "" : morceau.substr(egal + 1);
    // Decoding comes after splitting, so an encoded & or = inside a value does not cut it. The
    // true argument turns + into a space.
    resultat.emplace_back(httplib::detail::decode_url(cle, true), httplib::detail::decode_url(valeur, true));
  }
  return resultat;
}

ordered_json joueur(const std::string& pseudo, const std::string& couleur, int wins, double part, bool pret) {
  return {{"pseudo", pseudo}, {"avatar", ""}, {"couleur", couleur}, {"wins", wins}, {"part", part}, {"pret", pret}};
}

}  // namespace

void options_ecoute(std::intptr_t socket_ecoute) {
#ifdef _WIN32
  const BOOL oui = TRUE;
  ::setsockopt(static_cast<SOCKET>(socket_ecoute), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui),
               sizeof oui);
#else
  httplib::default_socket_options(static_cast<socket_t>(socket_ecoute));
#endif
}

void elargir_file_attente(std::intptr_t socket_ecoute) {
  if (socket_ecoute == -1) return;
#ifdef _WIN32
  ::listen(static_cast<SOCKET>(socket_ecoute), file_attente_jeu);
#else
  ::listen(static_cast<int>(socket_ecoute), file_attente_jeu);
#endif
}

std::expected<Reglages, std::string> lire_jeu_json(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier);
  if (!flux) return std::unexpected("introuvable : " + fichier.string());
  // With exceptions turned off, malformed JSON yields a discarded value, which the next line turns
  // into an error text.
  json doc = json::parse(flux, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::unexpected("illisible : " + fichier.string());
  Reglages r;
  auto court = doc.find("court");
  if (court == doc.end() || !court->is_string()) return std::unexpected("« court » manquant dans " + fichier.string());
  r.court = court->get<std::string>();
  if (auto p = doc.find("port"); p != doc.end()) {
    // The unsigned test refuses negatives, fractions and strings. The range is checked on 64 bits
    // before narrowing, as 65536 would otherwise wrap to 0 and pass for "use the catalogue's
    // port".
    if (!p->is_number_unsigned() || p->get<std::uint64_t>() > 65535)
      return std::unexpected("« port » invalide dans " + fichier.string());
    r.port = static_cast<std::uint16_t>(p->get<std::uint64_t>());
  }
  // Unlike a bad port, a name of the wrong type is not an error: it stays empty and completer
  // fills it.
  if (auto n = doc.find("nom"); n != doc.end() && n->is_string()) r.nom = n->get<std::string>();
  return r;
}

// Works on its own copy, so an error leaves the caller's settings untouched. The missing value is
// tested before the flag's name, so a lone unknown flag is reported as lacking its value.
std::expected<Reglages, std::string> appliquer_options(Reglages r, const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (i + 1 >= arguments.size()) return std::unexpected("valeur manquante après " + a);
    const std::string& v = arguments[++i];
    if (a == "--court") {
      r.court = v;
    } else if (a == "--port") {
      auto p = lire_port(v);
      if (!p) return std::unexpected(p.error());
      r.port = *p;
    } else if (a == "--etat") {
      if (std::find(etats_kestrad.begin(), etats_kestrad.end(), v) == etats_kestrad.end())
        return std::unexpected("état inconnu : " + v + " (menu, solo, lobby, partie, fin)");
      r.etat = v;
    } else if (a == "--periode") {
      // lire_port is reused for its range, giving 1 to 65535 seconds. Zero is refused because
      // etat_du_moment divides by the period.
      auto p = lire_port(v);
      if (!p || *p == 0) return std::unexpected("période invalide : " + v);
      r.periode = std::chrono::seconds(*p);
    } else {
      return std::unexpected("option inconnue : " + a);
    }
  }
  return r;
}

// Runs after the flags, so that a court given by --court decides which catalogue record fills the
// gaps.
std::expected<Reglages, std::string> completer(Reglages r) {
  const Jeu* jeu = jeu_par_court(catalogue(), r.court);
  if (jeu == nullptr) return std::unexpected("jeu inconnu du catalogue : " + r.court);
  if (r.port == 0) r.port = jeu->port;
  if (r.nom.empty()) r.nom = jeu->nom;
  return r;
}

// The ordered JSON type keeps the keys in the order written here. "menu" and "solo" share one
// short shape with a null versus; the other states get the full match record.
std::string etat_kestrad(const std::string& nom_etat, const std::string& pseudo) {
  const std::string moi = pseudo.empty() ? "streamer" : pseudo;
  ordered_json e;
  if (nom_etat == "menu" || nom_etat == "solo") {
    e = {{"scene", nom_etat == "menu" ? "menu" : "jeu"}, {"mode", "solo"}, {"versus", nullptr}, {"map", "Plaine"}};
    return e.dump();
  }
  // In the lobby the scores are zero and adv stays null. Later the shares are 55.5 for the
  // streamer and 44.5 for the rival, adding up to 100, and frenesie is true only in "partie".
  ordered_json versus = {{"etat", nom_etat},
                         {"role", "hote"},
                         {"code", "ABC123"},
                         {"moi", joueur(moi, "bleu", nom_etat == "lobby" ? 0 : 2, nom_etat == "lobby" ? 0 : 55.5, true)},
                         {"adv", nullptr},
                         {"map", "Plaine"},
                         {"frenesie", nom_etat == "partie"},
                         {"rage", nom_etat == "partie" ? 0.4 : 0.0}};
  if (nom_etat != "lobby") versus["adv"] = joueur("rival", "rouge", 1, 44.5, true);
  e = {{"scene", "jeu"}, {"mode", "versus"}, {"versus", versus}, {"map", "Plaine"}};
  return e.dump();
}

std::string etat_du_moment(const Reglages& r, std::chrono::steady_clock::duration depuis_debut) {
  if (r.etat) return *r.etat;
  // Dividing two durations gives a whole number of periods. With 8 seconds, 20 seconds in gives
  // step 2, "lobby"; at 40 seconds step 5 wraps round to "menu".
  auto pas = static_cast<std::size_t>(depuis_debut / r.periode);
  return etats_kestrad[pas % etats_kestrad.size()];
}

std::expected<void, std::string> servir(const Reglages& r, const std::function<void(const std::string&)>& journal) {
  const Jeu* jeu = jeu_par_court(catalogue(), r.court);
  if (jeu == nullptr) return std::unexpected("jeu inconnu du catalogue : " + r.court);
  const auto debut = std::chrono::steady_clock::now();
  // The library handles requests on several threads, so the handle is read and written under this
  // lock, and journal must itself cope with concurrent calls.
  std::mutex verrou_pseudo;
  std::string pseudo;

  httplib::Server serveur;
  // Every path lands here: the catalogue decides, not a route table.
  auto gerer = [&](const httplib::Request& req, httplib::Response& res) {
    std::string route = req.path.empty() ? "" : req.path.substr(1);
    // Parsed from the raw target, because the library's own parameter map would lose the order in
    // which the pairs were sent.
    auto parametres = paires(req.target);
    ordered_json ligne = {{"methode", req.method}, {"route", route}, {"parametres", ordered_json::array()}};
    // Each pair is logged as a two-element array, which keeps repeated keys that an object would
    // merge.
    for (const auto& [k, v] : parametres) ligne["parametres"].push_back({k, v});
    if (!req.body.empty()) ligne["corps"] = req.body;
    // Clients may send bytes that are not valid UTF-8; the replace handler substitutes them where
    // dump would otherwise throw.
    journal(ligne.dump(-1, ' ', false, ordered_json::error_handler_t::replace));

    if (r.court == "kestrad" && route == "moi") {
      // With several username parameters the last one wins. With none the former handle stays, and
      // an empty one brings back "streamer".
      for (const auto& [k, v] : parametres) {
        if (k == "username") {
          std::lock_guard garde(verrou_pseudo);
          pseudo = v;
        }
      }
      res.set_content("ok", "text/plain; charset=utf-8");
      return;
    }
    if (r.court == "kestrad" && route == "etat") {
      std::string p;
      {
        // Only the copy is made under the lock; the JSON is built after its release.
        std::lock_guard garde(verrou_pseudo);
        p = pseudo;
      }
      res.set_content(etat_kestrad(etat_du_moment(r, std::chrono::steady_clock::now() - debut), p),
                      "application/json");
      return;
    }
    if (std::find(jeu->routes.begin(), jeu->routes.end(), route) == jeu->routes.end()) {
      res.status = 404;
      res.set_content("route inconnue : " + route, "text/plain; charset=utf-8");
      return;
    }
    res.set_content(r.nom + " : " + route + " reçu", "text/plain; charset=utf-8");
  };
  serveur.Get(".*", gerer);
  serveur.Post(".*", gerer);
  // Filled by the socket-options callback during bind_to_port, since that is where the descriptor
  // is handed over.
  socket_t ecoute = -1;
  serveur.set_socket_options([&ecoute](socket_t s) {
    options_ecoute(s);
    ecoute = s;
  });
  if (!serveur.bind_to_port("127.0.0.1", r.port))
    return std::unexpected("impossible d'écouter sur 127.0.0.1:" + std::to_string(r.port));
  // Must come after the bind, which creates the socket, and before listen_after_bind, which blocks
  // while serving.
  elargir_file_attente(ecoute);
  journal(ordered_json{{"jeu", r.nom}, {"court", r.court}, {"port", r.port}}.dump());
  if (!serveur.listen_after_bind()) return std::unexpected("le serveur s'est arrêté");
  return {};
}

}  // namespace vxg::jeu_demo
