#include "Katalogdaten.h"

#include <cstring>
#include <functional>

#include "catalog/Katalogsymbole.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/text/Windows1252.h"
#include "project/Komponentendatei.h"

namespace fs = std::filesystem;

namespace {

struct Bau {
  projekt::Komponentenpuffer Puffer;
  Komponentendaten Oben;

  // A body of the component; returns its index.
  int Koerper(const char* name, std::uint32_t form, std::initializer_list<float> parameter, float x, float y, float z,
              int basis = -1, int material = 0, std::uint32_t farbe = 0xFFC0C0C0u) {
    Koerperdaten k;
    std::strncpy(k.Name, name, sizeof k.Name - 1);
    k.Index = static_cast<int>(Puffer.Koerper.size());
    k.Form = form;
    k.Parameteranzahl = static_cast<int>(parameter.size());
    int i = 0;
    for (float p : parameter) k.Parameter[i++] = p;
    k.Position[0] = k.Startlage[0] = x;
    k.Position[1] = k.Startlage[1] = y;
    k.Position[2] = k.Startlage[2] = z;
    // Members without a base of their own stand on their component.
    k.Basis = basis == -1 ? KomponentenVerweis(0) : basis;
    k.Mutter = KomponentenVerweis(0);
    k.Material = material;
    k.Farbe = static_cast<std::int32_t>(farbe);
    Puffer.Koerper.push_back(k);
    return k.Index;
  }
  Koerperdaten& K(int i) { return Puffer.Koerper[static_cast<std::size_t>(i)]; }
  void Eigen(int koerper, const char* bezeichnung, std::int16_t kategorie, std::int16_t art, std::int16_t ausloesung,
             std::function<void(Eigenschaft&)> mehr = {}) {
    Eigenschaft e;
    std::strncpy(e.Bezeichnung, bezeichnung, sizeof e.Bezeichnung - 1);
    std::strcpy(e.Kommentar, "Kommentar");
    std::strcpy(e.BMK, "unbel.");
    e.Kategorie = kategorie;
    e.Art = art;
    e.Ausloesung = ausloesung;
    e.Rueckstellung = kategorie <= KategorieAktor ? 2 : 0;
    e.Takten = -1;
    if (mehr) mehr(e);
    FuegeEigenschaftHinzu(K(koerper), e);
  }
};

constexpr std::uint32_t Quader = 0x00000, Zylinder = 0x00001, Kegelstumpf = 0x40000, Strebe30 = 0x10000,
                        PrismaDrei = 0x00003, Meshdatei = 0x50000;

void Achse(Eigenschaft& e, float negativ, float positiv, float tempo) {
  e.NegGrenze = negativ;
  e.PosGrenze = positiv;
  e.NegGrenzeGesetzt = 1;
  e.PosGrenzeGesetzt = 1;
  e.Geschwindigkeit = tempo;
}

void Foerderband(Bau& b) {
  const int band = b.Koerper("Band", Quader, {1000, 40, 200}, 0, 60, 0, -1, 3, 0xFF303030u);
  b.Eigen(band, "Band vor (Aktor)", KategorieAktor, ArtFuehrenPlusX0, AusloesungAusgangSPS);
  Koerperdaten& k = b.K(band);
  k.Render.Subsetanzahl = 6;
  k.Render.Subsettexturnamen.Anlegen(6);
  for (int i = 0; i < 6; ++i) std::strcpy(k.Render.Subsettexturnamen[i].data(), "Band.bmp");
  b.Koerper("Seite hinten", Strebe30, {1000, 30, 30}, 0, 100, -15, band, 1);
  b.Koerper("Seite vorn", Strebe30, {1000, 30, 30}, 0, 100, 185, band, 1);
  b.Koerper("Stuetze links", Strebe30, {60, 30, 30}, 20, 0, 85, -1, 1);
  b.Koerper("Stuetze rechts", Strebe30, {60, 30, 30}, 950, 0, 85, -1, 1);
  b.Koerper("Motor", Meshdatei, {}, 880, 60, 200, band, -1);
  std::strcpy(b.K(5).Modellname, "Motor");
}

void Zylinderbau(Bau& b) {
  const int gehaeuse = b.Koerper("Gehaeuse", Quader, {200, 50, 50}, 0, 0, 0, -1, 1);
  const int kolben = b.Koerper("Kolbenstange", Zylinder, {8, 180, 0, 360}, 200, 25, 25, gehaeuse, 0, 0xFFFFFFFFu);
  b.K(kolben).Drehung[2] = b.K(kolben).Startlage[5] = 90.0f;
  b.Eigen(kolben, "Zylinder aus (Transl.)", KategorieTranslation, 0x0002, AusloesungAusgangSPS,
          [](Eigenschaft& e) { Achse(e, -100.0f, 0.0f, 0.5f); });
}

void Stopperbau(Bau& b) {
  const int grund = b.Koerper("Stoppergehaeuse", Quader, {40, 80, 40}, 0, 0, 0, -1, 1);
  const int bolzen = b.Koerper("Stopperbolzen", Zylinder, {10, 40, 0, 360}, 20, 80, 20, grund, 0, 0xFFFFFFFFu);
  b.Eigen(bolzen, "Stopper ab (Transl.)", KategorieTranslation, 0x0008, AusloesungAusgangSPS,
          [](Eigenschaft& e) { Achse(e, -30.0f, 0.0f, 1.0f); });
}

void Lichtschranke(Bau& b) {
  const int sender = b.Koerper("Sender", Quader, {20, 60, 20}, 0, 0, 0, -1, 3, 0xFF202020u);
  b.Eigen(sender, "Sender (Aktor)", KategorieAktor, 0x0004, 6);
  const int empfaenger = b.Koerper("Empfaenger", Quader, {20, 60, 20}, 0, 0, 240, -1, 3, 0xFF202020u);
  b.Eigen(empfaenger, "Empfaenger (Sensor)", KategorieSensor, 0x0040, SignalausgabeEingangSPS,
          [](Eigenschaft& e) { e.NegGrenze = 150.0f; });
}

void Naeherungsschalter(Bau& b) {
  const int s = b.Koerper("Sensorkopf", Zylinder, {9, 60, 0, 360}, 0, 0, 0, -1, 2);
  b.Eigen(s, "Naeherung (Sensor)", KategorieSensor, 0x0010, SignalausgabeEingangSPS,
          [](Eigenschaft& e) { e.NegGrenze = 20.0f; });
}

void Sauggreifer(Bau& b) {
  const int halter = b.Koerper("Halter", Quader, {60, 20, 60}, 0, 100, 0, -1, 1);
  const int napf = b.Koerper("Saugnapf", Meshdatei, {}, 30, 20, 30, halter, -1);
  std::strcpy(b.K(napf).Modellname, "Saugnapf");
  b.K(napf).Drehung[0] = b.K(napf).Startlage[3] = 180.0f;
  b.Eigen(napf, "Saugen (Aktor)", KategorieAktor, 0x0040, AusloesungAusgangSPS);
}

void Rutsche(Bau& b) {
  const int boden = b.Koerper("Rutschenboden", Quader, {400, 10, 120}, 0, 0, 0, -1, 4, 0xFF808080u);
  b.K(boden).Drehung[2] = b.K(boden).Startlage[5] = -20.0f;
  b.Koerper("Rand links", Quader, {400, 30, 5}, 0, 10, 0, boden, 4, 0xFF808080u);
  b.Koerper("Rand rechts", Quader, {400, 30, 5}, 0, 10, 115, boden, 4, 0xFF808080u);
}

void Quelle(Bau& b) {
  const int q = b.Koerper("Magazin", Quader, {120, 300, 120}, 0, 0, 0, -1, 4, 0xFF8080FFu);
  b.Eigen(q, "Quelle (Transl.)", KategorieQuelleSenke, ArtQuelle, 0);
}

void Senke(Bau& b) {
  const int s = b.Koerper("Auffangbehaelter", Quader, {200, 100, 200}, 0, 0, 0, -1, 3, 0xFF404040u);
  b.Eigen(s, "Senke (Transl.)", KategorieQuelleSenke, ArtSenke, 0);
}

void Werkstueck(Bau& b) {
  const int w = b.Koerper("Werkstueck", Zylinder, {40, 30, 0, 360}, 0, 0, 0, -1, 3, 0xFFE02020u);
  b.K(w).Flags = FlagFrei;
}

void Winkelhalter(Bau& b) {
  const int w = b.Koerper("Winkel", PrismaDrei, {100, 60, 60, 20}, 0, 0, 0, -1, 0);
  (void)w;
}

struct Eintrag {
  Katalogkomponente Angabe;
  int Symbol;
  void (*Baue)(Bau&);
};

const std::vector<Eintrag>& Eintraege() {
  static const std::vector<Eintrag> e = {
      {{"foerderband.cmp", "Transportieren", "Förderbandmodul"}, 26, Foerderband},
      {{"zylinder.cmp", "Pneumatik", "Pneumatikzylinder"}, 12, Zylinderbau},
      {{"stopper.cmp", "Pneumatik", "Stopper"}, 12, Stopperbau},
      {{"lichtschranke.cmp", "Sensoren", "Lichtschranke"}, 5, Lichtschranke},
      {{"naeherungsschalter.cmp", "Sensoren", "Näherungsschalter"}, 5, Naeherungsschalter},
      {{"sauggreifer.cmp", "Greifen", "Sauggreifer"}, 27, Sauggreifer},
      {{"rutsche.cmp", "Zuführen", "Rutsche"}, 29, Rutsche},
      {{"quelle.cmp", "Zuführen", "Magazin (Quelle)"}, 29, Quelle},
      {{"senke.cmp", "Zuführen", "Auffangbehälter (Senke)"}, 29, Senke},
      {{"werkstueck.cmp", "Werkstücke", "Werkstück rot"}, 9, Werkstueck},
      {{"dreieckklotz.cmp", "Werkstücke", "Dreieckklotz"}, 9, Winkelhalter},
  };
  return e;
}

}  // namespace

std::vector<Katalogkomponente> Katalogkomponenten() {
  std::vector<Katalogkomponente> k;
  for (const Eintrag& e : Eintraege()) k.push_back(e.Angabe);
  return k;
}

bool SchreibeKatalogkomponenten(const fs::path& ordner, const fs::path& quelle) {
  const std::string programm = Anwendungsdaten.Programmordner;
  const std::string projekt = Anwendungsdaten.Projektname, projektordner = Anwendungsdaten.Projektordner;
  // The writer takes textures from a project and names files as user files:
  // a scratch program folder with a project holding the system textures.
  const fs::path werkstatt = ordner / ".katalogbau";
  std::error_code ec;
  fs::remove_all(werkstatt, ec);
  fs::create_directories(werkstatt / "Projects" / "Bau", ec);
  fs::copy(quelle / "Texture", werkstatt / "Projects" / "Bau" / "Texture", fs::copy_options::recursive, ec);
  Anwendungsdaten.Programmordner = werkstatt.string();
  Anwendungsdaten.Projektordner = (werkstatt / "Projects").string() + "/";
  Anwendungsdaten.Projektname = "Bau";
  fs::create_directories(ordner / "Components", ec);
  bool ok = true;
  int nummer = 0;
  for (const Eintrag& e : Eintraege()) {
    Bau b;
    e.Baue(b);
    std::strncpy(b.Oben.Texte[0], text::Utf8ToCp1252(e.Angabe.Bezeichnung).c_str(), sizeof b.Oben.Texte[0] - 1);
    std::strncpy(b.Oben.Texte[1], text::Utf8ToCp1252(e.Angabe.Gruppe).c_str(), sizeof b.Oben.Texte[1] - 1);
    std::strncpy(b.Oben.Texte[2], text::Utf8ToCp1252(e.Angabe.Bezeichnung).c_str(), sizeof b.Oben.Texte[2] - 1);
    b.Oben.Index = KomponentenVerweis(0);
    b.Oben.Basis = b.Oben.Mutter = KeinVerweis;
    b.Oben.Mitglieder.Anlegen(static_cast<int>(b.Puffer.Koerper.size()));
    b.Oben.Mitgliederanzahl = static_cast<int>(b.Puffer.Koerper.size());
    for (int i = 0; i < b.Oben.Mitgliederanzahl; ++i) b.Oben.Mitglieder[i] = i;
    b.Puffer.Komponenten.push_back(b.Oben);
    b.Puffer.Symbol = e.Symbol;
    std::string geschrieben;
    if (!projekt::SpeicherKomponente(b.Puffer, b.Oben, nummer, &geschrieben)) {
      ok = false;
      break;
    }
    FlushAllProfiles();
    fs::rename(geschrieben, ordner / "Components" / e.Angabe.Datei, ec);
    ForgetProfile(geschrieben);
    if (ec) {
      ok = false;
      break;
    }
  }
  Anwendungsdaten.Programmordner = programm;
  Anwendungsdaten.Projektordner = projektordner;
  Anwendungsdaten.Projektname = projekt;
  fs::remove_all(werkstatt, ec);
  return ok;
}
