#include "shell/navigateur/serveur_page.hpp"

#include <chrono>
#include <future>
#include <thread>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "erreurs/erreurs.hpp"
#include "shell/commun/actifs.hpp"
#include "shell/commun/messages.hpp"
#include "shell/commun/ouvertures.hpp"
#include "shell/mise_a_jour/mise_a_jour.hpp"
#include "shell/mise_a_jour/remplacement.hpp"
#include "shell/mise_a_jour/suivi.hpp"
#include "shell/navigateur/script_pont.hpp"

namespace vxg::shell {
namespace {

using nlohmann::json;

// Each page holds one thread for its event stream; commands take one while they run.
constexpr std::size_t fils_serveur = 48;
constexpr std::size_t taille_max_demande = 1024 * 1024;
// A page that left is noticed by the failed write of this keep-alive.
constexpr std::chrono::milliseconds veille_flux{1000};

// The library's defaults would let another program of this user listen on the same port
// (SO_REUSEPORT) and take the page's connections; a port left in TIME_WAIT may still be taken again.
void options_socket(socket_t s) {
  int oui = 1;
#ifdef _WIN32
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui), sizeof oui);
#else
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
#endif
}

void interdire(httplib::Response& res) {
  res.status = 403;
  res.set_content("interdit", "text/plain; charset=utf-8");
}

std::string enveloppe(const std::expected<void, std::string>& r) {
  return r ? reponse_valeur(nullptr) : reponse_erreur(r.error());
}

// The bridge is the first script of the document, ahead of the application's module.
std::string avec_pont(std::string document) {
  const std::string balise = "<script src=\"" + std::string(chemin_pont) + "\"></script>";
  auto tete = document.find("<head>");
  if (tete == std::string::npos) return balise + document;
  document.insert(tete + 6, balise);
  return document;
}

}  // namespace

ServeurPage::ServeurPage(Programme& programme, Diffusion& diffusion, ReglagesPage reglages)
    : programme_(programme), diffusion_(diffusion), reglages_(std::move(reglages)),
      serveur_(std::make_unique<httplib::Server>()) {}

ServeurPage::~ServeurPage() { fermer(); }

std::expected<std::unique_ptr<ServeurPage>, std::string> ServeurPage::ouvrir(Programme& programme, Diffusion& diffusion,
                                                                             ReglagesPage reglages, std::uint16_t port) {
  std::unique_ptr<ServeurPage> page(new ServeurPage(programme, diffusion, std::move(reglages)));
  auto& s = *page->serveur_;
  s.new_task_queue = [] { return new httplib::ThreadPool(fils_serveur); };
  s.set_read_timeout(std::chrono::seconds(5));
  s.set_tcp_nodelay(true);  // an answer written in two parts must not wait for the peer's delayed ACK
  s.set_socket_options(options_socket);
  s.set_payload_max_length(taille_max_demande);
  // The page keeps its port from one start to the next when it is free: the browser keeps a page's
  // stored preferences (language, tool, …) per origin.
  int lie = port != 0 && s.bind_to_port("127.0.0.1", port) ? port : s.bind_to_any_port("127.0.0.1");
  if (lie <= 0) return echec<Erreur::page_ecoute>();
  page->acces_ = std::make_unique<Acces>(static_cast<std::uint16_t>(lie));
  page->installer_routes();
  page->fil_ = std::thread([&s, fini = &page->ecoute_finie_] {
    s.listen_after_bind();
    *fini = true;
  });
  return page;
}

void ServeurPage::fermer() {
  diffusion_.fermer();
  if (!fil_.joinable()) return;
  // A stop before the listening loop has begun would be lost, and the loop would then never end.
  while (!serveur_->is_running() && !ecoute_finie_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  serveur_->stop();
  fil_.join();
}

void ServeurPage::installer_routes() {
  auto& s = *serveur_;
  // Every request passes here first: the entry, the handover, then the lock for all the rest.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    using R = httplib::Server::HandlerResponse;
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
    const std::string hote = req.get_header_value("Host");
    if (req.path.starts_with(chemin_entree)) {
      // The secret is spent by this request whatever follows: it was in an address bar.
      if (req.method == "GET" && acces_->hote_valide(hote) &&
          acces_->entrer(std::string_view(req.path).substr(chemin_entree.size()))) {
        res.set_header("Set-Cookie", acces_->entete_cookie());
        res.status = 303;
        res.set_header("Location", "/");
      } else {
        interdire(res);
      }
      return R::Handled;
    }
    if (req.path == chemin_passation) {
      const std::string attendu = "Bearer " + reglages_.jeton_passation;
      if (req.method == "POST" && acces_->hote_valide(hote) && !reglages_.jeton_passation.empty() &&
          egal_constant(req.get_header_value("Authorization"), attendu)) {
        res.set_content(acces_->nouvelle_entree(), "text/plain; charset=utf-8");
      } else {
        interdire(res);
      }
      return R::Handled;
    }
    const std::string origine = req.get_header_value("Origin");
    const std::string cookie = req.get_header_value("Cookie");
    if (!acces_->autorise({req.method, hote, origine, cookie})) {
      interdire(res);
      return R::Handled;
    }
    return R::Unhandled;
  });

  s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == chemin_pont) {
      res.set_content(script_pont_navigateur(reglages_.fenetre_ouverte), "text/javascript; charset=utf-8");
      return;
    }
    auto r = servir_actif(table_actifs(), req.path);
    res.status = r.statut;
    if (r.document) {
      std::lock_guard garde(politique_);
      res.set_header("Content-Security-Policy", reglages_.politique);
      r.corps = avec_pont(std::move(r.corps));
    } else if (r.statut == 200) {
      // Bundled files carry their content's hash in their names; the rest changes only with the program.
      res.set_header("Cache-Control", "private, max-age=3600");
    }
    res.set_content(std::move(r.corps), r.type);
  });

  s.Post(std::string(chemin_commande), [this](const httplib::Request& req, httplib::Response& res) {
    auto brut = json::parse(req.body, nullptr, false);
    auto m = lire_demande(brut);
    std::string reponse;
    if (!m) {
      reponse = reponse_erreur(m.error());
    } else {
      reponse = traiter(*m);
    }
    res.set_content(reponse, "application/json; charset=utf-8");
  });

  s.Post(std::string(chemin_evenements), [this](const httplib::Request&, httplib::Response& res) {
    auto abonne = diffusion_.abonner();
    res.set_chunked_content_provider(
        "text/event-stream",
        [abonne](std::size_t, httplib::DataSink& sink) {
          if (abonne->fermee()) {
            sink.done();
            return true;
          }
          std::string blocs = abonne->attendre(veille_flux);
          if (blocs.empty()) blocs = bloc_veille;
          return sink.write(blocs.data(), blocs.size());
        },
        [this, abonne](bool) { diffusion_.desabonner(abonne); });
  });
}

std::string ServeurPage::traiter(const Message& m) {
  auto& plateforme = programme_.app().plateforme;
  switch (m.demande) {
    case Demande::commande: return commande(m);
    // The browser owns its window: nothing to do for these (the page hides its controls).
    case Demande::minimiser:
    case Demande::basculer_maximiser:
    case Demande::fermer:
    case Demande::glisser: return reponse_valeur(nullptr);
    case Demande::ouvrir_url: return enveloppe(ouvrir_url(plateforme, m.texte));
    case Demande::reveler_dossier: return enveloppe(reveler_dossier(plateforme, m.texte));
    case Demande::verifier_mise_a_jour: return verifier_mise_a_jour();
    case Demande::installer_mise_a_jour: return installer_mise_a_jour(m.id);
    case Demande::redemarrer:
      if (!reglages_.executable) return reponse_erreur(texte_de<Erreur::redemarrage_sans_programme>());
#ifdef _WIN32
      // The restart is the installer's there: it waits for this program to end, replaces it and
      // starts the new one, which opens a window of its own.
      if (auto lance = demarrer_installeur(*reglages_.executable); !lance) return reponse_erreur(lance.error());
#endif
      redemarrer_ = true;
      diffusion_.fermer();
      return reponse_valeur(nullptr);
  }
  return reponse_erreur(texte_de<Erreur::message_illisible>());
}

std::string ServeurPage::commande(const Message& m) {
  std::promise<Resultat> promesse;
  auto futur = promesse.get_future();
  auto lancer = [&] {
    executer(programme_.contexte(), m.nom, m.arguments, programme_.planificateur(),
             [&promesse](Resultat r) { promesse.set_value(std::move(r)); });
  };
  const Commande* c = trouver_commande(m.nom);
  if (c != nullptr && c->genre == GenreCommande::sync) {
    std::lock_guard garde(fil_synchrone_);
    lancer();
  } else {
    lancer();
  }
  auto r = futur.get();
  return r ? reponse_valeur(*r) : reponse_erreur(r.error());
}

std::string ServeurPage::verifier_mise_a_jour() {
  auto trouvee = chercher_mise_a_jour(*programme_.partage().client, programme_.app().config);
  if (!trouvee) return reponse_erreur(trouvee.error());
  suivi_.retenir(*trouvee);
  return reponse_valeur(offre_pour_page(*trouvee));
}

std::string ServeurPage::installer_mise_a_jour(std::int64_t id) {
  auto offre = suivi_.commencer(reglages_.executable.has_value());
  if (!offre) return reponse_erreur(offre.error());
  auto resultat = shell::installer_mise_a_jour(*programme_.partage().client, programme_.app().config, *offre,
                                               *reglages_.executable,
                                               espacer_progres([this, id](std::uint64_t recu, std::optional<std::uint64_t> total) {
                                                 diffusion_.envoyer(bloc_progres(id, recu, total));
                                               }));
  suivi_.terminer(resultat.has_value());
  return resultat ? reponse_valeur(nullptr) : reponse_erreur(resultat.error());
}

}  // namespace vxg::shell
