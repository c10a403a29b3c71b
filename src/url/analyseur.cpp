#include <algorithm>

#include "erreurs/erreurs.hpp"
#include "texte/utf8.hpp"
#include "url/pourcent.hpp"
#include "url/url.hpp"

namespace vxg::url {

namespace {

enum class Etat {
  debut_schema,
  schema,
  sans_schema,
  relatif_special_ou_autorite,
  chemin_ou_autorite,
  relatif,
  barre_relative,
  barres_autorite_speciale,
  autorite_speciale_sans_barres,
  autorite,
  hote,
  port,
  fichier,
  barre_fichier,
  hote_fichier,
  debut_chemin,
  chemin,
  chemin_opaque,
  requete,
  fragment,
};

constexpr char32_t fin_entree = 0xFFFFFFFF;

bool est_alpha(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool est_chiffre(char32_t c) { return c >= U'0' && c <= U'9'; }
char32_t minuscule(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

bool lettre_de_lecteur(std::u32string_view s) {
  return s.size() == 2 && est_alpha(s[0]) && (s[1] == U':' || s[1] == U'|');
}
bool lettre_de_lecteur_normalisee(std::string_view s) {
  return s.size() == 2 && est_alpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}
// "C:" at the start of what is left, followed by nothing or a delimiter.
bool commence_par_lettre_de_lecteur(std::u32string_view s) {
  if (s.size() < 2 || !lettre_de_lecteur(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char32_t c = s[2];
  return c == U'/' || c == U'\\' || c == U'?' || c == U'#';
}

bool egal_sans_casse(std::u32string_view a, std::u32string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char32_t x, char32_t y) {
           return minuscule(x) == minuscule(y);
         });
}
bool segment_point(std::u32string_view s) { return s == U"." || egal_sans_casse(s, U"%2e"); }
bool segment_deux_points(std::u32string_view s) {
  return s == U".." || egal_sans_casse(s, U".%2e") || egal_sans_casse(s, U"%2e.") ||
         egal_sans_casse(s, U"%2e%2e");
}

std::u32string preparer(std::string_view entree) {
  auto points = texte::decoder_utf8(entree);
  // Leading and trailing C0 controls and spaces go; tabs and newlines go everywhere.
  const auto premier = std::find_if(points.begin(), points.end(), [](char32_t c) { return c > 0x20; });
  points.erase(points.begin(), premier);
  while (!points.empty() && points.back() <= 0x20) points.pop_back();
  std::erase_if(points, [](char32_t c) { return c == 0x09 || c == 0x0A || c == 0x0D; });
  return points;
}

class Analyseur {
 public:
  Analyseur(std::u32string entree, const Url* base) : entree_(std::move(entree)), base_(base) {}

  std::expected<Url, std::string> executer();

 private:
  char32_t courant() const {
    return position_ < static_cast<std::ptrdiff_t>(entree_.size()) ? entree_[static_cast<std::size_t>(position_)]
                                                                    : fin_entree;
  }
  // Code points after the current one.
  std::u32string_view reste() const {
    const auto suivant = static_cast<std::size_t>(position_ + 1);
    return suivant <= entree_.size() ? std::u32string_view(entree_).substr(suivant) : std::u32string_view();
  }
  std::u32string_view depuis_courant() const {
    const auto ici = static_cast<std::size_t>(position_);
    return ici <= entree_.size() ? std::u32string_view(entree_).substr(ici) : std::u32string_view();
  }
  std::vector<std::string>& segments() { return std::get<std::vector<std::string>>(url_.chemin); }
  bool special() const { return url_.est_special(); }
  bool separateur_special(char32_t c) const { return special() && c == U'\\'; }
  void raccourcir_chemin();

  // Each returns an error to stop the parse, or nothing to go on.
  std::expected<void, std::string> etape(char32_t c);
  std::expected<void, std::string> etape_autorite(char32_t c);
  std::expected<void, std::string> etape_hote(char32_t c);
  std::expected<void, std::string> etape_port(char32_t c);
  std::expected<void, std::string> etape_fichier(char32_t c);
  std::expected<void, std::string> etape_hote_fichier(char32_t c);
  void etape_chemin(char32_t c);

  std::u32string entree_;
  const Url* base_;
  Url url_;
  Etat etat_ = Etat::debut_schema;
  std::u32string tampon_;
  std::ptrdiff_t position_ = 0;
  bool arobase_vue_ = false;
  bool entre_crochets_ = false;
  bool mot_de_passe_vu_ = false;
};

void Analyseur::raccourcir_chemin() {
  auto& chemin = segments();
  if (url_.schema == "file" && chemin.size() == 1 && lettre_de_lecteur_normalisee(chemin[0])) return;
  if (!chemin.empty()) chemin.pop_back();
}

std::expected<Url, std::string> Analyseur::executer() {
  // A step may move the position back to read code points again; the run ends once a step
  // leaves it on the end of the input.
  while (true) {
    if (auto resultat = etape(courant()); !resultat) return std::unexpected(resultat.error());
    if (position_ >= static_cast<std::ptrdiff_t>(entree_.size())) break;
    ++position_;
  }
  return std::move(url_);
}

std::expected<void, std::string> Analyseur::etape(char32_t c) {
  switch (etat_) {
    case Etat::debut_schema:
      if (est_alpha(c)) {
        tampon_.push_back(minuscule(c));
        etat_ = Etat::schema;
      } else {
        etat_ = Etat::sans_schema;
        --position_;
      }
      return {};

    case Etat::schema:
      if (est_alpha(c) || est_chiffre(c) || c == U'+' || c == U'-' || c == U'.') {
        tampon_.push_back(minuscule(c));
      } else if (c == U':') {
        url_.schema = texte::encoder_utf8(tampon_);
        tampon_.clear();
        if (url_.schema == "file") {
          etat_ = Etat::fichier;
        } else if (special() && base_ && base_->schema == url_.schema) {
          etat_ = Etat::relatif_special_ou_autorite;
        } else if (special()) {
          etat_ = Etat::barres_autorite_speciale;
        } else if (reste().starts_with(U'/')) {
          etat_ = Etat::chemin_ou_autorite;
          ++position_;
        } else {
          url_.chemin = std::string();
          etat_ = Etat::chemin_opaque;
        }
      } else {
        // Not a scheme after all: read the whole input again as a relative reference.
        tampon_.clear();
        etat_ = Etat::sans_schema;
        position_ = -1;
      }
      return {};

    case Etat::sans_schema:
      if (!base_ || (base_->a_chemin_opaque() && c != U'#'))
        return base_ ? echec<Erreur::url_relative_sans_chemin>() : echec<Erreur::url_schema_manquant>();
      if (base_->a_chemin_opaque()) {
        url_.schema = base_->schema;
        url_.chemin = base_->chemin;
        url_.requete = base_->requete;
        url_.fragment = std::string();
        etat_ = Etat::fragment;
      } else {
        etat_ = base_->schema != "file" ? Etat::relatif : Etat::fichier;
        --position_;
      }
      return {};

    case Etat::relatif_special_ou_autorite:
      if (c == U'/' && reste().starts_with(U'/')) {
        etat_ = Etat::autorite_speciale_sans_barres;
        ++position_;
      } else {
        etat_ = Etat::relatif;
        --position_;
      }
      return {};

    case Etat::chemin_ou_autorite:
      if (c == U'/') {
        etat_ = Etat::autorite;
      } else {
        etat_ = Etat::chemin;
        --position_;
      }
      return {};

    case Etat::relatif:
      url_.schema = base_->schema;
      if (c == U'/' || separateur_special(c)) {
        etat_ = Etat::barre_relative;
      } else {
        url_.nom_utilisateur = base_->nom_utilisateur;
        url_.mot_de_passe = base_->mot_de_passe;
        url_.hote = base_->hote;
        url_.numero_port = base_->numero_port;
        url_.chemin = base_->chemin;
        url_.requete = base_->requete;
        if (c == U'?') {
          url_.requete = std::string();
          etat_ = Etat::requete;
        } else if (c == U'#') {
          url_.fragment = std::string();
          etat_ = Etat::fragment;
        } else if (c != fin_entree) {
          url_.requete.reset();
          raccourcir_chemin();
          etat_ = Etat::chemin;
          --position_;
        }
      }
      return {};

    case Etat::barre_relative:
      if (special() && (c == U'/' || c == U'\\')) {
        etat_ = Etat::autorite_speciale_sans_barres;
      } else if (c == U'/') {
        etat_ = Etat::autorite;
      } else {
        url_.nom_utilisateur = base_->nom_utilisateur;
        url_.mot_de_passe = base_->mot_de_passe;
        url_.hote = base_->hote;
        url_.numero_port = base_->numero_port;
        etat_ = Etat::chemin;
        --position_;
      }
      return {};

    case Etat::barres_autorite_speciale:
      etat_ = Etat::autorite_speciale_sans_barres;
      if (c == U'/' && reste().starts_with(U'/')) {
        ++position_;
      } else {
        --position_;
      }
      return {};

    case Etat::autorite_speciale_sans_barres:
      if (c != U'/' && c != U'\\') {
        etat_ = Etat::autorite;
        --position_;
      }
      return {};

    case Etat::autorite:
      return etape_autorite(c);
    case Etat::hote:
      return etape_hote(c);
    case Etat::port:
      return etape_port(c);
    case Etat::fichier:
      return etape_fichier(c);

    case Etat::barre_fichier:
      if (c == U'/' || c == U'\\') {
        etat_ = Etat::hote_fichier;
      } else {
        if (base_ && base_->schema == "file") {
          url_.hote = base_->hote;
          const auto* chemin_base = std::get_if<std::vector<std::string>>(&base_->chemin);
          if (!commence_par_lettre_de_lecteur(depuis_courant()) && chemin_base && !chemin_base->empty() &&
              lettre_de_lecteur_normalisee(chemin_base->front()))
            segments().push_back(chemin_base->front());
        }
        etat_ = Etat::chemin;
        --position_;
      }
      return {};

    case Etat::hote_fichier:
      return etape_hote_fichier(c);

    case Etat::debut_chemin:
      if (special()) {
        etat_ = Etat::chemin;
        if (c != U'/' && c != U'\\') --position_;
      } else if (c == U'?') {
        url_.requete = std::string();
        etat_ = Etat::requete;
      } else if (c == U'#') {
        url_.fragment = std::string();
        etat_ = Etat::fragment;
      } else if (c != fin_entree) {
        etat_ = Etat::chemin;
        if (c != U'/') --position_;
      }
      return {};

    case Etat::chemin:
      etape_chemin(c);
      return {};

    case Etat::chemin_opaque: {
      auto& opaque = std::get<std::string>(url_.chemin);
      if (c == U'?') {
        url_.requete = std::string();
        etat_ = Etat::requete;
      } else if (c == U'#') {
        url_.fragment = std::string();
        etat_ = Etat::fragment;
      } else if (c == U' ' && (reste().starts_with(U'?') || reste().starts_with(U'#'))) {
        // Encoded so that the path keeps its trailing space once the query or fragment is dropped.
        opaque += "%20";
      } else if (c != fin_entree) {
        ajouter_encode(opaque, c, Ensemble::controle_c0);
      }
      return {};
    }

    case Etat::requete:
      if (c == U'#' || c == fin_entree) {
        const auto ensemble = special() ? Ensemble::requete_speciale : Ensemble::requete;
        for (const char32_t point : tampon_) ajouter_encode(*url_.requete, point, ensemble);
        tampon_.clear();
        if (c == U'#') {
          url_.fragment = std::string();
          etat_ = Etat::fragment;
        }
      } else {
        tampon_.push_back(c);
      }
      return {};

    case Etat::fragment:
      if (c != fin_entree) ajouter_encode(*url_.fragment, c, Ensemble::fragment);
      return {};
  }
  return {};
}

std::expected<void, std::string> Analyseur::etape_autorite(char32_t c) {
  if (c == U'@') {
    if (arobase_vue_) tampon_.insert(0, U"%40");
    arobase_vue_ = true;
    for (const char32_t point : tampon_) {
      if (point == U':' && !mot_de_passe_vu_) {
        mot_de_passe_vu_ = true;
        continue;
      }
      ajouter_encode(mot_de_passe_vu_ ? url_.mot_de_passe : url_.nom_utilisateur, point,
                     Ensemble::infos_utilisateur);
    }
    tampon_.clear();
  } else if (c == fin_entree || c == U'/' || c == U'?' || c == U'#' || separateur_special(c)) {
    if (arobase_vue_ && tampon_.empty()) return echec<Erreur::url_hote_manquant_apres_identifiants>();
    // Read the buffered text again, this time as the host.
    position_ -= static_cast<std::ptrdiff_t>(tampon_.size()) + 1;
    tampon_.clear();
    etat_ = Etat::hote;
  } else {
    tampon_.push_back(c);
  }
  return {};
}

std::expected<void, std::string> Analyseur::etape_hote(char32_t c) {
  if (c == U':' && !entre_crochets_) {
    if (tampon_.empty()) return echec<Erreur::url_hote_manquant>();
    auto hote = analyser_hote(texte::encoder_utf8(tampon_), !special());
    if (!hote) return echec<Erreur::url_hote_invalide>(hote.error());
    url_.hote = std::move(*hote);
    tampon_.clear();
    etat_ = Etat::port;
  } else if (c == fin_entree || c == U'/' || c == U'?' || c == U'#' || separateur_special(c)) {
    --position_;
    if (special() && tampon_.empty()) return echec<Erreur::url_hote_manquant>();
    auto hote = analyser_hote(texte::encoder_utf8(tampon_), !special());
    if (!hote) return echec<Erreur::url_hote_invalide>(hote.error());
    url_.hote = std::move(*hote);
    tampon_.clear();
    etat_ = Etat::debut_chemin;
  } else {
    if (c == U'[') entre_crochets_ = true;
    if (c == U']') entre_crochets_ = false;
    tampon_.push_back(c);
  }
  return {};
}

std::expected<void, std::string> Analyseur::etape_port(char32_t c) {
  if (est_chiffre(c)) {
    tampon_.push_back(c);
  } else if (c == fin_entree || c == U'/' || c == U'?' || c == U'#' || separateur_special(c)) {
    if (!tampon_.empty()) {
      std::uint32_t valeur = 0;
      for (const char32_t chiffre : tampon_) {
        valeur = valeur * 10 + (chiffre - U'0');
        if (valeur > 65535) return echec<Erreur::url_port_trop_grand>();
      }
      const auto port = static_cast<std::uint16_t>(valeur);
      if (port_par_defaut(url_.schema) == port) {
        url_.numero_port.reset();
      } else {
        url_.numero_port = port;
      }
      tampon_.clear();
    }
    etat_ = Etat::debut_chemin;
    --position_;
  } else {
    return echec<Erreur::url_port_non_numerique>();
  }
  return {};
}

std::expected<void, std::string> Analyseur::etape_fichier(char32_t c) {
  url_.schema = "file";
  url_.hote = HoteVide{};
  if (c == U'/' || c == U'\\') {
    etat_ = Etat::barre_fichier;
  } else if (base_ && base_->schema == "file") {
    url_.hote = base_->hote;
    url_.chemin = base_->chemin;
    url_.requete = base_->requete;
    if (c == U'?') {
      url_.requete = std::string();
      etat_ = Etat::requete;
    } else if (c == U'#') {
      url_.fragment = std::string();
      etat_ = Etat::fragment;
    } else if (c != fin_entree) {
      url_.requete.reset();
      if (!commence_par_lettre_de_lecteur(depuis_courant())) {
        raccourcir_chemin();
      } else {
        segments().clear();
      }
      etat_ = Etat::chemin;
      --position_;
    }
  } else {
    etat_ = Etat::chemin;
    --position_;
  }
  return {};
}

std::expected<void, std::string> Analyseur::etape_hote_fichier(char32_t c) {
  if (c == fin_entree || c == U'/' || c == U'\\' || c == U'?' || c == U'#') {
    --position_;
    if (lettre_de_lecteur(tampon_)) {
      // "file://C:/x": the drive letter stays in the buffer and becomes the first path segment.
      etat_ = Etat::chemin;
    } else if (tampon_.empty()) {
      url_.hote = HoteVide{};
      etat_ = Etat::debut_chemin;
    } else {
      auto hote = analyser_hote(texte::encoder_utf8(tampon_), false);
      if (!hote) return echec<Erreur::url_hote_invalide>(hote.error());
      if (const auto* domaine = std::get_if<Domaine>(&*hote); domaine && domaine->ascii == "localhost")
        *hote = HoteVide{};
      url_.hote = std::move(*hote);
      tampon_.clear();
      etat_ = Etat::debut_chemin;
    }
  } else {
    tampon_.push_back(c);
  }
  return {};
}

void Analyseur::etape_chemin(char32_t c) {
  const bool fin_segment = c == fin_entree || c == U'/' || separateur_special(c) || c == U'?' || c == U'#';
  if (!fin_segment) {
    std::string encode;
    ajouter_encode(encode, c, Ensemble::chemin);
    tampon_.append(encode.begin(), encode.end());
    return;
  }
  const bool barre = c == U'/' || separateur_special(c);
  auto& chemin = segments();
  if (segment_deux_points(tampon_)) {
    raccourcir_chemin();
    if (!barre) chemin.push_back({});
  } else if (segment_point(tampon_)) {
    if (!barre) chemin.push_back({});
  } else {
    if (url_.schema == "file" && chemin.empty() && lettre_de_lecteur(tampon_)) tampon_[1] = U':';
    chemin.push_back(texte::encoder_utf8(tampon_));
  }
  tampon_.clear();
  if (c == U'?') {
    url_.requete = std::string();
    etat_ = Etat::requete;
  } else if (c == U'#') {
    url_.fragment = std::string();
    etat_ = Etat::fragment;
  }
}

}  // namespace

std::expected<Url, std::string> analyser(std::string_view entree, const Url* base) {
  return Analyseur(preparer(entree), base).executer();
}

}  // namespace vxg::url
