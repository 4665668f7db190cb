/*
 * Linear searches by exact name in the built-in parts and material tables, plus the mass formula.
 * The loops stop at the table's counts and at the array limits, whichever comes first.
 */
#include "catalog/Teiletabelle.h"

#include "model/Globals.h"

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

int MaterialNachName(const std::string& name) {
  for (int i = 0; i < AnzahlMaterialien; ++i)
    if (Materialtabelle[i].Name == name) return i;
  return -1;
}

// 1e9 mm³ make one m³, so the density is per m³: a 100 mm cube has 1e6 mm³ and at 7850 kg/m³
// weighs 7.85 kg.
double Koerpermasse(double volumenMm3, int material) { return volumenMm3 * Materialdichte(material) / 1e9; }
