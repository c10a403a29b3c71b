import { describe, expect, it } from 'vitest';
import { phrasesErreur } from '../../outils/erreurs/phrases-cpp';

const textes = (sources: Record<string, string>) => phrasesErreur(sources).map((p) => p.morceaux.join('{}')).sort();

describe('collecting the error sentences of C++ sources', () => {
  it.each<[string, Record<string, string>, string[]]>([
    ['a literal, a sum with holes, comments and quotes in char literals left out', {
      'a.cpp': `// std::unexpected("pas ceci")
        /* std::unexpected("ni ceci") */
        auto f(char c) { if (c == '"') return std::unexpected(std::string("Jeu inconnu"));
          return std::unexpected("Lancement impossible : " + lance.error()); }`,
    }, ['Jeu inconnu', 'Lancement impossible : {}']],
    ['a constant of another file and one of the same file, numbers as holes', {
      'a.hpp': 'inline constexpr const char* texte_x =\n    "Archive corrompue, réessaie";',
      'b.cpp': `constexpr const char* prefixe = "Serveur injoignable : ";
        auto g() { if (a) return std::unexpected(std::string(texte_x));
          return std::unexpected(prefixe + std::to_string(n) + " Mo"); }`,
    }, ['Archive corrompue, réessaie', 'Serveur injoignable : {} Mo']],
    ['both branches of a condition', {
      'a.cpp': 'auto h() { return std::unexpected((vus ? "Interrompu : " : prefixe) + r.error()); }\nconstexpr const char* prefixe = "Injoignable : ";',
    }, ['Injoignable : {}', 'Interrompu : {}']],
    ['a parameter followed through the calls of its function, a one-return builder of the same file', {
      'a.cpp': `bool refuser(std::string texte) { echec_ = std::move(texte); return false; }
        std::string port_occupe(int port, const std::string& raison) { return "Le port " + std::to_string(port) + " est pris (" + raison + ")."; }
        auto k() { if (x) return refuser("Écriture impossible : " + systeme(errno));
          if (y) return std::unexpected(port_occupe(7480, e.message()));
          if (echec_) return std::unexpected(*echec_); }`,
    }, ['Le port {} est pris ({}).', 'Écriture impossible : {}']],
    ['a type named unexpected is no call; a text made only of holes is dropped', {
      'a.cpp': 'std::unexpected<std::string> refus(const char* r) { return std::unexpected(std::string("IPv6 : ") + r); }\nauto m() { return std::unexpected(autre.error()); }',
    }, ['IPv6 : {}']],
  ])('%s', (_nom, sources, attendus) => {
    expect(textes(sources)).toEqual(attendus.sort());
  });
});
