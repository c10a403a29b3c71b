/*
 * Turns what the page posts into typed requests and builds the text that goes back to it. A raw
 * JSON value passes the key check, then the envelope check, and comes out as a Message or as an
 * error text; a transport that has checked the sender otherwise enters at the second step. Answers
 * are JSON text, while events and progress are JavaScript expressions calling the bridge object.
 * Nothing is kept between calls, so the caller holds the key.
 */
#include "shell/commun/messages.hpp"

#include <array>
#include <random>
#include <utility>

#include "erreurs/erreurs.hpp"

namespace vxg::shell {
namespace {

using nlohmann::json;

// Compares without stopping at the first difference, so timing tells nothing about the key.
bool cle_egale(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}

// Invalid UTF-8 becomes the replacement character; with the default handler, dump would throw.
std::string texte(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::string nouvelle_cle() {
  std::random_device alea;  // the kernel's generator on Linux
  static constexpr char hexa[] = "0123456789abcdef";
  std::string cle;
  // Eight draws of eight digits make 64 characters, lowest four bits first: 0x1234abcd gives
  // "dcba4321". The digits stay lowercase because script_pont returns an empty script for other
  // characters.
  for (int i = 0; i < 8; ++i) {
    auto v = alea();
    for (int k = 0; k < 8; ++k) cle.push_back(hexa[(v >> (k * 4)) & 0xf]);
  }
  return cle;
}

std::expected<Message, std::string> lire_message(const json& brut, std::string_view cle) {
  if (!brut.is_object()) return echec<Erreur::message_illisible>();
  auto c = brut.find("cle");
  // The type test must precede get_ref, which throws on a value that is not a string.
  if (c == brut.end() || !c->is_string() || !cle_egale(c->get_ref<const std::string&>(), cle))
    return echec<Erreur::appel_refuse>();
  return lire_demande(brut);
}

std::expected<Message, std::string> lire_demande(const json& brut) {
  if (!brut.is_object()) return echec<Erreur::message_illisible>();
  auto id = brut.find("id");
  auto type = brut.find("type");
  if (id == brut.end() || !id->is_number_integer()) return echec<Erreur::message_sans_identifiant>();
  if (type == brut.end() || !type->is_string()) return echec<Erreur::message_sans_type>();
  Message m;
  m.id = id->get<std::int64_t>();
  const auto& t = type->get_ref<const std::string&>();
  auto chaine = [&](const char* nom) -> std::expected<std::string, std::string> {
    auto it = brut.find(nom);
    if (it == brut.end() || !it->is_string())
      return echec<Erreur::message_chaine>(t, nom);
    return it->get<std::string>();
  };

  if (t == "commande") {
    auto nom = chaine("nom");
    if (!nom) return std::unexpected(nom.error());
    m.nom = std::move(*nom);
    auto a = brut.find("args");
    // Absent or null arguments become {}; any other value, even an array, passes through
    // unchanged.
    m.arguments = a == brut.end() || a->is_null() ? json::object() : *a;
    return m;
  }
  auto action = chaine("action");
  if (!action) return std::unexpected(action.error());
  // Type and action must match in the same row, so "fenetre" with "verifier" is refused. Keep the
  // size equal to the rows: a spare one would hold empty names mapped to Demande::commande.
  static const std::array<std::tuple<std::string_view, std::string_view, Demande>, 9> actions{{
      {"fenetre", "minimiser", Demande::minimiser},
      {"fenetre", "basculer_maximiser", Demande::basculer_maximiser},
      {"fenetre", "fermer", Demande::fermer},
      {"fenetre", "glisser", Demande::glisser},
      {"opener", "ouvrir_url", Demande::ouvrir_url},
      {"opener", "reveler_dossier", Demande::reveler_dossier},
      {"mise_a_jour", "verifier", Demande::verifier_mise_a_jour},
      {"mise_a_jour", "installer", Demande::installer_mise_a_jour},
      {"processus", "redemarrer", Demande::redemarrer},
  }};
  for (const auto& [ty, ac, d] : actions) {
    if (ty != t || ac != *action) continue;
    m.demande = d;
    if (d == Demande::ouvrir_url || d == Demande::reveler_dossier) {
      auto v = chaine(d == Demande::ouvrir_url ? "url" : "chemin");
      if (!v) return std::unexpected(v.error());
      m.texte = std::move(*v);
    }
    return m;
  }
  return echec<Erreur::action_inconnue>(t, *action);
}

std::string reponse_valeur(const json& valeur) { return texte(json{{"ok", true}, {"valeur", valeur}}); }

std::string reponse_erreur(std::string_view erreur) {
  return texte(json{{"ok", false}, {"erreur", std::string(erreur)}});
}

// The payload is encoded twice: {"a":1} travels as "{\"a\":1}". The leading test makes the call a
// no-op where the bridge is not defined.
std::string appel_emettre(std::string_view nom, std::string_view donnees_json) {
  // Both travel as string literals and the page parses the payload: nothing of it is ever code.
  return "window.__VXG__&&window.__VXG__.__emettre(" + texte(json(std::string(nom))) + "," +
         texte(json(std::string(donnees_json))) + ")";
}

// An unknown total is written as null: id 3 with 1024 received ends in __progres(3,1024,null).
std::string appel_progres(std::int64_t id, std::uint64_t recu, std::optional<std::uint64_t> total) {
  return "window.__VXG__&&window.__VXG__.__progres(" + std::to_string(id) + "," + std::to_string(recu) + "," +
         (total ? std::to_string(*total) : std::string("null")) + ")";
}

}  // namespace vxg::shell
