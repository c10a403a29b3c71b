/*
 * Runs an HTTPS server on the loopback address that plays back answers set by the tests, including
 * broken or slow ones. A test registers an answer per target, lets the client fetch it, then reads
 * the counters. Handlers run on the server's threads, so the answers, counters and received bodies
 * are shared under mutex_. A GET copies its answer under the lock, works out the range, then
 * streams the body through a callback without holding it.
 */
#include "serveur_tls.hpp"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "config_deploiement.hpp"
#include "outils_essai.hpp"

namespace vxg::essai {

std::string certificat_ca_local() {
  return lire(std::string(deploiement::dossier_deploiement_local) + "/ca.pem");
}

Config config_essai(const std::string& origine, const std::string& cle_publique) {
  Config c;
  c.origine_service = origine;
  c.prefixe_connexion = origine + "/connexion/";
  c.cle_publique = cle_publique;
  c.certificat_ca = certificat_ca_local();
  return c;
}

// The order matters: handlers are registered first, then the port is bound so that origine() can
// name it, and only then does the thread start listening.
ServeurTls::ServeurTls() {
  const std::string dossier(deploiement::dossier_deploiement_local);
  serveur_ = std::make_unique<httplib::SSLServer>((dossier + "/serveur.pem").c_str(), (dossier + "/serveur.key").c_str());
  if (!serveur_->is_valid()) throw std::runtime_error("certificat du serveur d'essai illisible");
  serveur_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Reponse r;
    {
      std::lock_guard garde(mutex_);
      // Counted before the lookup, so requests answered with 404 are included.
      auto& c = compteurs_[req.target];
      ++c.total;
      c.plage = {req.get_header_value("Range"), req.get_header_value("If-Range")};
      auto it = reponses_.find(req.target);
      if (it == reponses_.end()) {
        res.status = 404;
        return;
      }
      // A copy, so a later servir does not disturb an answer already under way.
      r = it->second;
    }
    res.status = r.status;
    for (const auto& [nom, valeur] : r.entetes) res.set_header(nom, valeur);
    if (!r.redirection.empty()) {
      res.set_redirect(r.redirection);
      return;
    }
    if (!r.etag.empty()) res.set_header("ETag", r.etag);
    // httplib would cut the body by the Range it parsed: what is sent is decided here.
    const_cast<httplib::Request&>(req).ranges.clear();
    const std::string range = req.get_header_value("Range");
    const std::string si_plage = req.get_header_value("If-Range");
    // Only the open form "bytes=N-" is honoured. When If-Range names another ETag, the whole body
    // goes out with the configured status.
    if (r.plages && range.starts_with("bytes=") && range.ends_with("-") && (si_plage.empty() || si_plage == r.etag)) {
      // For "bytes=100-", substr leaves "100-" and stoull stops at the dash, giving 100.
      // plage_depuis replaces that start with one chosen by the test.
      const std::size_t debut = r.plage_depuis.value_or(std::stoull(range.substr(6)));
      // Also catches an empty body, for which size() - 1 below would wrap around.
      if (debut >= r.corps.size()) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(r.corps.size()));
        return;
      }
      res.status = 206;
      // The last position is inclusive: 1000 bytes from 400 give "bytes 400-999/1000".
      res.set_header("Content-Range", "bytes " + std::to_string(debut) + "-" + std::to_string(r.corps.size() - 1) + "/" +
                                          std::to_string(r.corps.size()));
      // From here on the body is only the part sent, so coupe_apres and muet_apres count from its
      // start, not from that of the full file.
      r.corps = r.corps.substr(debut);
    }
    // httplib calls the providers after this handler has returned, so the body needs shared
    // ownership.
    auto corps = std::make_shared<std::string>(r.corps);
    {
      std::lock_guard garde(mutex_);
      auto& c = compteurs_[req.target];
      c.max = std::max(c.max, ++c.en_cours);
    }
    // httplib calls this when it is finished with the response, whether it succeeded or not, which
    // balances the increment above.
    auto sortir = [this, cible = req.target](bool) {
      std::lock_guard garde(mutex_);
      --compteurs_[cible].en_cours;
    };
    auto limite = std::min(r.coupe_apres.value_or(corps->size()), corps->size());
    auto ecrire = [this, corps, r, limite, cible = req.target](std::size_t position, httplib::DataSink& sortie) {
      if (position >= limite) return false;  // the connection drops here
      // Stays silent with the connection open, then drops it. Polling arret_ every 20 ms keeps the
      // destructor from waiting out the full muet_ms.
      if (r.muet_apres && position >= *r.muet_apres) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.muet_ms);
        while (!arret_ && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
      }
      if (r.pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.pause_ms));
      std::size_t n = std::min(r.morceau, limite - position);
      // Shortens the piece to stop exactly at the silent point: with morceau 1000 and muet_apres
      // 1500, it writes 1000, then 500.
      if (r.muet_apres && position < *r.muet_apres) n = std::min(n, *r.muet_apres - position);
      if (sortie.write(corps->data() + position, n)) {
        std::lock_guard garde(mutex_);
        compteurs_[cible].octets += n;
      }
      return true;
    };
    // set_content_provider announces the size it is given, so an answer with no length or a chosen
    // one has to use the chunked provider.
    if (r.sans_longueur || r.longueur_annoncee) {
      res.set_chunked_content_provider(
          "application/octet-stream",
          [ecrire, corps](std::size_t position, httplib::DataSink& sortie) {
            // The end is tested before calling ecrire, which would return false at that position
            // and drop the connection instead of finishing the body.
            if (position >= corps->size()) {
              sortie.done();
              return true;
            }
            return ecrire(position, sortie);
          },
          sortir);
      if (r.longueur_annoncee) res.set_header("Content-Length", *r.longueur_annoncee);
    } else {
      // The full size is announced even when coupe_apres is smaller, so the client sees a body
      // that ends early.
      res.set_content_provider(
          corps->size(), "application/octet-stream",
          [ecrire](std::size_t position, std::size_t, httplib::DataSink& sortie) { return ecrire(position, sortie); },
          sortir);
    }
  });
  serveur_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard garde(mutex_);
    ++compteurs_[req.target].total;
    // Kept even when no answer is registered and the client gets a 404.
    corps_recus_[req.target].push_back(req.body);
    auto it = reponses_post_.find(req.target);
    if (it == reponses_post_.end()) {
      res.status = 404;
      return;
    }
    res.status = it->second.first;
    res.set_content(it->second.second, "application/json");
  });
  int port = serveur_->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("port du serveur d'essai");
  port_ = static_cast<std::uint16_t>(port);
  // The wait below ensures that the server is running before a test connects or the destructor
  // stops it.
  fil_ = std::thread([this] { serveur_->listen_after_bind(); });
  while (!serveur_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServeurTls::~ServeurTls() {
  // Set before stop() so that silent responses end promptly. The join comes last because the
  // thread uses serveur_.
  arret_ = true;
  serveur_->stop();
  fil_.join();
}

std::string ServeurTls::origine() const { return "https://127.0.0.1:" + std::to_string(port_); }

void ServeurTls::servir(const std::string& cible, Reponse reponse) {
  std::lock_guard garde(mutex_);
  reponses_[cible] = std::move(reponse);
}

void ServeurTls::servir_post(const std::string& cible, int status, const std::string& json) {
  std::lock_guard garde(mutex_);
  reponses_post_[cible] = {status, json};
}

std::size_t ServeurTls::octets_envoyes(const std::string& cible) const {
  std::lock_guard garde(mutex_);
  // find rather than [], which would insert an entry and cannot be used in a const method.
  auto it = compteurs_.find(cible);
  return it == compteurs_.end() ? 0 : it->second.octets;
}

EntetesPlage ServeurTls::derniere_plage(const std::string& cible) const {
  std::lock_guard garde(mutex_);
  auto it = compteurs_.find(cible);
  return it == compteurs_.end() ? EntetesPlage{} : it->second.plage;
}

std::vector<std::string> ServeurTls::corps_recus(const std::string& cible) const {
  std::lock_guard garde(mutex_);
  auto it = corps_recus_.find(cible);
  return it == corps_recus_.end() ? std::vector<std::string>{} : it->second;
}

// Adds up GET and POST requests for the target, since both handlers increment the same total.
int ServeurTls::requetes(const std::string& cible) const {
  std::lock_guard garde(mutex_);
  auto it = compteurs_.find(cible);
  return it == compteurs_.end() ? 0 : it->second.total;
}

// The peak number of GET bodies open at once; redirects, 404 and 416 answers return before being
// counted.
int ServeurTls::simultanees_max(const std::string& cible) const {
  std::lock_guard garde(mutex_);
  auto it = compteurs_.find(cible);
  return it == compteurs_.end() ? 0 : it->second.max;
}

}  // namespace vxg::essai
