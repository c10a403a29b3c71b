// Plain GETs: games.json, the update manifest, archives and their signatures, overlay pages.
#include <sodium.h>

#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

#include "etat/fichier_atomique.hpp"
#include "pages.hpp"
#include "plages.hpp"
#include "routes.hpp"

namespace vxg::demo {
namespace {

using nlohmann::json;

// Bytes read and sent per step when no throttle is set; the throttled case works out its own size
// in telechargement.
constexpr std::size_t taille_morceau = 64 * 1024;

// Two sources for one address: the file on disk if there is one, otherwise a list built from the
// built-in catalogue.
void games_json(Noyau& n, httplib::Response& res) {
  // A games.json put beside the archives is served as it is.
  const auto fichier = n.dossier_archives() / "games.json";
  // With an error code the test does not throw: a path that cannot be examined counts as no file
  // and the built list is served.
  std::error_code ec;
  if (std::filesystem::is_regular_file(fichier, ec)) {
    // Once the file is known to exist, a failed read answers 500 instead of falling back to the
    // built list, which could contradict the file.
    auto texte = lire_fichier(fichier);
    if (!texte) return repondre_json(res, erreur(500, "stockage"));
    res.set_content(*texte, "application/json; charset=utf-8");
    return;
  }
  json liste = json::array();
  for (const auto& jeu : catalogue())
    liste.push_back({{"id", jeu.slug}, {"version", "1.0.0"}, {"size", "40 Mo"}, {"name", jeu.nom}});
  res.set_content(liste.dump(), "application/json; charset=utf-8");
}

// The installer's signature as the updater reads it: the minisign text, base64-encoded once more.
std::string signature_installateur(Noyau& n, const std::string& fichier) {
  auto texte = lire_fichier(n.dossier_archives() / (fichier + ".sig"));
  if (!texte) return {};
  // The encoded length counts a final NUL that sodium_bin2base64 writes, so the buffer must have
  // room for it: 3 bytes of text need 4 characters plus the NUL, 5 in all.
  std::string b64(sodium_base64_ENCODED_LEN(texte->size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(texte->data()), texte->size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // Drops that NUL, which would otherwise end up inside the JSON string.
  b64.resize(b64.size() - 1);
  return b64;
}

void manifeste(Noyau& n, httplib::Response& res) {
  const std::string& v = n.reglages().version_offerte;
  json plateformes = json::object();
  for (const auto& [cible, fichier] : {std::pair<std::string, std::string>{"linux-x86_64", "vexora-games_" + v + "_amd64.AppImage"},
                                      {"windows-x86_64", "VexoraGames-" + v + "-setup.exe"}})
    plateformes[cible] = {{"url", n.origine() + "/telechargements/" + fichier},
                          {"signature", signature_installateur(n, fichier)}};
  json m = {{"version", v}, {"notes", "Version " + v + " de Vexora Games."}, {"pub_date", "2025-01-01T00:00:00Z"},
            {"platforms", plateformes}};
  res.set_content(m.dump(), "application/json; charset=utf-8");
}

void telechargement(Noyau& n, const httplib::Request& req, httplib::Response& res) {
  // The route's pattern admits no slash and no leading dot, so this is a single name directly in
  // the archives folder. Loosening the pattern would break that.
  std::string nom = req.matches[1];
  // Done before anything else, so the path, type, validators and attachment name below all
  // describe the signature and not the archive.
  if (req.get_param_value("sig") == "1") nom += ".sig";
  const auto chemin = n.dossier_archives() / nom;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chemin, ec)) {
    res.status = 404;
    res.set_content("introuvable", "text/plain; charset=utf-8");
    return;
  }
  const auto taille = std::filesystem::file_size(chemin, ec);
  const auto modifie = std::filesystem::last_write_time(chemin, ec);
  // Shared because the content provider outlives this call and is stored in a copyable
  // std::function, while a stream cannot be copied.
  auto flux = std::make_shared<std::ifstream>(chemin, std::ios::binary);
  if (ec || !*flux) {
    res.status = 500;
    res.set_content("illisible", "text/plain; charset=utf-8");
    return;
  }
  res.set_header("Content-Disposition", "attachment; filename=\"" + nom + "\"");
  const char* type = nom.ends_with(".zip") ? "application/zip"
                     : nom.ends_with(".sig") ? "text/plain; charset=utf-8"
                                             : "application/octet-stream";
  // A cut download continues with the rest of the file, if the file is still the same.
  const Validateurs v = validateurs(taille, modifie);
  // Set before the range is decided, so that 200, 206 and 416 answers all carry the validators a
  // later If-Range can quote.
  res.set_header("ETag", v.etag);
  res.set_header("Last-Modified", v.date);
  res.set_header("Accept-Ranges", "bytes");
  const Plage plage = plage_demandee(req.get_header_value("Range"), req.get_header_value("If-Range"), v, taille);
  // httplib would cut any body by the Range it parsed itself; this handler has decided already.
  const_cast<httplib::Request&>(req).ranges.clear();
  if (plage.sorte == SortePlage::insatisfiable) {
    // The body stays empty; the header gives the real size, from which the client can ask again.
    res.status = 416;
    res.set_header("Content-Range", "bytes */" + std::to_string(taille));
    return;
  }
  const std::uint64_t debut = plage.sorte == SortePlage::partiel ? plage.debut : 0;
  // The last byte is included, hence the + 1: bytes 100 to 199 of a 1000-byte file give a length
  // of 100 and "bytes 100-199/1000".
  const std::uint64_t longueur = plage.sorte == SortePlage::partiel ? plage.fin - plage.debut + 1 : taille;
  res.status = plage.sorte == SortePlage::partiel ? 206 : 200;
  if (plage.sorte == SortePlage::partiel)
    res.set_header("Content-Range", "bytes " + std::to_string(plage.debut) + "-" + std::to_string(plage.fin) + "/" +
                                        std::to_string(taille));
  // Streamed from the disk: memory stays flat whatever the archive's size.
  // A throttled service lets a person (and the window suite) watch a download make progress.
  const std::size_t debit = n.reglages().debit;
  // A tenth of a second's worth, matching the 100 ms pause before each piece: 50 KiB/s gives 5120
  // bytes. The floor of 1024 means that settings below 10 all send at about 10 KiB/s.
  const std::size_t morceau = debit ? std::max<std::size_t>(1024, debit * 1024 / 10) : taille_morceau;
  // The library calls this repeatedly until the announced length is sent; each call may write less
  // than what remains.
  res.set_content_provider(static_cast<std::size_t>(longueur), type,
                           [flux, debit, morceau, depart = debut](std::size_t position, std::size_t reste,
                                                                  httplib::DataSink& sink) {
                             if (debit) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                             std::vector<char> tampon(std::min(reste, morceau));
                             // Position counts from the start of the body, not of the file: a
                             // range starting at 100 reads its first byte at 100.
                             flux->seekg(static_cast<std::streamoff>(depart + position));
                             flux->read(tampon.data(), static_cast<std::streamsize>(tampon.size()));
                             const auto lu = flux->gcount();
                             // Nothing left to read although bytes are still owed, as when the
                             // file shrank during the transfer: false ends it, since the announced
                             // length can no longer be met.
                             if (lu <= 0) return false;
                             return sink.write(tampon.data(), static_cast<std::size_t>(lu));
                           });
}

// The overlay a streamer lays over the game in their broadcasting tool: one tile per action.
void page_overlay(const httplib::Request& req, httplib::Response& res) {
  const Jeu* jeu = jeu_par_court(catalogue(), std::string(req.matches[1]));
  if (!jeu) return repondre_html(res, 404, page_html("Overlay", "<h1>Jeu inconnu</h1>"));
  std::string cases;
  for (const auto& route : jeu->routes) {
    // Routes that go without a viewer's handle get no tile.
    if (route_sans_pseudo(*jeu, route)) continue;
    cases += "<div class=\"case\" data-route=\"" + echapper_html(route) + "\"><b>" + echapper_html(route) +
             "</b><span>—</span></div>";
  }
  std::string html =
      "<!doctype html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Overlay " + echapper_html(jeu->nom) +
      "</title><style>"
      "html,body{margin:0;width:1080px;height:1920px;background:transparent;overflow:hidden;"
      "font:28px system-ui,sans-serif;color:#fff}"
      "h1{margin:48px;font-size:56px;text-shadow:0 4px 12px #000}"
      ".grille{display:grid;grid-template-columns:repeat(3,1fr);gap:24px;margin:0 48px}"
      ".case{background:rgba(7,8,12,.72);border:3px solid #25f4ee;border-radius:24px;padding:28px;"
      "display:flex;flex-direction:column;gap:12px;text-transform:uppercase}"
      ".case span{color:#9aa4b8;text-transform:none}"
      "</style></head><body><h1>" +
      echapper_html(jeu->nom) + "</h1><div class=\"grille\">" + cases + "</div></body></html>";
  repondre_html(res, 200, html);
}

}  // namespace

// The handlers keep a reference to the Noyau, which must therefore outlive the server's last
// request.
void ajouter_fichiers(Noyau& n, httplib::Server& s) {
  s.Get("/launcher/games.json", [&n](const httplib::Request&, httplib::Response& r) { games_json(n, r); });
  s.Get("/games-launcher/latest.json", [&n](const httplib::Request&, httplib::Response& r) { manifeste(n, r); });
  s.Get("/telechargements/([A-Za-z0-9][A-Za-z0-9._-]*)",
        [&n](const httplib::Request& q, httplib::Response& r) { telechargement(n, q, r); });
  s.Get("/launcher/([a-z0-9]+)/overlay/", [](const httplib::Request& q, httplib::Response& r) { page_overlay(q, r); });
}

}  // namespace vxg::demo
