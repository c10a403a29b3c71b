/*
 * Keeps undelivered calls in a shared store and replays them on request. Calls are added at the
 * back with growing ids, so the front holds the oldest, and stale ones are dropped whenever the
 * store is listed, added to or searched for a call to send. A replay first marks its game as being
 * sent and takes the call out, both under the lock, then sends it with the lock released. The
 * outcome decides whether the call goes back in its place or is gone for good, and a guard clears
 * the mark on every way out.
 */
#include "relais/manques.hpp"

#include <algorithm>
#include <optional>
#include <thread>

#include "erreurs/erreurs.hpp"
#include "relais/journal.hpp"
#include "relais/serveur.hpp"
#include "relais/texte.hpp"

namespace vxg::relais {
namespace {

// Called with the store's lock held, like the two helpers below. A call aged exactly 900000 ms is
// still kept.
void oublier_perimes(Manques& m, std::int64_t maintenant) {
  // A clock set back keeps everything rather than dropping fresh calls.
  std::erase_if(m.appels, [&](const AppelManque& a) { return maintenant - a.heure > duree_manques_ms; });
}

// Beyond the limit of a game, its oldest calls go.
void borner(Manques& m, std::string_view jeu) {
  // Counts first, then erases from the front, where the lowest ids are: with 502 calls of this
  // game the first two go, and those of other games stay.
  auto nombre = std::count_if(m.appels.begin(), m.appels.end(), [&](const AppelManque& a) { return a.jeu == jeu; });
  for (auto it = m.appels.begin(); nombre > static_cast<std::ptrdiff_t>(manques_par_jeu) && it != m.appels.end();) {
    if (it->jeu == jeu) {
      it = m.appels.erase(it);
      --nombre;
    } else {
      ++it;
    }
  }
}

bool en_envoi(const Manques& m, std::string_view jeu) {
  return std::find(m.en_envoi.begin(), m.en_envoi.end(), jeu) != m.en_envoi.end();
}

// Holds the game's mark "being sent" for the life of one round or resend.
class MarqueEnvoi {
public:
  // Does not set the mark: the caller has already done so under the lock, together with its test.
  // The name is copied because the call it came from may be moved away before the destructor runs.
  MarqueEnvoi(EtatRelais& etat, std::string jeu) : etat_(etat), jeu_(std::move(jeu)) {}
  MarqueEnvoi(const MarqueEnvoi&) = delete;
  ~MarqueEnvoi() {
    (void)etat_.manques.avec([&](Manques& m) { std::erase(m.en_envoi, jeu_); });
  }

private:
  EtatRelais& etat_;
  std::string jeu_;
};

// Back in its place (the store is in id order), unless the store is broken.
void remettre(EtatRelais& etat, AppelManque appel) {
  (void)etat.manques.avec([&](Manques& m) {
    // Inserted before the first higher id: call 7 goes between 4 and 9. The limit is applied again
    // because new calls may have come in meanwhile.
    auto apres = std::find_if(m.appels.begin(), m.appels.end(), [&](const AppelManque& a) { return a.id > appel.id; });
    std::string jeu = appel.jeu;
    m.appels.insert(apres, std::move(appel));
    borner(m, jeu);
  });
}

enum class Rejeu { repondu, parti_sans_reponse, pas_parti };

// Sends a call taken out of the store and journals it as a replay.
Rejeu rejouer(const Application& app, EtatRelais& etat, const AppelManque& appel, const ClientLocal& client) {
  AppelLocal requete;
  requete.port = appel.port;
  requete.cible = appel.cible;
  IssueLocale suivi = client.appeler_suivi_bloquant(requete);
  const auto& reponse = suivi.reponse;
  EntreeJournal entree;
  entree.heure = heure_actuelle();
  entree.jeu = appel.jeu;
  entree.route = appel.route;
  entree.viewer = appel.viewer;
  entree.outil = appel.outil;
  entree.methode = appel.methode;
  // No answer counts as a failure, like any status from 400 up; only the detail tells them apart.
  entree.ok = reponse && reponse->status < 400;
  if (!reponse) entree.detail = "jeu fermé";
  else if (!entree.ok) entree.detail = premiers_caracteres(reponse->corps, longueur_detail);
  entree.manque = appel.id;
  entree.rejeu = true;
  // Without an answer, envoye separates a call that went out, which the game may still act on,
  // from one that never left. Only the latter may be stored again, or the game could receive it
  // twice.
  const Rejeu issue = reponse ? Rejeu::repondu : suivi.envoye ? Rejeu::parti_sans_reponse : Rejeu::pas_parti;
  consigner(app, etat, std::move(entree));
  return issue;
}

}  // namespace

std::int64_t heure_manques(const EtatRelais& etat) { return etat.horloge ? etat.horloge() : heure_actuelle(); }

std::uint64_t garder_manque(EtatRelais& etat, AppelManque appel) {
  const std::int64_t maintenant = heure_manques(etat);
  auto id = etat.manques.avec([&](Manques& m) {
    oublier_perimes(m, maintenant);
    // The id is given and the call added under the same lock, which keeps the store in id order.
    appel.id = ++m.dernier_id;
    appel.heure = maintenant;
    std::string jeu = appel.jeu;
    m.appels.push_back(std::move(appel));
    borner(m, jeu);
    return m.dernier_id;
  });
  return id.value_or(0);
}

std::vector<AppelManque> lister_manques(EtatRelais& etat) {
  const std::int64_t maintenant = heure_manques(etat);
  auto liste = etat.manques.avec([&](Manques& m) {
    oublier_perimes(m, maintenant);
    // Returns copies, so the caller can read them without holding the lock.
    return std::vector<AppelManque>(m.appels.begin(), m.appels.end());
  });
  return liste.value_or(std::vector<AppelManque>{});
}

std::size_t oublier_manques(EtatRelais& etat, std::string_view jeu) {
  auto n = etat.manques.avec([&](Manques& m) {
    return static_cast<std::size_t>(std::erase_if(m.appels, [&](const AppelManque& a) { return a.jeu == jeu; }));
  });
  return n.value_or(0);
}

std::expected<BilanEnvoi, std::string> envoyer_manques(const Application& app, EtatRelais& etat, std::string_view jeu,
                                                       const ClientLocal& client, std::chrono::milliseconds pause) {
  // Test and mark share one lock, so two rounds for a game cannot both find it free.
  auto marque = etat.manques.avec([&](Manques& m) {
    if (en_envoi(m, jeu)) return false;
    m.en_envoi.emplace_back(jeu);
    return true;
  });
  // The outer error is a broken store; a false inside it means the game is already being served.
  if (!marque) return std::unexpected(marque.error());
  if (!*marque) return echec<Erreur::envoi_en_cours>();
  MarqueEnvoi garde(etat, std::string(jeu));

  BilanEnvoi bilan;
  for (bool premier = true;; premier = false) {
    // The time is read again on each turn, so calls that go stale during a long round are dropped.
    // The store is searched afresh too: a call kept meanwhile is sent in the same round.
    const std::int64_t maintenant = heure_manques(etat);
    // Taken out before it goes: a call is never sent twice, whoever else reads the store.
    auto prochain = etat.manques.avec([&](Manques& m) -> std::optional<AppelManque> {
      oublier_perimes(m, maintenant);
      auto it = std::find_if(m.appels.begin(), m.appels.end(), [&](const AppelManque& a) { return a.jeu == jeu; });
      if (it == m.appels.end()) return std::nullopt;
      AppelManque a = std::move(*it);
      m.appels.erase(it);
      return a;
    });
    // The outer test catches a broken store, the inner one a game with no calls left.
    if (!prochain || !*prochain) break;
    // The pause comes only once a further call is in hand, so neither the first send nor the end
    // of the round waits.
    if (!premier) std::this_thread::sleep_for(pause);
    const Rejeu issue = rejouer(app, etat, **prochain, client);
    if (issue == Rejeu::pas_parti) {
      remettre(etat, std::move(**prochain));
      break;
    }
    ++bilan.envoyes;
    if (issue == Rejeu::parti_sans_reponse) break;  // the game stopped answering: the rest waits
  }
  // Counted from the store rather than deduced, since calls may have been added or forgotten
  // during the round.
  auto restants = etat.manques.avec([&](Manques& m) {
    return static_cast<std::size_t>(
        std::count_if(m.appels.begin(), m.appels.end(), [&](const AppelManque& a) { return a.jeu == jeu; }));
  });
  bilan.restants = restants.value_or(0);
  return bilan;
}

std::expected<bool, std::string> renvoyer_manque(const Application& app, EtatRelais& etat, std::uint64_t id,
                                                 const ClientLocal& client) {
  const std::int64_t maintenant = heure_manques(etat);
  auto pris = etat.manques.avec([&](Manques& m) -> std::expected<AppelManque, std::string> {
    oublier_perimes(m, maintenant);
    auto it = std::find_if(m.appels.begin(), m.appels.end(), [&](const AppelManque& a) { return a.id == id; });
    if (it == m.appels.end()) return echec<Erreur::appel_absent>();
    // Checked before the call is taken out, so a refused resend leaves the store as it was.
    if (en_envoi(m, it->jeu)) return echec<Erreur::envoi_en_cours>();
    AppelManque a = std::move(*it);
    m.appels.erase(it);
    m.en_envoi.push_back(a.jeu);
    return a;
  });
  // Two layers again: the store's own error, then the refusal given inside the lock.
  if (!pris) return std::unexpected(pris.error());
  if (!*pris) return std::unexpected(pris->error());
  MarqueEnvoi garde(etat, (*pris)->jeu);
  if (rejouer(app, etat, **pris, client) != Rejeu::pas_parti) return true;
  // The mark is still held here, so no other send for this game starts before the call is back.
  remettre(etat, std::move(**pris));
  return false;
}

}  // namespace vxg::relais
