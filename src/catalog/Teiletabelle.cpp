#include "catalog/Teiletabelle.h"

#include "model/Globals.h"

namespace {

// kg/m³, in the order of the material table.
constexpr double Dichten[AnzahlMaterialien] = {7900.0, 2710.0, 8400.0, 1350.0, 1190.0, 700.0};

}  // namespace

bool IstTeil(int gruppe, int teil) {
  return gruppe >= 0 && gruppe < Teiletabelle.Gruppenanzahl && gruppe < MaxTeilegruppen && teil >= 0 &&
         teil < Teiletabelle.Teileanzahl[gruppe] && teil < TeileProGruppe;
}

std::int32_t FormwortAusNamen(const std::string& teilname, const std::string& gruppenname) {
  for (int g = 0; g < Teiletabelle.Gruppenanzahl && g < MaxTeilegruppen; ++g) {
    if (Teiletabelle.Gruppenname[g] != gruppenname) continue;
    for (int t = 0; t < Teiletabelle.Teileanzahl[g] && t < TeileProGruppe; ++t)
      if (Teiletabelle.Teilname[TeilIndex(g, t)] == teilname) return Formwort(g, t);
  }
  return CadFormwort;
}

double Materialdichte(int material) {
  if (material < 0 || material >= AnzahlMaterialien) material = 0;
  return Dichten[material];
}

int MaterialNachName(const std::string& name) {
  for (int i = 0; i < AnzahlMaterialien; ++i)
    if (Materialtabelle[i].Name == name) return i;
  return -1;
}

double Koerpermasse(double volumenMm3, int material) { return volumenMm3 * Materialdichte(material) / 1e9; }
