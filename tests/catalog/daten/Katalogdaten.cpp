#include "Katalogdaten.h"

#include <cstring>
#include <functional>

#include "catalog/Eigenschaftsvokabular.h"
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

  // A body of the component, placed in the component's frame (the base, when
  // given, is another body of it); returns its index. Names are UTF-8.
  int Koerper(const char* name, std::uint32_t form, std::initializer_list<float> parameter, float x, float y, float z,
              int basis = -1, int material = 0, std::uint32_t farbe = 0xFFC0C0C0u) {
    Koerperdaten k;
    std::strncpy(k.Name, text::Utf8ToCp1252(name).c_str(), sizeof k.Name - 1);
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
  void Drehe(int koerper, float a, float b, float c) {
    Koerperdaten& k = K(koerper);
    k.Drehung[0] = k.Startlage[3] = a;
    k.Drehung[1] = k.Startlage[4] = b;
    k.Drehung[2] = k.Startlage[5] = c;
  }
  // A property ready to be wired: its label, comment and equipment code
  // name what it does in the station.
  void Eigen(int koerper, const char* bezeichnung, const char* kommentar, const char* bmk, std::int16_t kategorie,
             std::int16_t art, std::int16_t ausloesung, std::function<void(Eigenschaft&)> mehr = {}) {
    Eigenschaft e;
    std::strncpy(e.Bezeichnung, text::Utf8ToCp1252(bezeichnung).c_str(), sizeof e.Bezeichnung - 1);
    std::strncpy(e.Kommentar, text::Utf8ToCp1252(kommentar).c_str(), sizeof e.Kommentar - 1);
    std::strncpy(e.BMK, text::Utf8ToCp1252(bmk).c_str(), sizeof e.BMK - 1);
    e.Kategorie = kategorie;
    e.Art = art;
    e.Ausloesung = ausloesung;
    e.Rueckstellung = kategorie <= KategorieAktor ? 2 : 0;
    e.Takten = -1;
    if (mehr) mehr(e);
    FuegeEigenschaftHinzu(K(koerper), e);
  }
};

constexpr std::uint32_t Quader = 0x00000, Zylinder = 0x00001, Kugel = 0x00006, Strebe30 = 0x10000, PrismaDrei = 0x00003,
                        Meshdatei = 0x50000;

void Achse(Eigenschaft& e, float negativ, float positiv, float tempo) {
  e.NegGrenze = negativ;
  e.PosGrenze = positiv;
  e.NegGrenzeGesetzt = 1;
  e.PosGrenzeGesetzt = 1;
  e.Geschwindigkeit = tempo;
}

// A sensor range from the dialog's list: its index and its millimetres.
std::function<void(Eigenschaft&)> Reichweite(int index) {
  return [index](Eigenschaft& e) {
    e.Rueckstellung = static_cast<std::int16_t>(index);
    const Vokabel* v = SucheVokabel(Vokabelliste::Reichweite, index);
    e.NegGrenze = v ? v->Zahl : 0.0f;
  };
}

// A belt of 1000 x 200 mm lying flat, its top 200 mm above the module's
// origin at its left end; side rails level with the belt, two posts under
// it and the drive motor beside its right end.
void Foerderband(Bau& b) {
  const int band = b.Koerper("Band", Quader, {1000, 200, 40}, 500, 180, 0, -1, 3, 0xFF303030u);
  b.Eigen(band, "Band vor (Aktor)", "Band läuft nach +X", "M1", KategorieAktor, ArtFuehrenPlusX0, AusloesungAusgangSPS);
  Koerperdaten& k = b.K(band);
  k.Render.Subsetanzahl = 6;
  k.Render.Subsettexturnamen.Anlegen(6);
  for (int i = 0; i < 6; ++i) std::strcpy(k.Render.Subsettexturnamen[i].data(), "Band.bmp");
  b.Koerper("Seite hinten", Strebe30, {1000, 30, 30}, 500, 185, -115, -1, 1);
  b.Koerper("Seite vorn", Strebe30, {1000, 30, 30}, 500, 185, 115, -1, 1);
  const int links = b.Koerper("Stütze links", Strebe30, {160, 30, 30}, 60, 80, 0, -1, 1);
  const int rechts = b.Koerper("Stütze rechts", Strebe30, {160, 30, 30}, 940, 80, 0, -1, 1);
  b.Drehe(links, 0, 0, 90);
  b.Drehe(rechts, 0, 0, 90);
  // The motor's shaft points along its Y axis: turned to face the belt.
  const int motor = b.Koerper("Motor", Meshdatei, {}, 940, 180, 205, -1, -1);
  std::strcpy(b.K(motor).Modellname, "Motor");
  b.Drehe(motor, 90, 0, 0);
}

// A pusher: the housing along X, the push plate in front of it moving out
// by up to 150 mm along +X, the rod riding on the plate.
void Zylinderbau(Bau& b) {
  b.Koerper("Gehäuse", Quader, {200, 50, 50}, 0, 0, 0, -1, 1);
  const int platte = b.Koerper("Schieberplatte", Quader, {20, 80, 80}, 111, 0, 0, -1, 1, 0xFF3060C0u);
  b.Eigen(platte, "Zylinder aus (Transl.)", "Zylinder fährt aus", "Y1", KategorieTranslation, 0x0001,
          AusloesungAusgangSPS, [](Eigenschaft& e) { Achse(e, 0.0f, 150.0f, 2.0f); });
  // The rod slides through the housing: it never collides.
  const int kolben = b.Koerper("Kolbenstange", Zylinder, {8, 200, 0, 360}, -110, 0, 0, platte, 0, 0xFFFFFFFFu);
  b.Drehe(kolben, 0, 0, 90);
  b.K(kolben).Flags = FlagKollidiertNie;
}

void Stopperbau(Bau& b) {
  const int grund = b.Koerper("Stoppergehäuse", Quader, {40, 40, 80}, 0, 0, 0, -1, 1);
  const int bolzen = b.Koerper("Stopperbolzen", Zylinder, {10, 40, 0, 360}, 0, 60, 0, grund, 0, 0xFFFFFFFFu);
  b.Eigen(bolzen, "Stopper ab (Transl.)", "Stopper senkt sich", "Y2", KategorieTranslation, 0x0008,
          AusloesungAusgangSPS, [](Eigenschaft& e) { Achse(e, -30.0f, 0.0f, 1.0f); });
}

// Sender and receiver 340 mm apart across Z, the beam at the origin's
// height; the receiver looks along its X axis, turned towards the sender.
void Lichtschranke(Bau& b) {
  const int sender = b.Koerper("Sender", Quader, {20, 20, 60}, 0, 0, -170, -1, 3, 0xFF202020u);
  b.Eigen(sender, "Sender (Aktor)", "Sender strahlt", "B1", KategorieAktor, 0x0004, 6);
  const int empfaenger = b.Koerper("Empfänger", Quader, {20, 20, 60}, 0, 0, 170, -1, 3, 0xFF202020u);
  b.Drehe(empfaenger, 0, -90, 0);
  b.Eigen(empfaenger, "Empfänger (Sensor)", "Lichtschranke frei", "B1", KategorieSensor, 0x0040,
          SignalausgabeEingangSPS, Reichweite(9));
}

void Naeherungsschalter(Bau& b) {
  const int s = b.Koerper("Sensorkopf", Zylinder, {9, 60, 0, 360}, 0, 0, 0, -1, 2);
  b.Eigen(s, "Näherung (Sensor)", "Teil vor dem Schalter", "B2", KategorieSensor, 0x0010, SignalausgabeEingangSPS,
          Reichweite(4));
}

// A signal lamp: a dark socket and a dome that lights on its output. Its
// colour is dark enough that the lit dome is plainly brighter.
void Meldeleuchte(Bau& b) {
  b.Koerper("Sockel", Zylinder, {25, 30, 0, 360}, 0, 15, 0, -1, 3, 0xFF303030u);
  const int kuppel = b.Koerper("Leuchtkörper", Kugel, {22, 0, 360, 0, 180}, 0, 52, 0, -1, 3, MeldeleuchtenFarbe);
  b.Eigen(kuppel, "Leuchte (Aktor)", "Meldung leuchtet", "H1", KategorieAktor, 0x0002, AusloesungAusgangSPS);
}

void Sauggreifer(Bau& b) {
  const int halter = b.Koerper("Halter", Quader, {60, 60, 20}, 0, 100, 0, -1, 1);
  const int napf = b.Koerper("Saugnapf", Meshdatei, {}, 0, -50, 0, halter, -1);
  std::strcpy(b.K(napf).Modellname, "Saugnapf");
  b.Drehe(napf, 180, 0, 0);
  b.Eigen(napf, "Saugen (Aktor)", "Sauger hält", "Y3", KategorieAktor, 0x0040, AusloesungAusgangSPS);
}

void Rutsche(Bau& b) {
  const int boden = b.Koerper("Rutschenboden", Quader, {400, 120, 10}, 0, 0, 0, -1, 4, 0xFF808080u);
  b.Drehe(boden, 0, 0, -20);
  b.Koerper("Rand links", Quader, {400, 5, 30}, 0, 10, -62.5f, boden, 4, 0xFF808080u);
  b.Koerper("Rand rechts", Quader, {400, 5, 30}, 0, 10, 62.5f, boden, 4, 0xFF808080u);
}

void Quelle(Bau& b) {
  const int q = b.Koerper("Magazin", Quader, {120, 120, 300}, 0, 150, 0, -1, 4, 0xFF8080FFu);
  b.Eigen(q, "Quelle (Transl.)", "Magazin", "", KategorieQuelleSenke, ArtQuelle, 0);
}

void Senke(Bau& b) {
  const int s = b.Koerper("Auffangbehälter", Quader, {200, 200, 100}, 0, 50, 0, -1, 3, 0xFF404040u);
  b.Eigen(s, "Senke (Transl.)", "Auffangbehälter", "", KategorieQuelleSenke, ArtSenke, 0);
}

// Workpieces are free as a whole: gravity and belts move the component, and
// a reset puts it back where it was placed.
void Werkstueck(Bau& b) {
  b.Koerper("Werkstück", Zylinder, {40, 30, 0, 360}, 0, 15, 0, -1, 3, 0xFFE02020u);
  b.Oben.Flags = FlagFrei;
}

void Winkelhalter(Bau& b) {
  b.Koerper("Klotz", PrismaDrei, {100, 60, 60, 20}, 0, 10, 0, -1, 0);
  b.Oben.Flags = FlagFrei;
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
      {{"meldeleuchte.cmp", "Anzeigen", "Meldeleuchte"}, 22, Meldeleuchte},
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
