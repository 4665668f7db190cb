/*
 * Works out from the texts along a catalog tree path what an entry is: 0 for a part, 1 for a
 * component, 2 for a CAD file, -1 for none. ErmittleKontextmenue turns such kinds into the menu's
 * commands. ErmittleDateiname yields a component's file name or the CAD mark, and
 * ErmittleVorschauteil checks for that mark before it builds the preview's shape and parameters.
 */
#include "catalog/Katalogbaum.h"

#include "catalog/Katalogtabellen.h"
#include "catalog/Teiletabelle.h"
#include "model/Globals.h"

namespace {

bool HatGruppe(const std::string* namen, int anzahl, const std::string& text) {
  for (int g = 0; g < anzahl; ++g)
    if (namen[g] == text) return true;
  return false;
}

template <class Tabelle, class Eintraege>
bool HatEintrag(const Tabelle& t, Eintraege eintraege, const std::string& text) {
  for (int g = 0; g < t.Gruppenanzahl; ++g)
    for (int e = 0; e < t.Eintragsanzahl[g]; ++e)
      if (eintraege[g][e] == text) return true;
  return false;
}

}  // namespace

int ErmittleEintragsart(const std::vector<std::string>& pfad, bool hatKinder, bool alsGruppe, bool alsEintrag) {
  if (pfad.empty()) return -1;
  const std::string& text = pfad.back();
  if (text == WurzelTeile || text == WurzelKomponenten || text == WurzelCadFiles) return -1;
  // A node with children is taken as a group right below its root, a leaf as one level deeper:
  // root and group make 2, root, group and entry make 3. A group without children is measured as a
  // leaf.
  const std::size_t abstand = hatKinder ? 2 : 3;
  if (pfad.size() < abstand) return -1;
  const std::string& wurzel = pfad[pfad.size() - abstand];
  if (wurzel == WurzelTeile) return hatKinder ? -1 : 0;
  if (wurzel == WurzelKomponenten) {
    const KomponententabelleSatz& t = Komponententabelle;
    if (alsGruppe && hatKinder && HatGruppe(t.Gruppenname, t.Gruppenanzahl, text)) return 1;
    if (alsEintrag && HatEintrag(t, t.Bezeichnung, text)) return 1;
    return -1;
  }
  if (wurzel == WurzelCadFiles) {
    const CadDateitabelleSatz& t = CadDateitabelle;
    if (alsGruppe && hatKinder && HatGruppe(t.Gruppenname, t.Gruppenanzahl, text)) return 2;
    if (alsEintrag && HatEintrag(t, t.Eintrag, text)) return 2;
  }
  return -1;
}

// Components are searched first, so they win if both tables hold the same group and entry. No
// match gives an empty string.
std::string ErmittleDateiname(const std::string& gruppe, const std::string& eintrag) {
  const KomponententabelleSatz& k = Komponententabelle;
  for (int g = 0; g < k.Gruppenanzahl; ++g) {
    if (k.Gruppenname[g] != gruppe) continue;
    for (int e = 0; e < k.Eintragsanzahl[g]; ++e)
      if (k.Bezeichnung[g][e] == eintrag) return k.Dateiname[g][e];
  }
  const CadDateitabelleSatz& c = CadDateitabelle;
  for (int g = 0; g < c.Gruppenanzahl; ++g) {
    if (c.Gruppenname[g] != gruppe) continue;
    for (int e = 0; e < c.Eintragsanzahl[g]; ++e)
      if (c.Eintrag[g][e] == eintrag) return CadDateimarke;
  }
  return {};
}

Vorschauteil ErmittleVorschauteil(const std::string& gruppe, const std::string& eintrag, const std::string& dateiname) {
  Vorschauteil v;
  const bool cad = dateiname == CadDateimarke;
  v.Material = gruppe == "Nutenprofile" ? 1 : (cad ? -1 : 0);
  if (cad) {
    v.Formwort = CadFormwort;
    return v;
  }
  const std::int32_t form = FormwortAusNamen(eintrag, gruppe);
  if (form == CadFormwort) return v;  // no built-in part of that name
  v.Formwort = form;
  const int g = Formfamilie(form);
  const int t = Formvariante(form);
  for (int l = 0; l < Teiletabelle.Labelanzahl[TeilIndex(g, t)] && l < LabelsProTeil; ++l) {
    const Teilelabel p = ZerlegeTeilelabel(Teiletabelle.Label[LabelIndex(g, t, l)]);
    // A label that cannot be parsed still takes its place with 100, so later parameters keep their
    // positions.
    v.Parameter.push_back(p.Gueltig ? static_cast<float>(p.Zahl) : 100.0f);
  }
  return v;
}

Kontextmenue ErmittleKontextmenue(int artAlsGruppe, int artAlsEintrag) {
  Kontextmenue m;
  // The group kind takes precedence when both arguments are set.
  if (artAlsGruppe == 1 || artAlsGruppe == 2) {
    m.Oeffnet = m.Umbenennen = true;
    m.SymbolAendern = artAlsGruppe == 1;
    m.CadImportieren = artAlsGruppe == 2;
  } else if (artAlsEintrag == 1 || artAlsEintrag == 2) {
    m.Oeffnet = m.Umbenennen = m.Entfernen = m.Verschieben = true;
  }
  return m;
}

// The search runs on after a match, so a name found in several groups yields the last of them.
int CadGruppeVon(const std::string& name) {
  int gefunden = -1;
  for (int g = 0; g < CadDateitabelle.Gruppenanzahl; ++g)
    for (int e = 0; e < CadDateitabelle.Eintragsanzahl[g]; ++e)
      if (CadDateitabelle.Eintrag[g][e] == name) gefunden = g;
  return gefunden;
}
