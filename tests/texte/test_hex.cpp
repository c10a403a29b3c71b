#include <gtest/gtest.h>

#include "texte/hex.hpp"

namespace vxg::texte {
namespace {

TEST(Hex, ValeurDesChiffres) {
  struct Cas {
    char32_t c;
    int valeur;
  };
  // The neighbours of each range, and look-alikes beyond ASCII that a narrowing would turn into a digit.
  const Cas table[] = {
      {U'0', 0},    {U'9', 9},    {U'a', 10},   {U'f', 15},    {U'A', 10},    {U'F', 15},    {U'c', 12},
      {U'/', -1},   {U':', -1},   {U'@', -1},   {U'G', -1},    {U'`', -1},    {U'g', -1},    {U' ', -1},
      {0, -1},      {0x130, -1},  {0x141, -1},  {0x161, -1},   {0xFF10, -1},  {0xFF21, -1},  {0x10030, -1},
  };
  for (const auto& c : table) EXPECT_EQ(valeur_hex(c.c), c.valeur) << std::hex << static_cast<std::uint32_t>(c.c);
}

TEST(Hex, OctetsAuDelaDeAscii) {
  // As `char` these bytes are negative where char is signed: none is a digit.
  for (int o = 0x80; o <= 0xFF; ++o) EXPECT_EQ(valeur_hex(static_cast<char>(o)), -1) << o;
  EXPECT_EQ(valeur_hex('7'), 7);
  EXPECT_EQ(valeur_hex('e'), 14);
  EXPECT_EQ(valeur_hex('E'), 14);
}

}  // namespace
}  // namespace vxg::texte
