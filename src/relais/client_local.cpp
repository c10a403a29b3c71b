/*
 * Sends one HTTP/1.1 request to a loopback port and reads the answer, by length, by chunks or up
 * to the end of the connection. appeler_suivi owns the socket, its deadline and a Progression;
 * derouler fills that Progression step by step and simply returns when a step fails, so what was
 * learnt before the failure survives. Lecteur holds the one receive buffer shared by the header
 * and body parsing. The blocking forms run the same coroutine on an event loop of their own.
 */
#include "relais/client_local.hpp"

#include <asio/co_spawn.hpp>
#include <asio/connect.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/write.hpp>

#include <array>
#include <charconv>
#include <exception>

#include "relais/delai.hpp"
#include "relais/prises.hpp"
#include "relais/texte.hpp"
#include "texte/casse.hpp"
#include "texte/nombres.hpp"
#include "texte/utf8.hpp"

namespace vxg::relais {
namespace {

using asio::ip::tcp;

constexpr std::size_t taille_lecture_reponse = 16384;

// What the call learnt so far; read by the caller when the time runs out.
struct Progression {
  std::optional<int> status;
  std::string corps;
  bool corps_complet = false;
  bool envoye = false;  // the request was written whole
};

class Lecteur {
public:
  explicit Lecteur(tcp::socket& socket) : socket_(socket) {}

  Lecteur(const Lecteur&) = delete;

  // Appends one read to the buffer; false at the end of the stream or on an error.
  asio::awaitable<bool> remplir() {
    auto [erreur, lus] = co_await socket_.async_read_some(asio::buffer(morceau_), sans_exception);
    // Appended before the error is looked at, so the buffer holds whatever the read delivered.
    tampon_.append(morceau_.data(), lus);
    if (erreur == asio::error::eof) fin_ = true;
    co_return !erreur;
  }

  // Views into this string die with the next remplir() or erase(); positions survive a remplir(),
  // which only appends.
  std::string& tampon() { return tampon_; }
  bool fin() const { return fin_; }

private:
  tcp::socket& socket_;
  std::array<char, taille_lecture_reponse> morceau_;
  std::string tampon_;
  bool fin_ = false;
};

struct Entete {
  int status = 0;
  std::optional<std::uint64_t> longueur;
  bool morceaux = false;  // chunked
};

std::optional<Entete> analyser_entete_reponse(std::string_view section) {
  std::size_t fin_ligne = section.find("\r\n");
  std::string_view ligne = section.substr(0, fin_ligne);
  // "HTTP/1.1 200 OK": the three digits after the first space.
  if (ligne.substr(0, 5) != "HTTP/") return std::nullopt;
  std::size_t espace = ligne.find(' ');
  // In "HTTP/1.1 200" the space is at 8, so at least 12 characters are needed; a reason phrase is
  // not.
  if (espace == std::string_view::npos || ligne.size() < espace + 4) return std::nullopt;
  Entete e;
  std::string_view code = ligne.substr(espace + 1, 3);
  auto [p, err] = std::from_chars(code.data(), code.data() + 3, e.status);
  // "2x0" stops the parse early and "-12" parses but is below 100: both are refused.
  if (err != std::errc() || p != code.data() + 3 || e.status < 100) return std::nullopt;
  std::string_view reste = fin_ligne == std::string_view::npos ? std::string_view() : section.substr(fin_ligne + 2);
  while (!reste.empty()) {
    std::size_t fin = reste.find("\r\n");
    std::string_view l = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 2);
    std::size_t dp = l.find(':');
    if (dp == std::string_view::npos) continue;
    std::string nom = texte::minuscules_ascii(rogner(l.substr(0, dp)));
    std::string_view valeur = rogner(l.substr(dp + 1));
    // A length already found is kept over later ones, whereas a later Transfer-Encoding replaces
    // the earlier verdict.
    if (nom == "content-length" && !e.longueur) {
      e.longueur = texte::longueur_decimale(valeur);
    } else if (nom == "transfer-encoding") {
      e.morceaux = texte::minuscules_ascii(valeur).find("chunked") != std::string::npos;
    }
  }
  return e;
}

// Reads a chunked body from `debut` in the buffer; false when it is malformed or cut.
asio::awaitable<bool> lire_morceaux(Lecteur& lecteur, std::size_t debut, std::string& corps) {
  std::size_t pos = debut;
  while (true) {
    std::size_t fin_ligne;
    while ((fin_ligne = lecteur.tampon().find("\r\n", pos)) == std::string::npos) {
      // A size line still unfinished after 1024 bytes is given up, which bounds the buffer when no
      // line end comes.
      if (lecteur.tampon().size() - pos > 1024) co_return false;
      if (!co_await lecteur.remplir()) co_return false;
    }
    // This view points into the buffer, so it must not be used after the reads and the erase
    // further down.
    std::string_view ligne = std::string_view(lecteur.tampon()).substr(pos, fin_ligne - pos);
    ligne = ligne.substr(0, ligne.find(';'));
    ligne = rogner(ligne);
    std::uint64_t taille = 0;
    // Sizes are hexadecimal: "1A;x=y" loses its extension above and gives 26. The whole text must
    // be digits.
    auto [p, err] = std::from_chars(ligne.data(), ligne.data() + ligne.size(), taille, 16);
    if (ligne.empty() || err != std::errc() || p != ligne.data() + ligne.size()) co_return false;
    pos = fin_ligne + 2;
    if (taille == 0) co_return true;  // trailers are not needed
    if (corps.size() + taille > taille_max_reponse_locale) taille = taille_max_reponse_locale - corps.size();
    // The 2 is the line end after the data. For "5\r\nhello\r\n", `pos` is 3 and the wait is for 3
    // + 5 + 2 = 10 bytes.
    while (lecteur.tampon().size() < pos + taille + 2)
      if (!co_await lecteur.remplir()) co_return false;
    corps.append(lecteur.tampon(), pos, taille);
    // A body that reaches the cap counts as whole, and the rest is left unread.
    if (corps.size() >= taille_max_reponse_locale) co_return true;
    pos += taille + 2;
    // The consumed prefix is dropped so that a long body does not grow the buffer twice.
    lecteur.tampon().erase(0, pos);
    pos = 0;
  }
}

// How far `p` was filled tells the outcome: nothing set, the request was not written whole;
// `envoye` alone, no usable answer came; `status` without `corps_complet`, the body was broken.
asio::awaitable<void> derouler(tcp::socket& socket, const AppelLocal& appel, Progression& p) {
  if (co_await connecter(socket, appel.port)) co_return;
  // Kept in a local because async_write does not copy the bytes: they must live until the write
  // ends.
  std::string texte = texte_appel(appel);
  auto [erreur_ecriture, ecrits] = co_await asio::async_write(socket, asio::buffer(texte), sans_exception);
  (void)ecrits;
  if (erreur_ecriture) co_return;
  p.envoye = true;

  Lecteur lecteur(socket);
  Entete entete;
  std::size_t debut_corps = 0;
  while (true) {
    std::size_t fin = lecteur.tampon().find("\r\n\r\n");
    if (fin == std::string::npos) {
      if (lecteur.tampon().size() > taille_max_entetes_reponse) co_return;
      if (!co_await lecteur.remplir()) co_return;
      continue;
    }
    auto e = analyser_entete_reponse(std::string_view(lecteur.tampon()).substr(0, fin));
    if (!e) co_return;
    if (e->status < 200) {  // an interim answer (100 Continue): the real one follows
      // The buffer may already hold the start of the real answer, so only the interim header and
      // its blank line are dropped before searching again.
      lecteur.tampon().erase(0, fin + 4);
      continue;
    }
    entete = *e;
    debut_corps = fin + 4;
    break;
  }
  // Set before the body is read, so that a deadline passing during the body still reports the
  // status.
  p.status = entete.status;

  std::string corps;
  bool complet = false;
  // These answers have no body; waiting for one would last until the connection closes or the
  // deadline passes.
  if (entete.status == 204 || entete.status == 304) {
    complet = true;
  } else if (entete.morceaux) {
    // Chunked framing wins over a Content-Length sent along with it.
    complet = co_await lire_morceaux(lecteur, debut_corps, corps);
  } else {
    // A declared 20 MiB is read up to 16 MiB and kept as complete; without a length, reading goes
    // on to the end of the stream or the same cap.
    const std::uint64_t attendu = std::min<std::uint64_t>(entete.longueur.value_or(taille_max_reponse_locale),
                                                          taille_max_reponse_locale);
    while (lecteur.tampon().size() - debut_corps < attendu) {
      if (!co_await lecteur.remplir()) break;
    }
    const std::size_t recus = lecteur.tampon().size() - debut_corps;
    // Without a length the body ends with the connection; with one, a shorter body is broken.
    complet = entete.longueur ? recus >= attendu : (lecteur.fin() || recus >= attendu);
    // Bytes past the declared length are dropped: 7 received for a length of 5 keep 5.
    corps = lecteur.tampon().substr(debut_corps, std::min<std::uint64_t>(recus, attendu));
  }
  if (complet) {
    // The cap may also have split a character, so the repair comes after the cut.
    p.corps = texte::reparer_utf8(corps);
    p.corps_complet = true;
  }
}

}  // namespace

std::string texte_appel(const AppelLocal& appel) {
  std::string t;
  t.reserve(96 + appel.cible.size() + (appel.corps ? appel.corps->size() : 0));
  t += appel.methode;
  t += ' ';
  t += appel.cible;
  t += " HTTP/1.1\r\nHost: 127.0.0.1";
  if (appel.port != 80) {
    t += ':';
    t += std::to_string(appel.port);
  }
  // One call per connection: the game closes after its answer.
  t += "\r\nConnection: close\r\n";
  for (const auto& [nom, valeur] : appel.entetes) {
    t += nom;
    t += ": ";
    t += valeur;
    t += "\r\n";
  }
  // An empty body still sends "Content-Length: 0"; an absent one sends no length at all.
  if (appel.corps) {
    t += "Content-Length: ";
    t += std::to_string(appel.corps->size());
    t += "\r\n";
  }
  t += "\r\n";
  if (appel.corps) t += *appel.corps;
  return t;
}

asio::awaitable<IssueLocale> ClientLocal::appeler_suivi(const AppelLocal& appel) const {
  Progression p;
  // One deadline for the whole call: connecting, sending and every read.
  auto connexion = SocketBorne::creer(co_await asio::this_coro::executor);
  connexion->delai(delai_);
  std::exception_ptr echec;
  try {
    co_await derouler(connexion->socket(), appel, p);
  } catch (...) {
    // Held until the close has been posted; letting it escape here would skip that close.
    echec = std::current_exception();
  }
  // Closed once the caller has used the answer: closing hands the game its last packet, which
  // the caller's reply need not wait for.
  asio::post(connexion->socket().get_executor(), [connexion] { connexion->fermer(); });
  if (echec) std::rethrow_exception(echec);
  IssueLocale issue;
  issue.envoye = p.envoye;
  if (p.status) issue.reponse = ReponseLocale{*p.status, p.corps_complet ? std::move(p.corps) : std::string()};
  co_return issue;
}

asio::awaitable<std::optional<ReponseLocale>> ClientLocal::appeler(const AppelLocal& appel) const {
  IssueLocale issue = co_await appeler_suivi(appel);
  co_return std::move(issue.reponse);
}

// An exception in the coroutine is swallowed by the completion handler, and the caller then sees
// the default result: no answer, not sent.
IssueLocale ClientLocal::appeler_suivi_bloquant(const AppelLocal& appel) const {
  asio::io_context contexte;
  IssueLocale resultat;
  asio::co_spawn(
      contexte, [&]() -> asio::awaitable<void> { resultat = co_await appeler_suivi(appel); },
      [](std::exception_ptr) {});
  // Returns once no work is left, including the posted close. That close cancels the timer,
  // without which a quick call would block here until its deadline. The lambda's references stay
  // valid because the locals outlive run().
  contexte.run();
  return resultat;
}

std::optional<ReponseLocale> ClientLocal::appeler_bloquant(const AppelLocal& appel) const {
  return appeler_suivi_bloquant(appel).reponse;
}

}  // namespace vxg::relais
