// The client's download limit: the pacing itself on a made-up clock, then real transfers whose
// limit comes and goes while they run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "banc.hpp"
#include "http/client_http.hpp"
#include "http/limiteur_debit.hpp"

namespace vxg::test {
namespace {

using namespace std::chrono_literals;
using Horloge = LimiteurDebit::Horloge;

constexpr std::uint64_t kio = 1024;
constexpr std::uint64_t mio = 1024 * 1024;

TEST(LimiteurDebit, LesMorceauxDeTousLesTransfertsFontLaQueueSansCreditApresUnePause) {
  LimiteurDebit l({});
  const Horloge::time_point t0{};
  struct Cas {
    std::chrono::milliseconds a;  // when the chunk arrived, after t0
    std::size_t octets;
    std::optional<std::uint64_t> debit;
    std::chrono::milliseconds attendu;  // when its transfer may go on, after t0
  };
  const std::vector<Cas> cas = {
      {0ms, 512 * kio, mio, 500ms},          // half a second's worth
      {100ms, 512 * kio, mio, 1000ms},       // another transfer's chunk waits behind the first
      {200ms, 256 * kio, 2 * mio, 1125ms},   // a new rate applies from the end of the line
      {300ms, 64 * kio, std::nullopt, 300ms},  // no limit: at once, and the line is forgotten
      {400ms, 128 * kio, mio, 525ms},        // so the next one starts from now, not from 1125 ms
      {5000ms, 256 * kio, mio, 5250ms},      // after a pause: no credit, paced from now
  };
  for (const auto& c : cas) {
    const auto fin = l.reserver(t0 + c.a, c.octets, c.debit);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(fin - t0), c.attendu) << c.a.count() << " ms";
  }
}

// A body served at about 3 Mio/s in 64 Kio pieces, long enough for the limit to come and go.
void servir_lentement(ServeurTest& s, std::size_t taille) {
  s.repondre([taille](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(taille, "application/zip", [](std::size_t debut, std::size_t longueur, httplib::DataSink& sink) {
      const std::string piece(std::min<std::size_t>(longueur, 64 * kio), 'z');
      std::this_thread::sleep_for(20ms);
      (void)debut;
      return sink.write(piece.data(), piece.size());
    });
  });
}

struct Releve {
  Horloge::time_point quand;
  std::uint64_t total;
};

// Bytes per second received between two moments.
double debit_entre(const std::vector<Releve>& releves, Horloge::time_point debut, Horloge::time_point fin) {
  std::uint64_t avant = 0, apres = 0;
  for (const auto& r : releves) {
    if (r.quand <= debut) avant = r.total;
    if (r.quand <= fin) apres = r.total;
  }
  return static_cast<double>(apres - avant) / std::chrono::duration<double>(fin - debut).count();
}

TEST(LimiteurDebit, UnTelechargementRalentitQuandLaLimiteVientEtRepartQuandElleSeLeve) {
  ServeurTest s;
  servir_lentement(s, 12 * mio);
  constexpr std::uint64_t limite = 256 * kio;
  std::atomic<bool> limite_posee = false;
  auto c = creer_client_http(config_pour(s.origine()), delai_blocage_defaut,
                             [&]() -> std::optional<std::uint64_t> { return limite_posee ? std::optional(limite) : std::nullopt; });
  ASSERT_TRUE(c) << c.error();

  std::vector<Releve> releves;
  std::uint64_t total = 0;
  Horloge::time_point pose, levee;
  std::thread chef([&] {
    std::this_thread::sleep_for(500ms);
    pose = Horloge::now();
    limite_posee = true;
    std::this_thread::sleep_for(3s);
    levee = Horloge::now();
    limite_posee = false;
  });
  const auto debut = Horloge::now();
  auto r = (*c)->telecharger(s.origine() + "/gros.zip", [](const ReponseHttp&) { return true; },
                             [&](std::string_view m) {
                               total += m.size();
                               releves.push_back({Horloge::now(), total});
                               return true;
                             });
  chef.join();
  const auto fin = Horloge::now();
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(total, 12 * mio);

  // The limit is read at most once a second: from then on, within it (one 16 Kio chunk of slack).
  const auto prise = pose + intervalle_lecture_limite + tranche_attente_limite;
  const double bride = debit_entre(releves, prise, levee);
  EXPECT_LE(bride, limite + 16.0 * kio / std::chrono::duration<double>(levee - prise).count());
  EXPECT_GT(bride, limite / 2.0);
  // Before it and once it is lifted, at the server's pace, well above it (twice: the server's
  // 3 Mio/s shrinks on a loaded machine, but never to the limit's 256 Kio/s).
  EXPECT_GT(debit_entre(releves, debut, pose), 2.0 * limite);
  const auto reprise = levee + intervalle_lecture_limite + tranche_attente_limite;
  ASSERT_LT(reprise + 500ms, fin) << "the body ended too soon to see the full speed again";
  EXPECT_GT(debit_entre(releves, reprise, fin), 2.0 * limite);
}

TEST(LimiteurDebit, UneLimiteBasseNeDeclenchePasLaDetectionDeBlocageNiNeBloqueLesAutresAppels) {
  ServeurTest s;
  s.repondre([](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(req.path == "/petit" ? 10 : 48 * kio, 'a'), "application/zip");
  });
  // Each 16 Kio chunk waits longer than the one-second stall limit.
  auto c = creer_client_http(config_pour(s.origine()), std::chrono::seconds(1),
                             []() -> std::optional<std::uint64_t> { return 10 * kio; });
  ASSERT_TRUE(c) << c.error();
  std::atomic<bool> premier = false;
  std::thread autre([&] {
    while (!premier) std::this_thread::sleep_for(10ms);
    // The paced transfer sleeps holding no lock of the client: a call meanwhile does not wait
    // for its three seconds and more still to go.
    const auto avant = Horloge::now();
    auto petit = (*c)->obtenir(s.origine() + "/petit");
    EXPECT_TRUE(petit) << petit.error();
    EXPECT_LT(Horloge::now() - avant, 2500ms);
  });
  std::uint64_t total = 0;
  const auto debut = Horloge::now();
  auto r = (*c)->telecharger(s.origine() + "/lent.zip", [](const ReponseHttp&) { return true; },
                             [&](std::string_view m) {
                               total += m.size();
                               premier = true;
                               return true;
                             });
  autre.join();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(total, 48 * kio);
  EXPECT_GE(Horloge::now() - debut, 4s) << "48 Kio at 10 Kio/s";
}

}  // namespace
}  // namespace vxg::test
