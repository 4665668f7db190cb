#pragma once
// The shipped component catalogue, built as stations in code and written
// with the program's component writer: one file per component in
// <program folder>/Components, named in ASCII without a capital "U".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Katalogkomponente {
  std::string Datei;  // "foerderband.cmp"
  std::string Gruppe;
  std::string Bezeichnung;
};

// The colour of the signal lamp's dome (0xAARRGGBB).
inline constexpr std::uint32_t MeldeleuchtenFarbe = 0xFF0C600Cu;

// The components the catalogue ships, in writing order.
std::vector<Katalogkomponente> Katalogkomponenten();

// Writes every component into ordner/Components (the textures they use are
// taken from quelle/Texture); false on the first that fails.
bool SchreibeKatalogkomponenten(const std::filesystem::path& ordner, const std::filesystem::path& quelle);
