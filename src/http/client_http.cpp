#include "http/client_http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <mutex>

#include "erreurs/erreurs.hpp"
#include "plateforme/descripteurs.hpp"
#include "texte/blancs.hpp"
#include "texte/casse.hpp"
#include "texte/nombres.hpp"
#include "http/confiance_tls.hpp"
#include "url/url.hpp"

namespace vxg {
namespace {

// libcurl does not mark its sockets close-on-exec; a game started meanwhile would keep them.
int proteger_socket(void*, curl_socket_t socket, curlsocktype) {
  (void)fermer_a_l_exec(static_cast<std::intptr_t>(socket));
  return CURL_SOCKOPT_OK;
}

// Idle easy handles kept for reuse; each one keeps its own live connections.
constexpr std::size_t poignees_gardees = 8;

std::once_flag init_curl;
bool curl_pret = false;

}  // namespace

std::optional<std::string> ReponseHttp::entete(std::string_view nom) const {
  for (const auto& [n, v] : entetes)
    if (texte::egal_sans_casse_ascii(n, nom)) return v;
  return std::nullopt;
}

std::optional<std::uint64_t> ReponseHttp::taille() const {
  auto v = entete("content-length");
  if (!v) return std::nullopt;
  return texte::longueur_decimale(*v);
}

// libcurl's shared pieces. The DNS cache and TLS sessions live in one share handle guarded by one
// mutex per kind of data. Connections are not put in the share: libcurl does not support a shared
// connection cache used by concurrent threads, so each idle easy handle keeps its own live
// connections and handles are pooled between calls instead.
struct ClientHttp::Etat {
  CURLSH* partage = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> verrous;
  // Whom TLS connections trust; null: libcurl's own defaults.
  std::unique_ptr<ConfianceTls> confiance;
  std::mutex mutex_poignees;
  std::vector<CURL*> libres;
  std::chrono::seconds blocage = delai_blocage_defaut;
  std::unique_ptr<LimiteurDebit> limiteur;  // paces streamed downloads; none: never paced

  ~Etat() {
    for (CURL* h : libres) curl_easy_cleanup(h);
    if (partage) curl_share_cleanup(partage);
  }

  static void verrouiller(CURL*, curl_lock_data d, curl_lock_access, void* p) {
    static_cast<Etat*>(p)->verrous[static_cast<std::size_t>(d)].lock();
  }
  static void deverrouiller(CURL*, curl_lock_data d, void* p) {
    static_cast<Etat*>(p)->verrous[static_cast<std::size_t>(d)].unlock();
  }

  CURL* prendre() {
    {
      std::lock_guard garde(mutex_poignees);
      if (!libres.empty()) {
        CURL* h = libres.back();
        libres.pop_back();
        return h;
      }
    }
    CURL* h = curl_easy_init();
    if (h) curl_easy_setopt(h, CURLOPT_SHARE, partage);
    return h;
  }

  void rendre(CURL* h) {
    curl_easy_reset(h);  // keeps live connections, the share and the caches
    std::lock_guard garde(mutex_poignees);
    if (libres.size() < poignees_gardees) {
      libres.push_back(h);
      return;
    }
    curl_easy_cleanup(h);
  }
};

namespace {

// What one transfer collects while it runs.
struct Transfert {
  std::vector<std::pair<std::string, std::string>> entetes;
  std::string corps;
  bool garder_corps = true;
  std::size_t corps_max = taille_max_corps_garde;
  const std::function<bool(const ReponseHttp&)>* entetes_recus = nullptr;
  const std::function<bool(std::string_view)>* morceau = nullptr;
  LimiteurDebit* limiteur = nullptr;  // streamed downloads only
  bool entetes_annonces = false;
  bool interrompu = false;
  std::string erreur_rappel;  // an exception caught in a callback, or the stall
  CURL* poignee = nullptr;
  // The stall watch: bytes moved so far (either way) and when that count last changed.
  std::chrono::seconds blocage = delai_blocage_defaut;
  curl_off_t octets_vus = 0;
  std::chrono::steady_clock::time_point dernier_mouvement = std::chrono::steady_clock::now();
};

// Called by libcurl at least once a second while a transfer runs, moving or not.
int surveiller_blocage(void* p, curl_off_t, curl_off_t recus, curl_off_t, curl_off_t envoyes) {
  auto* t = static_cast<Transfert*>(p);
  const auto maintenant = std::chrono::steady_clock::now();
  if (recus + envoyes != t->octets_vus) {
    t->octets_vus = recus + envoyes;
    t->dernier_mouvement = maintenant;
    return 0;
  }
  if (maintenant - t->dernier_mouvement < t->blocage) return 0;
  t->erreur_rappel = texte_de<Erreur::serveur_muet>(std::to_string(t->blocage.count()));
  return 1;  // aborts the transfer
}

ReponseHttp reponse_de(CURL* h, const Transfert& t) {
  ReponseHttp r;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
  char* url = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) r.url_finale = url;
  char* redirection = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &redirection) == CURLE_OK && redirection) r.redirection = redirection;
  r.entetes = t.entetes;
  return r;
}

// Every response in a redirect chain starts with its status line: only the last block is kept.
size_t recevoir_entete(char* donnees, size_t taille, size_t nombre, void* p) {
  auto* t = static_cast<Transfert*>(p);
  const size_t n = taille * nombre;
  std::string_view ligne(donnees, n);
  if (ligne.starts_with("HTTP/")) {
    t->entetes.clear();
    return n;
  }
  auto deux_points = ligne.find(':');
  if (deux_points == std::string_view::npos) return n;
  try {
    constexpr auto cr_lf = texte::FinDeLigne::retiree;
    std::string nom = texte::minuscules_ascii(texte::rogner_http(ligne.substr(0, deux_points), cr_lf));
    t->entetes.emplace_back(std::move(nom), std::string(texte::rogner_http(ligne.substr(deux_points + 1), cr_lf)));
    return n;
  } catch (...) {
    t->erreur_rappel = texte_de<Erreur::memoire_insuffisante>();
    return 0;
  }
}

bool annoncer_entetes(Transfert& t) {
  if (t.entetes_annonces) return true;
  t.entetes_annonces = true;
  if (!t.entetes_recus || !*t.entetes_recus) return true;
  return (*t.entetes_recus)(reponse_de(t.poignee, t));
}

size_t recevoir_corps(char* donnees, size_t taille, size_t nombre, void* p) {
  auto* t = static_cast<Transfert*>(p);
  const size_t n = taille * nombre;
  try {
    if (t->garder_corps) {
      if (t->corps.size() + n > t->corps_max) {
        t->erreur_rappel = texte_de<Erreur::reponse_trop_grande>(std::to_string(t->corps_max / (1024 * 1024)));
        return 0;
      }
      t->corps.append(donnees, n);
      return n;
    }
    if (!annoncer_entetes(*t) || (t->morceau && *t->morceau && !(*t->morceau)(std::string_view(donnees, n)))) {
      t->interrompu = true;
      return 0;  // a count other than n aborts the transfer
    }
    if (t->limiteur) {
      t->limiteur->payer(n);
      // Our own pause is not the server's silence: the stall watch starts again from here.
      t->dernier_mouvement = std::chrono::steady_clock::now();
    }
    return n;
  } catch (const std::exception& e) {
    t->erreur_rappel = texte_de<Erreur::systeme>(e.what());
  } catch (...) {
    t->erreur_rappel = texte_de<Erreur::erreur_interne>();
  }
  t->interrompu = true;
  return 0;
}

}  // namespace

ClientHttp::ClientHttp(std::unique_ptr<Etat> etat) : etat_(std::move(etat)) {}
ClientHttp::~ClientHttp() = default;

void ClientHttp::fermer_connexions() {
  std::vector<CURL*> libres;
  {
    std::lock_guard garde(etat_->mutex_poignees);
    libres.swap(etat_->libres);
  }
  for (CURL* h : libres) curl_easy_cleanup(h);
}

namespace {

// What every connection of the client shares: no signals, sockets closed at exec, curl's text in
// `tampon_erreur`, the connection time-out and whom TLS trusts.
void regler_connexion(const ClientHttp::Etat& etat, CURL* h, char* tampon_erreur) {
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, proteger_socket);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, tampon_erreur);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, delai_connexion_secondes);
  if (etat.confiance) etat.confiance->appliquer(h);
}

struct Requete {
  const std::string& url;
  const std::string* corps = nullptr;  // POST when set
  const std::vector<std::string>* entetes = nullptr;
  bool suivre_redirections = true;
};

// Runs one transfer on a pooled handle; curl's text when no answer arrived.
std::expected<ReponseHttp, std::string> executer(ClientHttp::Etat& etat, const Requete& requete, Transfert& t) {
  CURL* h = etat.prendre();
  if (!h) return echec<Erreur::client_http_indisponible>();
  t.poignee = h;
  char tampon_erreur[CURL_ERROR_SIZE] = {0};
  curl_slist* lignes = nullptr;

  curl_easy_setopt(h, CURLOPT_URL, requete.url.c_str());
  regler_connexion(etat, h, tampon_erreur);
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);  // the URL goes out as the caller wrote it
  // Not curl's low-speed limit: it averages over a few seconds, so a stall after a burst would
  // be noticed seconds late.
  t.blocage = etat.blocage;
  t.dernier_mouvement = std::chrono::steady_clock::now();
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, surveiller_blocage);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, requete.suivre_redirections ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, redirections_max);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves TLS: a posted session token must not travel in the clear.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, recevoir_entete);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, recevoir_corps);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  if (requete.corps) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, requete.corps->data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requete.corps->size()));
  }
  if (requete.entetes) {
    for (const auto& l : *requete.entetes) lignes = curl_slist_append(lignes, l.c_str());
    // No "Expect: 100-continue" round trip before a larger body.
    lignes = curl_slist_append(lignes, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lignes);
  }

  CURLcode code = curl_easy_perform(h);
  std::expected<ReponseHttp, std::string> resultat;
  if (!t.erreur_rappel.empty()) {
    resultat = std::unexpected(t.erreur_rappel);
  } else if (t.interrompu) {
    resultat = echec<Erreur::transfert_interrompu>();
  } else if (code != CURLE_OK) {
    resultat = echec<Erreur::systeme>(tampon_erreur[0] ? tampon_erreur : curl_easy_strerror(code));
  } else {
    resultat = reponse_de(h, t);
  }
  curl_slist_free_all(lignes);
  etat.rendre(h);
  return resultat;
}

}  // namespace

namespace {

bool meme_origine(std::string_view a, std::string_view b) {
  auto ua = url::analyser(a);
  auto ub = url::analyser(b);
  return ua && ub && ua->schema == ub->schema && ua->hote && ua->hote == ub->hote && ua->numero_port == ub->numero_port;
}

bool est_redirection(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

// Redirects are followed here rather than by libcurl, which would send the body on to any host.
// As libcurl and browsers do, 307 and 308 repeat the POST and the others continue with a GET.
std::expected<std::pair<ReponseHttp, std::string>, std::string> ClientHttp::poster(
    const std::string& url, const std::string& corps, const std::vector<std::string>& entetes) {
  try {
    std::string adresse = url;
    const std::string* corps_envoye = &corps;
    for (long sauts = 0;; ++sauts) {
      Transfert t;
      auto r = executer(*etat_, {adresse, corps_envoye, &entetes, false}, t);
      if (!r) return std::unexpected(r.error());
      if (!est_redirection(r->status) || r->redirection.empty()) return std::pair{std::move(*r), std::move(t.corps)};
      if (sauts >= redirections_max) return echec<Erreur::trop_de_redirections>();
      if (!meme_origine(r->redirection, url)) return echec<Erreur::redirection_hors_service>(r->redirection);
      if (r->status != 307 && r->status != 308) corps_envoye = nullptr;
      adresse = r->redirection;
    }
  } catch (const std::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

std::expected<std::pair<ReponseHttp, std::string>, std::string> ClientHttp::obtenir(const std::string& url) {
  try {
    Transfert t;
    auto r = executer(*etat_, {url}, t);
    if (!r) return std::unexpected(r.error());
    return std::pair{std::move(*r), std::move(t.corps)};
  } catch (const std::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

std::expected<ReponseHttp, std::string> ClientHttp::telecharger(
    const std::string& url, const std::function<bool(const ReponseHttp&)>& entetes_recus,
    const std::function<bool(std::string_view)>& morceau, const std::vector<std::string>& entetes) {
  try {
    Transfert t;
    t.garder_corps = false;
    t.entetes_recus = &entetes_recus;
    t.morceau = &morceau;
    t.limiteur = etat_->limiteur.get();
    if (t.limiteur) t.limiteur->relire();
    Requete requete{url};
    if (!entetes.empty()) requete.entetes = &entetes;
    auto r = executer(*etat_, requete, t);
    if (!r) return r;
    // An empty body never reached the write callback: the headers are still announced once.
    if (!t.entetes_annonces && entetes_recus && !entetes_recus(*r))
      return echec<Erreur::transfert_interrompu>();
    return r;
  } catch (const std::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

std::expected<std::string, std::string> ClientHttp::certificat_serveur(const std::string& origine) {
  try {
    // A handle of its own: a full handshake on a new connection (a pooled connection or a resumed
    // session would show no certificate), which is then dropped.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> poignee(curl_easy_init(), &curl_easy_cleanup);
    CURL* h = poignee.get();
    if (!h) return echec<Erreur::client_http_indisponible>();
    char tampon_erreur[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, origine.c_str());
    regler_connexion(*etat_, h, tampon_erreur);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");  // an http origin fails: it has no certificate
    curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(h, CURLOPT_CERTINFO, 1L);
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) return echec<Erreur::systeme>(tampon_erreur[0] ? tampon_erreur : curl_easy_strerror(code));
    curl_certinfo* chaine = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CERTINFO, &chaine) == CURLE_OK && chaine && chaine->num_of_certs > 0)
      // The first of the chain is the server's own; its "Cert:" entry is the PEM text.
      for (curl_slist* l = chaine->certinfo[0]; l; l = l->next)
        if (std::string_view(l->data).starts_with("Cert:")) return std::string(l->data + 5);
    return echec<Erreur::aucun_certificat>();
  } catch (const std::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

std::expected<std::shared_ptr<ClientHttp>, std::string> creer_client_http(const Config& config, std::chrono::seconds blocage,
                                                                          LimiteurDebit::Source limite) {
  try {
    std::call_once(init_curl, [] { curl_pret = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    if (!curl_pret) return echec<Erreur::libcurl_demarrage>();

    auto etat = std::make_unique<ClientHttp::Etat>();
    etat->blocage = std::max(blocage, std::chrono::seconds(1));
    if (limite) etat->limiteur = std::make_unique<LimiteurDebit>(std::move(limite));
    etat->partage = curl_share_init();
    if (!etat->partage) return echec<Erreur::libcurl_partage>();
    if (curl_share_setopt(etat->partage, CURLSHOPT_LOCKFUNC, &ClientHttp::Etat::verrouiller) != CURLSHE_OK ||
        curl_share_setopt(etat->partage, CURLSHOPT_UNLOCKFUNC, &ClientHttp::Etat::deverrouiller) != CURLSHE_OK ||
        curl_share_setopt(etat->partage, CURLSHOPT_USERDATA, etat.get()) != CURLSHE_OK ||
        curl_share_setopt(etat->partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK ||
        curl_share_setopt(etat->partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK)
      return echec<Erreur::libcurl_partage>();

    if (!config.certificat_ca.empty() && config.certificat_ca.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
      return echec<Erreur::certificat_ca>();
    auto confiance = confiance_tls(config.certificat_ca, autorites_systeme());
    if (!confiance) return std::unexpected(confiance.error());
    etat->confiance = std::move(*confiance);
    return std::make_shared<ClientHttp>(std::move(etat));
  } catch (const std::exception& e) {
    return echec<Erreur::systeme>(e.what());
  }
}

}  // namespace vxg
