#pragma once
// The answer of a command whose behaviour is not built yet: a clear error, never a fake success.
namespace vxg {
inline constexpr const char* texte_pas_encore = "pas encore disponible";
}
