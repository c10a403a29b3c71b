#include "app/programme.hpp"

#include <asio/post.hpp>

#include "service/client_http.hpp"

namespace vxg {

Programme::Programme(std::unique_ptr<Plateforme> plateforme, Config config, Emetteur emettre)
    : plateforme_(std::move(plateforme)), app_{*plateforme_, std::move(config), std::move(emettre)} {}

Programme::~Programme() { pool_.join(); }

std::expected<std::unique_ptr<Programme>, std::string> Programme::creer(std::unique_ptr<Plateforme> plateforme,
                                                                         Config config, Emetteur emettre) {
  auto relais = std::make_shared<EtatRelais>();
  auto client = creer_client_http(config);
  if (!client) return std::unexpected(std::string("client http"));
  std::unique_ptr<Programme> programme(new Programme(std::move(plateforme), std::move(config), std::move(emettre)));
  programme->partage_.client = std::move(*client);
  programme->partage_.relais = std::move(relais);
  return programme;
}

Planificateur Programme::planificateur() {
  return [this](std::function<void()> tache) { asio::post(pool_, std::move(tache)); };
}

}  // namespace vxg
