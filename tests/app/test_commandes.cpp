/*
 * Tests the application's command table: which commands exist, how their JSON arguments are
 * checked, what they return and where they run. The fixture replaces the thread pool with a plain
 * vector of tasks, so a test decides when deferred work happens and needs no waiting. Most tests
 * go through lancer, which runs a command and then empties that vector; the one about scheduling
 * calls executer directly to see the moment in between. The last two tests cover the download
 * limit, first as a stored setting and then as a rule that depends on running games.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "../commun/plateforme_test.hpp"
#include "app/commandes.hpp"
#include "etat/fichier_atomique.hpp"
#include "installation/limite_pendant_jeu.hpp"

namespace vxg {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so settings, journal and queued tasks do not
// carry over from one to the next.
struct Table : ::testing::Test {
  test::PlateformeTest plateforme;
  Application app{plateforme, Config{}, {}};
  Etat etat;
  Partage p{nullptr, std::make_shared<EtatRelais>()};
  std::vector<std::function<void()>> en_attente;
  // Captures this, so it must not outlive the fixture. Tasks pile up in en_attente until a test
  // runs them.
  Planificateur differe = [this](std::function<void()> t) { en_attente.push_back(std::move(t)); };

  // Runs a command to completion, draining what was handed to the pool.
  Resultat lancer(const std::string& nom, const json& arguments) {
    std::optional<Resultat> r;
    executer({app, etat, p}, nom, arguments, differe, [&](Resultat x) { r = std::move(x); });
    while (!en_attente.empty()) {
      // Taken out of the vector before it runs, because the task may queue another one and so move
      // the vector's storage.
      auto t = std::move(en_attente.back());
      en_attente.pop_back();
      t();
    }
    EXPECT_TRUE(r.has_value()) << nom << " never settled";
    // If the callback never ran, the caller gets an ordinary error instead of an access to an
    // empty optional.
    return r.value_or(std::unexpected(std::string("jamais")));
  }
};

// Compares complete sets, so adding or removing a command, or changing its kind, fails here until
// the lists are updated. DescriptionDeLaTable expects 22 entries, which is these 10 sync names
// plus the 12 async ones.
TEST_F(Table, CommandesAvecLeurGenre) {
  const std::set<std::string> sync = {"session_ouverte", "desinstaller_jeu", "jeux_installes", "ouvrir_dossier",
                                      "pack_present",    "relais_etat",      "relais_vider",   "relais_oublier_manques",
                                      "limite_telechargement", "regler_limite_telechargement"};
  const std::set<std::string> async = {"connexion_demarrer", "connexion_attendre", "deconnexion",    "api",
                                       "catalogue",          "installer_jeu",      "lancer_jeu",     "installer_pack",
                                       "appel_local",        "relais_manques",     "relais_envoyer_manques",
                                       "relais_renvoyer"};
  std::set<std::string> vus_sync, vus_async;
  for (const auto& c : table_commandes()) (c.genre == GenreCommande::sync ? vus_sync : vus_async).insert(c.nom);
  EXPECT_EQ(vus_sync, sync);
  EXPECT_EQ(vus_async, async);
}

// Separates a missing argument from a null one: "api" accepts a null "corps" but not its absence,
// while "appel_local" accepts both. Unknown keys are ignored, strings are not converted from
// numbers or booleans, and the arguments as a whole must be an object even for a command that
// needs none.
TEST_F(Table, DecodageDesArguments) {
  struct Cas {
    const char* commande;
    json arguments;
    bool accepte;
  };
  const std::vector<Cas> cas = {
      {"api", json{{"chemin", "games/moi.php"}, {"corps", nullptr}}, true},
      {"api", json{{"chemin", "games/moi.php"}, {"corps", json::array()}}, true},
      {"api", json{{"chemin", "games/moi.php"}}, false},
      {"api", json{{"corps", json::object()}}, false},
      {"api", json{{"chemin", 3}, {"corps", json::object()}}, false},
      {"api", json{{"chemin", nullptr}, {"corps", json::object()}}, false},
      {"appel_local", json{{"url", "http://127.0.0.1:7480/"}}, true},
      {"appel_local", json{{"url", "http://127.0.0.1:7480/"}, {"corps", nullptr}}, true},
      {"appel_local", json::object(), false},
      {"installer_jeu", json{{"slug", "zandor"}, {"version", "1"}, {"inconnu", 1}}, true},
      {"installer_jeu", json{{"slug", "zandor"}}, false},
      {"installer_jeu", json{{"slug", "zandor"}, {"version", 1}}, false},
      {"ouvrir_dossier", json{{"quoi", "jeu"}, {"slug", true}}, false},
      {"relais_etat", json{{"ignore", 1}}, true},
      {"relais_etat", json::array(), false},
      {"relais_envoyer_manques", json{{"jeu", "kestrad"}}, true},
      {"relais_envoyer_manques", json{{"jeu", 7444}}, false},
      {"relais_oublier_manques", json::object(), false},
      {"relais_renvoyer", json{{"id", 3}}, true},
      {"relais_renvoyer", json{{"id", "3"}}, true},  // any JSON: the command itself refuses what names no call
      {"relais_renvoyer", json::object(), false},
  };
  for (const auto& c : cas) {
    // The lookup result is dereferenced unchecked, so a row must name an existing command.
    auto v = verifier_arguments(*trouver_commande(c.commande), c.arguments);
    EXPECT_EQ(v.has_value(), c.accepte) << c.commande << " " << c.arguments.dump();
  }
}

// Compares whole messages, so a change of wording, accents or quotation marks in them has to be
// repeated here.
TEST_F(Table, ErreursDeDecodageEtCommandeInconnueAvantToutTraitement) {
  auto r = lancer("installer_jeu", json{{"slug", "zandor"}});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "commande installer_jeu : argument « version » manquant");
  // Stops at the first failing parameter, in the parameter order.
  r = lancer("installer_jeu", json{{"slug", 1}, {"version", 2}});
  EXPECT_EQ(r.error(), "commande installer_jeu : l'argument « slug » doit être une chaîne");
  // Differs from a real command by its capital letter, which shows that names are case-sensitive.
  r = lancer("Session_ouverte", json::object());
  EXPECT_EQ(r.error(), "commande inconnue : Session_ouverte");
}

TEST_F(Table, ResultatsEtErreursNus) {
  auto r = lancer("relais_etat", json::object());
  ASSERT_TRUE(r);
  // The exact string can be compared because nlohmann::json sorts object keys by default. An
  // absent error must appear as null, not as a missing key.
  EXPECT_EQ(r->dump(), R"({"erreur":null,"journal":[],"port":7480})");
  (void)p.relais->erreur.avec([](auto& e) { e = "occupé"; });
  (void)p.relais->journal.avec([](auto& j) { j.push_front(EntreeJournal{1, "kestrad", "action", "v", "", "GET", true, "", ""}); });
  // The error and the journal entry were put straight into the shared relay state, so this checks
  // how they are reported without any relay traffic.
  r = lancer("relais_etat", json::object());
  EXPECT_EQ(r->dump(),
            R"({"erreur":"occupé","journal":[{"detail":"","heure":1,"jeu":"kestrad","methode":"GET","ok":true,)"
            R"("outil":"","route":"action","viewer":"v"}],"port":7480})");
  r = lancer("relais_vider", json::object());
  ASSERT_TRUE(r);
  // A command with nothing to return succeeds with JSON null, which is different from an error.
  EXPECT_TRUE(r->is_null());
  EXPECT_EQ(lancer("relais_etat", json::object())->at("journal").size(), 0u);
  EXPECT_EQ(lancer("session_ouverte", json::object())->dump(), "false");
}

// Calls executer directly because lancer would drain the queue and hide the difference. A sync
// command has settled by the time the call returns and queues nothing; an async one queues exactly
// one task and settles when that task runs.
TEST_F(Table, SynchronesSurLAppelantAsynchronesSurLePool) {
  bool regle = false;
  executer({app, etat, p}, "session_ouverte", json::object(), differe, [&](Resultat) { regle = true; });
  EXPECT_TRUE(regle);
  EXPECT_TRUE(en_attente.empty());
  regle = false;
  // Its result is ignored; what counts is when the callback fires.
  executer({app, etat, p}, "connexion_attendre", json::object(), differe, [&](Resultat) { regle = true; });
  EXPECT_FALSE(regle);
  ASSERT_EQ(en_attente.size(), 1u);
  en_attente.back()();
  en_attente.clear();
  EXPECT_TRUE(regle);
}

TEST_F(Table, UneExceptionDevientUneErreur) {
  // Built by hand and passed to lancer_commande, so the throwing command never enters the real
  // table.
  Commande c{"essai", GenreCommande::sync, {}, [](Contexte&, const json&) -> Resultat { throw std::runtime_error("panne"); }};
  Contexte ctx{app, etat, p};
  // The text of the exception becomes the error unchanged.
  EXPECT_EQ(lancer_commande(c, ctx, json::object()).error(), "panne");
}

TEST_F(Table, DescriptionDeLaTable) {
  auto d = description_table();
  EXPECT_EQ(d.size(), 22u);
  // "chaine" marks a string and "json" a value of any type, null included.
  EXPECT_EQ(d["api"], json::parse(R"({"genre":"async","arguments":{"chemin":"chaine","corps":"json"}})"));
  // The question mark marks an argument that may be left out, in line with the "appel_local" rows
  // accepted in DecodageDesArguments.
  EXPECT_EQ(d["appel_local"]["arguments"]["corps"], "json?");
  EXPECT_EQ(d["ouvrir_dossier"]["genre"], "sync");
  EXPECT_EQ(d["relais_renvoyer"], json::parse(R"({"genre":"async","arguments":{"id":"json"}})"));
  EXPECT_EQ(d["relais_oublier_manques"], json::parse(R"({"genre":"sync","arguments":{"jeu":"chaine"}})"));
  EXPECT_EQ(d["regler_limite_telechargement"],
            json::parse(R"({"genre":"sync","arguments":{"active":"json","mo_s":"json"}})"));
}

TEST_F(Table, LimiteDeTelechargementRefuseCeQuiNestPasUnReglageEtNeChangeRien) {
  const fs::path fichier = plateforme.racine / "donnees" / "com.vexora.games" / "reglages.json";
  // The defaults before anything is saved: limit off, value 2.
  EXPECT_EQ(lancer("limite_telechargement", json::object())->dump(), R"({"active":false,"mo_s":2.0})");
  // Stores valid settings first, so that the file exists and the refusals below have something to
  // leave untouched.
  ASSERT_TRUE(lancer("regler_limite_telechargement", json{{"active", true}, {"mo_s", 3}}));
  const std::string avant = lire_fichier(fichier).value();
  struct Cas {
    json active, mo_s;
    const char* erreur;
  };
  // Each row has one bad value, so the expected message is clear. 1 does not pass for true, and
  // "mo_s" is checked even when the limit is off. 0.09 and 1000.01 lie just outside the accepted
  // range of 0.1 to 1000.
  const std::vector<Cas> cas = {
      {"oui", 2, texte_active_refusee},
      {nullptr, 2, texte_active_refusee},
      {1, 2, texte_active_refusee},
      {false, "2", texte_limite_refusee},
      {true, nullptr, texte_limite_refusee},
      {true, 0.09, texte_limite_refusee},
      {true, 0, texte_limite_refusee},
      {true, -1, texte_limite_refusee},
      {true, 1000.01, texte_limite_refusee},
      {true, json::array({2}), texte_limite_refusee},
  };
  for (const auto& c : cas) {
    auto r = lancer("regler_limite_telechargement", json{{"active", c.active}, {"mo_s", c.mo_s}});
    ASSERT_FALSE(r) << c.active.dump() << " " << c.mo_s.dump();
    EXPECT_EQ(r.error(), c.erreur);
  }
  // Comparing the file and then the reported settings shows that the refusals changed neither. The
  // 3 sent as an integer comes back as 3.0.
  EXPECT_EQ(lire_fichier(fichier).value(), avant);
  EXPECT_EQ(lancer("limite_telechargement", json::object())->dump(), R"({"active":true,"mo_s":3.0})");

  // Both bounds are accepted; turning the limit off keeps its value for next time.
  EXPECT_EQ(lancer("regler_limite_telechargement", json{{"active", true}, {"mo_s", 0.1}})->dump(),
            R"({"active":true,"mo_s":0.1})");
  EXPECT_EQ(lancer("regler_limite_telechargement", json{{"active", false}, {"mo_s", 1000}})->dump(),
            R"({"active":false,"mo_s":1000.0})");
  // A new Etat has seen none of the commands above, so reading the last values through it shows
  // that they outlive the state that set them.
  Etat redemarre;
  EXPECT_EQ(lire_reglages(app, redemarre), (Reglages{false, 1000}));
}

// Follows the limit through its two conditions, the setting and a running game, changing one at a
// time. Order matters: every step builds on the games launched and settings stored before it.
TEST_F(Table, LimiteEnVigueurSeulementQuandActiveEtQuUnJeuLanceTourne) {
  const auto dossier_jeu = plateforme.racine / "donnees" / "com.vexora.games" / "jeux" / "vexora-kestrad";
  fs::create_directories(dossier_jeu);
  std::ofstream(dossier_jeu / "VEXORA KESTRAD.exe") << "jeu";
  // 1.5 * 1048576, so one "mo" counts as 1024 * 1024 bytes.
  const std::uint64_t un_mo_et_demi = 1572864;

  EXPECT_EQ(limite_en_vigueur(app, etat), std::nullopt);
  ASSERT_TRUE(lancer("lancer_jeu", json{{"slug", "vexora-kestrad"}}));
  EXPECT_EQ(limite_en_vigueur(app, etat), std::nullopt) << "off by default";
  ASSERT_TRUE(lancer("regler_limite_telechargement", json{{"active", true}, {"mo_s", 1.5}}));
  // The game was launched before the limit was turned on, so the setting applies without a
  // relaunch.
  EXPECT_EQ(limite_en_vigueur(app, etat), un_mo_et_demi);
  // Launching the same slug again adds a second entry to tournent. Each flag stands for one
  // launch, and clearing it plays the part of that game exiting.
  ASSERT_TRUE(lancer("lancer_jeu", json{{"slug", "vexora-kestrad"}}));
  *plateforme.tournent[0] = false;
  EXPECT_EQ(limite_en_vigueur(app, etat), un_mo_et_demi) << "the second game still runs";
  *plateforme.tournent[1] = false;
  // The setting is still on; with both games ended there is nothing left to limit for.
  EXPECT_EQ(limite_en_vigueur(app, etat), std::nullopt);
  ASSERT_TRUE(lancer("lancer_jeu", json{{"slug", "vexora-kestrad"}}));
  // A later launch brings the limit back without setting it again.
  EXPECT_EQ(limite_en_vigueur(app, etat), un_mo_et_demi);
  ASSERT_TRUE(lancer("regler_limite_telechargement", json{{"active", false}, {"mo_s", 1.5}}));
  // The third game is still running, so turning the setting off is what lifts the limit.
  EXPECT_EQ(limite_en_vigueur(app, etat), std::nullopt);
}

}  // namespace
}  // namespace vxg
