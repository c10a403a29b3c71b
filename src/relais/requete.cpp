/*
 * Turns the bytes of one connection into a request. lire_requete gathers reads up to the blank
 * line, has the header section parsed, then completes the body up to the capped announced length.
 * The target stays whole in the request; decouper_cible splits it into views that live only as
 * long as the caller's string.
 */
#include "relais/requete.hpp"

#include <algorithm>
#include <array>

#include "relais/delai.hpp"
#include "relais/texte.hpp"
#include "texte/casse.hpp"
#include "texte/nombres.hpp"
#include "texte/utf8.hpp"

namespace vxg::relais {
namespace {

constexpr std::string_view fin_entetes = "\r\n\r\n";

}  // namespace

std::string_view Requete::entete(std::string_view nom) const {
  for (const auto& [n, v] : entetes)
    if (n == nom) return v;
  return {};
}

std::optional<Requete> analyser_entetes(std::string_view section) {
  std::string texte = texte::reparer_utf8(section);
  std::string_view reste = texte;
  auto ligne_suivante = [&reste]() {
    std::size_t fin = reste.find("\r\n");
    std::string_view ligne = reste.substr(0, fin);
    // The last line has no CRLF: it is taken whole and the rest becomes empty, which ends the
    // header loop.
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 2);
    return ligne;
  };
  auto premiere = mots(ligne_suivante());
  if (premiere.size() < 2) return std::nullopt;
  Requete r;
  r.methode = std::string(premiere[0]);
  r.cible = std::string(premiere[1]);
  while (!reste.empty()) {
    std::string_view ligne = ligne_suivante();
    std::size_t deux_points = ligne.find(':');
    if (deux_points == std::string_view::npos) continue;
    r.entetes.emplace_back(texte::minuscules_ascii(rogner(ligne.substr(0, deux_points))),
                           std::string(rogner(ligne.substr(deux_points + 1))));
  }
  return r;
}

CibleDecoupee decouper_cible(std::string_view cible) {
  std::size_t separation = cible.find('?');
  // "/a/b&combo=1" gives "/a/b" and "combo=1"; in "/a?x=1&y=2" the "?" wins and the "&" stays in
  // the query.
  if (separation == std::string_view::npos) separation = cible.find('&');
  if (separation == std::string_view::npos) return {cible, {}};
  return {cible.substr(0, separation), cible.substr(separation + 1)};
}

std::size_t longueur_a_lire(const Requete& requete) {
  return static_cast<std::size_t>(std::min<std::uint64_t>(longueur_annoncee(requete), taille_max_corps));
}

std::uint64_t longueur_annoncee(const Requete& requete) {
  for (const auto& [nom, valeur] : requete.entetes) {
    if (nom != "content-length") continue;
    std::string_view v = valeur;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    // The first content-length decides, even when unreadable; "+12" counts as 12.
    return texte::longueur_decimale(v).value_or(0);
  }
  return 0;
}

asio::awaitable<Lecture> lire_requete(SocketBorne& connexion, std::chrono::steady_clock::time_point fin_totale) {
  std::array<char, taille_lecture> morceau;
  std::string tampon;
  tampon.reserve(capacite_initiale_requete);
  std::size_t fin = std::string::npos;
  while (true) {
    auto [erreur, lus] = co_await lire_avant(connexion, asio::buffer(morceau), delai_lecture, fin_totale);
    // An end of stream leaves nothing to drain; a time-out or another error may.
    if (erreur) co_return Lecture{std::nullopt, erreur != asio::error::eof};
    tampon.append(morceau.data(), lus);
    // Searches the whole buffer, as the blank line can be split between two reads.
    fin = tampon.find(fin_entetes);
    if (fin != std::string::npos) break;
    // Tested after each read, so the buffer holds at most 65536 + 4096 bytes.
    if (tampon.size() > taille_max_entetes) co_return Lecture{std::nullopt, true};
  }
  auto requete = analyser_entetes(std::string_view(tampon).substr(0, fin));
  if (!requete) co_return Lecture{std::nullopt, tampon.size() > fin + fin_entetes.size()};
  const std::size_t longueur = longueur_a_lire(*requete);
  // Body bytes that arrived with the headers: with 4 of 10 here, the loop waits for 6 more.
  std::string corps = tampon.substr(fin + fin_entetes.size());
  while (corps.size() < longueur) {
    auto [erreur, lus] = co_await lire_avant(connexion, asio::buffer(morceau), delai_lecture, fin_totale);
    // A body cut short by the tool's close is still accepted, shorter than announced.
    if (erreur == asio::error::eof) break;
    if (erreur) co_return Lecture{std::nullopt, true};
    corps.append(morceau.data(), lus);
  }
  // The tool may still be sending what the relay does not read: a body beyond the cap, bytes
  // beyond the announced length, or a body announced in another way (chunked).
  const bool reste = corps.size() > longueur || longueur_annoncee(*requete) > longueur ||
                     !requete->entete("transfer-encoding").empty();
  // Cut only after the test above, which needs the surplus to be visible.
  if (corps.size() > longueur) corps.resize(longueur);
  requete->corps = std::move(corps);
  co_return Lecture{std::move(requete), reste};
}

}  // namespace vxg::relais
