#pragma once
#include <expected>
#include <functional>
#include <map>
#include <string>

#include "etat/application.hpp"

namespace vxg {

// slug → installed version text.
using Installes = std::map<std::string, std::string>;

// installes.json, read leniently: anything but an object of strings reads as empty.
Installes lire_installes(const Application& app);
// Rewrites installes.json whole (pretty, two-space indent, "{}" when empty, no final line break).
std::expected<void, std::string> ecrire_installes(const Application& app, const Installes& installes);
// Read, change and rewrite under one process-wide lock, so that two commands changing the registry
// at once (an installation finishing during an uninstall) both keep their change.
std::expected<void, std::string> modifier_installes(const Application& app,
                                                    const std::function<void(Installes&)>& changement);
// The exact bytes written for a registry.
std::string serialiser_installes(const Installes& installes);

}  // namespace vxg
