// The relay's request reader, fed through a real loopback connection: the bytes a tool sends, then
// the end of its side.
#include <asio/co_spawn.hpp>
#include <asio/connect.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/write.hpp>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "relais/delai.hpp"
#include "relais/requete.hpp"

namespace {

using namespace vxg::relais;
using asio::ip::tcp;

// The context is declared first because the acceptor is built from it. Port 0 lets the system
// choose, and the same listener serves all inputs.
struct Banc {
  asio::io_context contexte;
  tcp::acceptor accepteur{contexte, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
};

void verifier(bool condition) {
  if (!condition) std::abort();
}

// Rules for an accepted request: the body never exceeds the length to read, that length never
// exceeds the maximum, and header names hold no ASCII capitals.
void controler(const Requete& r) {
  verifier(!r.methode.empty() && !r.cible.empty());
  verifier(r.corps.size() <= longueur_a_lire(r));
  verifier(longueur_a_lire(r) <= taille_max_corps);
  for (const auto& [nom, valeur] : r.entetes)
    for (char c : nom) verifier(!(c >= 'A' && c <= 'Z'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static Banc* banc = new Banc;
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);

  // The header parser alone, on the whole input as a header section.
  if (auto r = analyser_entetes(octets)) {
    verifier(!r->methode.empty() && !r->cible.empty());
    (void)longueur_annoncee(*r);
  }

  tcp::socket client(banc->contexte);
  // The listening queue completes the connection before accept is called, so one thread can play
  // both sides.
  client.connect(banc->accepteur.local_endpoint());
  auto connexion = SocketBorne::creer(banc->accepteur.accept());
  asio::write(client, asio::buffer(octets));
  // Ends the client's side, so a reader expecting more body than was sent meets the end of the
  // stream instead of waiting for it.
  client.shutdown(tcp::socket::shutdown_send);

  bool fini = false;
  asio::co_spawn(
      banc->contexte,
      [&]() -> asio::awaitable<void> {
        Lecture l = co_await lire_requete(*connexion);
        if (l.requete) controler(*l.requete);
        fini = true;
      },
      asio::detached);
  // The context stops when it runs out of work, as it can after an earlier input. Without the
  // restart, run_one would return at once and the loop would never end.
  banc->contexte.restart();
  while (!fini) banc->contexte.run_one();
  connexion->fermer();
  return 0;
}
