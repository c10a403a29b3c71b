#pragma once
// Address rules of the window: what stays in the web view, what the opener hands to the system.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vxg::shell {

// The application's own origin: the shell's scheme and a fixed host.
inline constexpr std::string_view schema_application = "vexora";
inline constexpr std::string_view origine_application = "vexora://app";
inline constexpr std::string_view page_accueil = "vexora://app/index.html";

// "scheme://host[:port]" of a canonical absolute URL, scheme and host lower-cased, default port
// dropped; nothing for an address without an authority.
std::optional<std::string> origine(std::string_view url);

// The address as the URL parser writes it back, so that the text checked is the text used; nothing
// when the parser refuses it.
std::optional<std::string> reserialiser(std::string_view url);

// The opener opens only http, https, mailto and tel addresses; anything else is refused.
std::expected<void, std::string> verifier_adresse_ouvrable(std::string_view url);

// The text to hand to the system for `url`: checked as written, written back by the URL parser and
// checked again. The opener gets this text, never `url` itself.
std::expected<std::string, std::string> adresse_ouvrable(std::string_view url);

enum class Navigation { autoriser, refuser, ouvrir_dehors };

struct DemandeNavigation {
  std::string_view url;
  bool clic_lien = false;         // a link was followed (a frame's own navigation counts as one)
  bool nouvelle_fenetre = false;  // target "_blank", window.open, …
  bool geste = false;             // the user's own click or key started it, not a script
  bool cadre_principal = false;   // the window's page itself, not a frame inside it
};

// The window's page keeps the application's origin; the service origin loads only into frames (the
// overlay pages), never from a link click. A refused link goes to the opener when it may, and only
// when the user started it: a script in a frame opens nothing. The address is judged as the URL
// parser writes it back.
Navigation decider_navigation(const DemandeNavigation& demande, std::string_view origine_service);

}  // namespace vxg::shell
