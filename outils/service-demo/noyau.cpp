/*
 * Holds the state behind the API and pages, and the small helpers they share. One non-recursive
 * mutex guards the saved data and the pending sign-ins, so code running inside modifier, lire or
 * connexions must not call those or session again. Accounts are filled in by the constructor and
 * not changed by the methods here, which is why compte and acces read them without locking.
 */
#include "noyau.hpp"

#include <sodium.h>

#include <ctime>
#include <vector>

#include "service/verifieur.hpp"

namespace vxg::demo {

using nlohmann::json;

Reponse erreur(int status, const std::string& code) { return {status, {{"ok", false}, {"error", code}}}; }

Noyau::Noyau(Reglages reglages, Donnees donnees) : reglages_(std::move(reglages)), donnees_(std::move(donnees)) {
  comptes_.push_back({1, "Streamer Démo", "streamer.demo", false, false, std::nullopt});
  if (reglages_.compte_premium)
    comptes_.push_back({2, "Streamer Premium", "streamer.premium", true, true, "2030-12-31 23:59:59"});
}

std::string Noyau::origine() const { return reglages_.origine.empty() ? origine_ : reglages_.origine; }
void Noyau::fixer_origine(std::string origine) { origine_ = std::move(origine); }

std::filesystem::path Noyau::dossier_archives() const {
  return reglages_.archives.empty() ? reglages_.donnees / "archives" : reglages_.archives;
}

const Compte* Noyau::compte(int id) const {
  for (const auto& c : comptes_)
    if (c.id == id) return &c;
  return nullptr;
}

Reponse Noyau::modifier(const std::function<Reponse(Donnees&)>& f) {
  std::lock_guard garde(mutex_);
  Donnees copie = donnees_;
  Reponse r = f(copie);
  // The save happens whatever f answers, so a function that returns an error should leave its copy
  // untouched.
  auto ecrit = enregistrer(reglages_.donnees / "service-demo.json", copie);
  if (!ecrit) return erreur(500, "stockage");
  donnees_ = std::move(copie);
  return r;
}

std::optional<int> Noyau::session(const json& corps) {
  const std::string token = texte(corps, "token");
  if (token.empty()) return std::nullopt;
  const std::string empreinte = sha256_hex(token);
  std::lock_guard garde(mutex_);
  auto it = donnees_.sessions.find(empreinte);
  // A stored session can outlive its account: one opened for account 2 is refused when the service
  // restarts without the premium account.
  if (it == donnees_.sessions.end() || !compte(it->second)) return std::nullopt;
  return it->second;
}

std::string Noyau::acces(const Donnees& d, int id, const std::string& slug) const {
  // Purchases are looked at first, so a premium account that also bought the game gets "achat".
  // The caller supplies d, normally from within lire or modifier.
  for (const auto& a : d.achats)
    if (a.compte == id && a.slug == slug) return "achat";
  if (const Compte* c = compte(id); c && c->premium) return "premium";
  return {};
}

std::string hex_aleatoire(std::size_t octets) {
  // sodium_init may be called repeatedly; later calls return 1, and only a negative result is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  std::vector<unsigned char> alea(octets);
  randombytes_buf(alea.data(), alea.size());
  // sodium_bin2hex also writes a NUL: 16 bytes need 33 characters, and pop_back leaves 32.
  std::string hex(octets * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), alea.data(), alea.size());
  hex.pop_back();
  return hex;
}

std::string maintenant() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char tampon[32];
  std::strftime(tampon, sizeof tampon, "%Y-%m-%d %H:%M:%S", &tm);
  return tampon;
}

const Jeu* jeu_par_slug_demo(const std::string& slug) {
  for (const auto& j : catalogue())
    if (j.slug == slug) return &j;
  return nullptr;
}

std::string texte(const json& corps, const char* nom) {
  if (!corps.is_object()) return {};
  auto it = corps.find(nom);
  // Absent, null and non-string members all read as empty, so callers need a single test and no
  // exception handling.
  return it != corps.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace vxg::demo
