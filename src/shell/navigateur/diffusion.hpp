#pragma once
// The events of the program ("progres", "relais", and the updater's progress) carried to every
// page connected to the served page's event stream; and, from those streams, the program's life:
// it runs while a page is there.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vxg::shell {

// One block of the event stream, as the page's bridge reads it: "data: <json>\n\n".
std::string bloc_evenement(std::string_view nom, std::string_view donnees_json);
std::string bloc_progres(std::int64_t id, std::uint64_t recu, std::optional<std::uint64_t> total);
// Written when nothing happened for a while: how a page that left is noticed.
inline constexpr std::string_view bloc_veille = ":\n\n";

// When the program ends: `apres_depart` once the last page has been gone that long, or
// `sans_page` after the start when no page ever came.
struct RegleVie {
  std::chrono::milliseconds apres_depart{5000};
  std::chrono::milliseconds sans_page{5 * 60 * 1000};
};

struct EtatVie {
  std::size_t pages = 0;                 // streams open now
  bool deja_venue = false;               // a page has connected once
  std::chrono::steady_clock::time_point debut;
  std::chrono::steady_clock::time_point dernier_depart;
};

bool doit_finir(const EtatVie& e, std::chrono::steady_clock::time_point maintenant, const RegleVie& regle);

class Diffusion {
public:
  // A page's stream: what it has not yet been sent.
  class Abonne {
  public:
    // The next blocks to write, waiting at most `attente`; empty when nothing came (the caller
    // then writes bloc_veille) or when the diffusion closed.
    std::string attendre(std::chrono::milliseconds attente);
    bool fermee() const;

  private:
    friend class Diffusion;
    explicit Abonne(Diffusion& d) : diffusion_(d) {}
    Diffusion& diffusion_;
    std::deque<std::string> blocs_;
  };

  explicit Diffusion(RegleVie regle = {});

  // Sent to every page connected now. Any thread.
  void envoyer(std::string bloc);

  std::shared_ptr<Abonne> abonner();
  void desabonner(const std::shared_ptr<Abonne>& a);

  // Ends every stream (the program is ending).
  void fermer();

  // Returns when the program should end (see RegleVie), or when `fermer` was called.
  void attendre_fin();

  EtatVie vie() const;

private:
  // A page whose tab is slow to read must not hold the program's memory: past this many blocks
  // the oldest go (a page reloads what it missed from the commands).
  static constexpr std::size_t blocs_max = 4096;
  RegleVie regle_;
  mutable std::mutex mutex_;
  std::condition_variable signal_;
  std::list<std::shared_ptr<Abonne>> abonnes_;
  EtatVie vie_;
  bool fermee_ = false;
};

}  // namespace vxg::shell
