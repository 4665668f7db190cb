/*
 * One constant table of list, value and text rows is searched in both directions: Vokabeln
 * collects a list's rows, SucheVokabel finds one by text or by value, and the small text and value
 * helpers wrap these searches. On top of it stand rules that turn an element's used kind bits into
 * the kinds, triggers and outputs a list offers. Further functions resolve partner references,
 * read RFID areas from comments and build the columns and cells of a property row. No state is
 * kept between calls; bodies and components are looked up in the model each time. Row order in the
 * table is also list order, so moving a row changes what the lists show.
 */
#include "catalog/Eigenschaftsvokabular.h"

#include <cstring>
#include <iterator>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

namespace {

using L = Vokabelliste;

// The one table. Each list's rows stand in list order.
const Vokabel Tabelle[] = {
    {L::Kategorie, KategorieTranslation, "Translatorische Eigenschaften"},
    {L::Kategorie, KategorieRotation, "Rotatorische Eigenschaften"},
    {L::Kategorie, KategorieAktor, "Aktorische Eigenschaften"},
    {L::Kategorie, KategorieSensor, "Sensorische Eigenschaften"},
    {L::Kategorie, KategorieQuelleSenke, "Quellen und Senken"},

    {L::ArtenTranslation, 0x0001, "positive X-Richtung"},
    {L::ArtenTranslation, 0x0002, "negative X-Richtung"},
    {L::ArtenTranslation, 0x0004, "positive Y-Richtung"},
    {L::ArtenTranslation, 0x0008, "negative Y-Richtung"},
    {L::ArtenTranslation, 0x0010, "positive Z-Richtung"},
    {L::ArtenTranslation, 0x0020, "negative Z-Richtung"},
    {L::ArtenTranslation, 0x0040, "Servo in X-Richtung"},
    {L::ArtenTranslation, 0x0080, "Servo in Y-Richtung"},
    {L::ArtenTranslation, 0x0100, "Servo in Z-Richtung"},

    {L::ArtenRotation, 0x0001, "im UZS um X-Achse"},
    {L::ArtenRotation, 0x0002, "gegen UZS um X-Achse"},
    {L::ArtenRotation, 0x0004, "im UZS um Y-Achse"},
    {L::ArtenRotation, 0x0008, "gegen UZS um Y-Achse"},
    {L::ArtenRotation, 0x0010, "im UZS um Z-Achse"},
    {L::ArtenRotation, 0x0020, "gegen UZS um Z-Achse"},
    {L::ArtenRotation, 0x0040, "Servo um X-Achse"},
    {L::ArtenRotation, 0x0080, "Servo um Y-Achse"},
    {L::ArtenRotation, 0x0100, "Servo um Z-Achse"},

    {L::ArtenAktor, 0x0001, "Spannung führen 24 V"},
    {L::ArtenAktor, 0x0002, "Leuchten"},
    {L::ArtenAktor, 0x0004, "Infrarotlicht senden"},
    {L::ArtenAktor, 0x0008, "Magnetfeld senden"},
    {L::ArtenAktor, 0x0010, "Führen in +X mit 0° Fall"},
    {L::ArtenAktor, 0x0020, "Führen in -X mit 0° Fall"},
    {L::ArtenAktor, 0x0040, "Saugen / Haften"},
    {L::ArtenAktor, 0x0080, "Führen anhalten"},
    {L::ArtenAktor, 0x0100, "Führen in +X mit 90° Fall"},
    {L::ArtenAktor, 0x0200, "Leuchten (Dimmer)"},
    {L::ArtenAktor, 0x0400, "Führen in -X mit 90° Fall"},
    {L::ArtenAktor, 0x0800, "RFID schreiben"},
    {L::ArtenAktor, 0x1000, "RFID Medium"},
    {L::ArtenAktor, 0x2000, "RFID lesen"},

    {L::ArtenSensor, 0x0001, "Spannung 24 V"},
    {L::ArtenSensor, 0x0002, "Entfernung messen"},
    {L::ArtenSensor, 0x0004, "Berührung (Taster)"},
    {L::ArtenSensor, 0x0008, "Induktiv (Digital)"},
    {L::ArtenSensor, 0x0010, "Kapazitiv (Näherung)"},
    {L::ArtenSensor, 0x0020, "Optisch (Hell/Dunkel)"},
    {L::ArtenSensor, 0x0040, "Infrarotlicht empfangen"},
    {L::ArtenSensor, 0x0080, "Magnetfeld (Reed Kontakt)"},
    {L::ArtenSensor, 0x0100, "Berührung (Schalter)"},
    {L::ArtenSensor, 0x0200, "Wiegen"},
    {L::ArtenSensor, 0x0400, "Induktiv (Analog)"},
    {L::ArtenSensor, 0x0800, "Inkrem. Weggeber linear"},
    {L::ArtenSensor, 0x1000, "Inkrem. Weggeber rotat."},
    {L::ArtenSensor, 0x2000, "Helligkeit messen"},

    {L::ArtenQuelleSenke, ArtQuelle, "Quelle"},
    {L::ArtenQuelleSenke, ArtSenke, "Senke"},

    {L::ArtenSonstige, ArtInvertierung, "Invertierung"},

    {L::Ausloesung, 1, "Ausgang SPS"},
    {L::Ausloesung, 2, "Invertierter Ausgang SPS"},
    {L::Ausloesung, 3, "Spannung"},
    {L::Ausloesung, 4, "Infrarotlicht"},
    {L::Ausloesung, 5, "Magnetfeld"},
    {L::Ausloesung, 6, "Permanent"},
    {L::Ausloesung, 7, "Kapazitiv (Näherung)"},
    {L::Ausloesung, 8, "Induktiv (Metall)"},
    {L::Ausloesung, 9, "Optisch (Hell/Dunkel)"},
    {L::Ausloesung, 10, "Ausgang System"},
    {L::Ausloesung, 11, "Invertierter Ausgang System"},
    {L::Ausloesung, 12, "Analoger Ausgang SPS"},
    {L::Ausloesung, 13, "Analoger Ausgang System"},

    {L::Signalausgabe, 1, "Eingang SPS"},
    {L::Signalausgabe, 2, "Invertierter Eingang SPS"},
    {L::Signalausgabe, 3, "Analoger Eingang SPS"},
    {L::Signalausgabe, 4, "Eingang System"},
    {L::Signalausgabe, 5, "Invertierter Eingang System"},
    {L::Signalausgabe, 6, "Analoger Eingang System"},
    {L::Signalausgabe, 7, "Invertierter analoger Eingang SPS"},
    {L::Signalausgabe, 8, "Invertierter analoger Eingang System"},

    {L::Rueckstellung, 1, "deaktiviert"},
    {L::Rueckstellung, 2, "Rücknahme der Auslösung"},

    // Index 8 is "unendlich"; it stands last in the lists.
    {L::Reichweite, 1, "0 mm (direkte Berührung)", 0.0f},
    {L::Reichweite, 2, "< 5 mm", 5.0f},
    {L::Reichweite, 3, "< 10 mm", 10.0f},
    {L::Reichweite, 4, "< 20 mm", 20.0f},
    {L::Reichweite, 5, "< 50 mm", 50.0f},
    {L::Reichweite, 6, "< 100 mm", 100.0f},
    {L::Reichweite, 7, "< 200 mm", 200.0f},
    {L::Reichweite, 9, "< 500 mm", 500.0f},
    {L::Reichweite, 10, "< 1000 mm", 1000.0f},
    {L::Reichweite, 11, "< 2000 mm", 2000.0f},
    {L::Reichweite, 8, "unendlich", 20000.0f},

    {L::Gewicht, 1, "< 1 kg", 1.0f},
    {L::Gewicht, 2, "< 5 kg", 5.0f},
    {L::Gewicht, 3, "< 10 kg", 10.0f},
    {L::Gewicht, 4, "< 20 kg", 20.0f},
    {L::Gewicht, 5, "< 50 kg", 50.0f},
    {L::Gewicht, 6, "< 100 kg", 100.0f},
    {L::Gewicht, 7, "< 200 kg", 200.0f},
    {L::Gewicht, 8, "< 500 kg", 500.0f},
};

struct Kategoriewoerter {
  const char* Zeile;
  const char* Suffix;
};
// Indexed directly by category number, so the six rows must stay in the order 0 to 5.
// KategorieGueltig is the guard before each access, and a further category would need its row here
// as well.
const Kategoriewoerter Kategorien[] = {
    {"Bewegungsrichtung", " (Transl.)"}, {"Bewegungsrichtung", " (Rot.)"}, {"Aktor-Eigenschaft", " (Aktor)"},
    {"Sensor-Eigenschaft", " (Sensor)"}, {"Quelle / Senke", " (Transl.)"}, {"Sonstige", " (Sonst.)"},
};

}  // namespace

// The pointers lead into the static table, so they stay valid for the whole run and nobody frees
// them. Position and value differ where the table order does: in the range list, zero-based
// position 7 holds value 9, and value 8 comes last.
std::vector<const Vokabel*> Vokabeln(Vokabelliste liste) {
  std::vector<const Vokabel*> r;
  for (const Vokabel& v : Tabelle)
    if (v.Liste == liste) r.push_back(&v);
  return r;
}

// Compares byte for byte, so a different blank or letter case finds nothing. The list has to be
// given because texts repeat: "Optisch (Hell/Dunkel)" is 0x0020 among the sensor kinds but 9 among
// the triggers.
const Vokabel* SucheVokabel(Vokabelliste liste, std::string_view text) {
  for (const Vokabel& v : Tabelle)
    if (v.Liste == liste && text == v.Text) return &v;
  return nullptr;
}

// Tests for equality, not for bits: a mask of two kinds such as 0x0003 matches no kind row and
// yields null.
const Vokabel* SucheVokabel(Vokabelliste liste, int wert) {
  for (const Vokabel& v : Tabelle)
    if (v.Liste == liste && v.Wert == wert) return &v;
  return nullptr;
}

std::string VokabelText(Vokabelliste liste, int wert) {
  const Vokabel* v = SucheVokabel(liste, wert);
  return v != nullptr ? v->Text : "";
}

// A caller that must tell a miss from a hit passes a value no row of the list uses. In the
// category list the default 0 is itself a valid value.
int VokabelWert(Vokabelliste liste, std::string_view text, int fehlt) {
  const Vokabel* v = SucheVokabel(liste, text);
  return v != nullptr ? v->Wert : fehlt;
}

std::string Kategorietext(int kategorie) { return VokabelText(Vokabelliste::Kategorie, kategorie); }
std::string Artzeilentitel(int kategorie) { return KategorieGueltig(kategorie) ? Kategorien[kategorie].Zeile : ""; }
std::string Kategoriesuffix(int kategorie) { return KategorieGueltig(kategorie) ? Kategorien[kategorie].Suffix : ""; }

std::string Arttext(const Eigenschaft& e) {
  // Artenliste merely casts the number, so without this check category 6 would address the
  // category list itself and return its texts as kinds.
  if (!KategorieGueltig(e.Kategorie)) return "";
  return VokabelText(Artenliste(e.Kategorie), e.Art);
}

std::string Reichweitentext(int index) { return VokabelText(Vokabelliste::Reichweite, index); }
std::string Gewichtstext(int index) { return VokabelText(Vokabelliste::Gewicht, index); }

std::vector<std::string> Ausloesebereichstexte() {
  std::vector<std::string> r;
  for (const Vokabel* v : Vokabeln(Vokabelliste::Reichweite)) r.emplace_back(v->Text);
  return r;
}

// Exact float comparison suffices for values taken from the table through Ausloesebereichswert:
// 20.0f gives "< 20 mm". A value between the rows, such as 30.0f, is not rounded and reads
// "unendlich".
std::string Ausloesebereichstext(float wert) {
  for (const Vokabel* v : Vokabeln(Vokabelliste::Reichweite))
    if (v->Zahl == wert) return v->Text;
  return "unendlich";
}

float Ausloesebereichswert(std::string_view text) {
  const Vokabel* v = SucheVokabel(Vokabelliste::Reichweite, text);
  return v != nullptr ? v->Zahl : Unendlich;
}

// ---- kinds -----------------------------------------------------------------------

bool IstFuehrungsart(int art) {
  return art == ArtFuehrenPlusX0 || art == ArtFuehrenMinusX0 || art == ArtFuehrenPlusX90 || art == ArtFuehrenMinusX90;
}
bool IstTastart(int art) { return art == ArtTaster || art == ArtSchalter; }
// Expects a sensor kind. The same bits mean something else in other categories: 0x0200 is "Wiegen"
// here but the dimmer among the actuators.
bool IstAnalogerSensor(int art) {
  return art == 0x0002 || art == ArtWiegen || art == 0x0400 || art == 0x0800 || art == 0x1000 || art == 0x2000;
}
// Serves translation and rotation alike, because both lists put the negative or "gegen UZS"
// direction of X, Y and Z on the same three bits.
bool IstNegativeAchsart(int art) { return art == 0x0002 || art == 0x0008 || art == 0x0020; }
bool IstServoart(int art) { return art == 0x0040 || art == 0x0080 || art == 0x0100; }

bool IstFuehrungskoerper(int station, Elementverweis element) {
  const Koerperdaten* k = KoerperVon(station, element);
  if (k == nullptr) return false;
  // Family in the upper 16 bits, variant in the lower: 0x00020000 is family 2, variant 0 and
  // passes, while 0x00020001 fails on its variant.
  const std::uint32_t familie = k->Form >> 16, variante = k->Form & 0xFFFF;
  if (!((familie == 0 || familie == 2) && variante == 0)) return false;
  Elementbeziehungen beziehungen(station);
  const Elementverweis oben = beziehungen.ErmittleMutter(element);
  // Stays 0 when the owner is neither a body nor a component, so such an element counts as not
  // free and passes the last test.
  std::uint32_t flags = 0;
  if (const Koerperdaten* b = KoerperVon(station, oben))
    flags = b->Flags;
  else if (const Komponentendaten* c = KomponenteVon(station, oben))
    flags = c->Flags;
  return (flags & FlagFrei) == 0;
}

bool FuehrungsartAngeboten(int art, const Artenangebot& angebot) {
  if (!angebot.Fuehrungskoerper) return false;
  // Whatever is not one of the two +X kinds is treated as -X, so callers check IstFuehrungsart
  // first. The pair contains the asked kind too: with 0x0100 in Benutzt both +X kinds are refused,
  // while both -X kinds remain open.
  const bool plus = art == ArtFuehrenPlusX0 || art == ArtFuehrenPlusX90;
  const std::uint32_t paar = plus ? (ArtFuehrenPlusX0 | ArtFuehrenPlusX90) : (ArtFuehrenMinusX0 | ArtFuehrenMinusX90);
  return (angebot.Benutzt & paar) == 0;
}

std::vector<int> AngeboteneArten(int kategorie, const Artenangebot& angebot) {
  std::vector<int> r;
  if (!KategorieGueltig(kategorie)) return r;
  for (const Vokabel* v : Vokabeln(Artenliste(kategorie))) {
    // These two categories ignore Benutzt, so their kinds stay listed even when already used.
    if (kategorie == KategorieQuelleSenke || kategorie == KategorieSonstige) {
      r.push_back(v->Wert);
      continue;
    }
    // With Benutzt 0x0003 the translation list starts at 0x0004, "positive Y-Richtung".
    if ((angebot.Benutzt & static_cast<std::uint32_t>(v->Wert)) != 0) continue;
    if (kategorie == KategorieAktor && IstFuehrungsart(v->Wert) && !FuehrungsartAngeboten(v->Wert, angebot)) continue;
    r.push_back(v->Wert);
  }
  return r;
}

// Counts the clear bits from bit 0 upward. With benutzt 0x0005, bits 1 and 3 are the first free
// ones, so position 1 returns 3. All sixteen bits take part, including those without a row in the
// category's list.
int ErmittleArtBit(std::uint32_t benutzt, int position) {
  int frei = -1;
  for (int bit = 0; bit < ArtenbitsJeKategorie; ++bit) {
    if ((benutzt >> bit) & 1u) continue;
    if (++frei == position) return bit;
  }
  // A negative position never matches in the loop and gives bit 0; one beyond the last free bit
  // gives bit 15. The result is thus a usable bit number even when no bit is free.
  return position < 0 ? 0 : ArtenbitsJeKategorie - 1;
}

std::vector<int> AngeboteneAusloesungen(int kategorie, int art) {
  std::vector<int> r;
  if (kategorie == KategorieAktor && art == ArtDimmer) return {1, 12, 13};
  // Actuators stop before the analog outputs 12 and 13. Guide kinds get 12 back below, appended
  // last so that the values stay ascending.
  const int bis = kategorie == KategorieAktor ? 11 : 13;
  for (int w = 1; w <= bis; ++w) r.push_back(w);
  if (kategorie == KategorieAktor && IstFuehrungsart(art)) r.push_back(12);
  return r;
}

int StandardAusloesung(int kategorie, int art) {
  return kategorie == KategorieAktor && art == ArtDimmer ? AusloesungAnalogerAusgangSPS : AusloesungAusgangSPS;
}

// Values 4 and 5 are digital system inputs, which is why the analog set jumps from 3 to 6. The two
// sets share no value, so an output chosen for one sort of sensor is not offered to the other.
std::vector<int> AngeboteneSignalausgaben(int art) {
  if (IstAnalogerSensor(art)) return {3, 6, 7, 8};
  return {1, 2, 4, 5};
}

// ---- sources and sinks ----------------------------------------------------------

Stationselementverweis PackePartnerverweis(int station, Elementverweis element) {
  if (!StationGueltig(station) || element == KeinVerweis) return KeinVerweis;
  return BildeStationselementverweis(station, element);
}

bool EntpackePartnerverweis(Stationselementverweis verweis, int& station, Elementverweis& element) {
  // Both results are reset first and filled only after every check has passed, so a false return
  // never leaves half a reference behind.
  station = -1;
  element = KeinVerweis;
  if (verweis == KeinVerweis || verweis < 0) return false;
  const int s = StationAusVerweis(verweis);
  const Elementverweis e = ElementAusVerweis(verweis);
  if (s >= Stationszahl() || !StationGueltig(s)) return false;
  // A well-formed word may still name an element the station does not hold, so the element must be
  // found as a body or as a component.
  if (KoerperVon(s, e) == nullptr && KomponenteVon(s, e) == nullptr) return false;
  station = s;
  element = e;
  return true;
}

namespace {
// One search for bodies and components, as both hold Eigenschaften and a count. The first match is
// returned as a pointer into the element itself, so writing through it changes the model. Null
// passes through, which lets callers hand in a failed lookup.
template <class Element>
Eigenschaft* QuelleSenkeIn(Element* el) {
  if (el == nullptr) return nullptr;
  const int n = Eigenschaftszahl(*el);
  for (int j = 0; j < n; ++j)
    if (el->Eigenschaften[j].Kategorie == KategorieQuelleSenke) return &el->Eigenschaften[j];
  return nullptr;
}
// "S<n>: " followed by the text; built by append, since "S" + a temporary
// trips a false gcc 12 -Wrestrict at -O3.
std::string MitStationspraefix(int station, std::string_view text) {
  std::string r = "S";
  r.append(text::FormatInt(station + 1)).append(": ").append(text);
  return r;
}
}  // namespace

Eigenschaft* QuelleSenkeVon(int station, Elementverweis element) {
  // Once a body is found its answer is final; a body without a source or sink gives null and no
  // component is tried.
  if (Koerperdaten* k = KoerperVon(station, element)) return QuelleSenkeIn(k);
  return QuelleSenkeIn(KomponenteVon(station, element));
}

std::string Partnereintrag(int station, const Eigenschaft& e) {
  return MitStationspraefix(station, Feldtext(e.Bezeichnung));
}

std::string PartnerText(const Eigenschaft& e) {
  const Stationselementverweis v = Partnerverweis(e);
  int station = 0;
  Elementverweis element = KeinVerweis;
  const Eigenschaft* partner = nullptr;
  // Two failures end in the same message. If the element exists but has no source or sink, the
  // unpacked station stays. If unpacking fails, station was reset to -1 and is read from the raw
  // word instead, a negative word showing as "S1: ".
  if (EntpackePartnerverweis(v, station, element))
    partner = QuelleSenkeVon(station, element);
  else
    station = v < 0 ? 0 : StationAusVerweis(v);
  if (partner == nullptr) return MitStationspraefix(station, "Error, not found");
  return Partnereintrag(station, *partner);
}

// ---- comment data ---------------------------------------------------------------

namespace {
// Leading blanks, a sign and the digits that follow, as atoi reads them;
// saturates far beyond any area size.
long long LeseGanzzahl(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negativ = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativ = t[i++] == '-';
  long long wert = 0;
  // Digits past the cap are consumed but no longer added, so the value stays below 10^13 and the
  // sum of start and length cannot overflow. Text without digits gives 0, and reading ends at the
  // first other character: " -12ab" gives -12.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    if (wert < 1'000'000'000'000LL) wert = wert * 10 + (t[i] - '0');
  return negativ ? -wert : wert;
}
}  // namespace

RFIDBereich LeseRFIDBereich(std::string_view kommentar) {
  RFIDBereich b;
  const std::size_t doppelpunkt = kommentar.find(':');
  if (doppelpunkt == std::string_view::npos) {
    b.Laenge = LeseGanzzahl(kommentar);
  } else {
    b.Start = LeseGanzzahl(kommentar.substr(0, doppelpunkt));
    b.Laenge = LeseGanzzahl(kommentar.substr(doppelpunkt + 1));
  }
  // "1024:16" ends at 1040 and is valid, "4090:10" ends at 4100 and is not. An empty comment reads
  // as start 0 and length 0, which counts as valid.
  b.Gueltig = b.Start >= 0 && b.Laenge >= 0 && b.Start + b.Laenge <= RFIDBereichsgroesse;
  return b;
}

// ---- cells ------------------------------------------------------------------------

std::vector<Listenspalte> Listenspalten(int kategorie) {
  // Titles must match the cells of Listenzellen in number and order, so a change here needs one
  // there. Translation, for example, has 3 + 6 titles and 4 + 5 cells, the kind being the fourth
  // in both.
  std::vector<Listenspalte> r = {{"BMK", 40}, {"Bezeichnung", 90}, {"Kommentar", 120}};
  switch (kategorie) {
    case KategorieTranslation:
    case KategorieRotation:
      r.insert(r.end(), {{"Bewegungsrichtung", 120},
                         {"Auslösen durch", 120},
                         {"Rücksetzen durch", 120},
                         {"Neg. Begr.", 90},
                         {"Pos. Begr.", 90},
                         {"Override", 90}});
      break;
    case KategorieAktor:
      r.insert(r.end(),
               {{"Aktor-Eigenschaft", 120}, {"Auslösen durch", 120}, {"Rücksetzen durch", 120}, {"Reichweite", 120}});
      break;
    case KategorieSensor:
      r.insert(r.end(), {{"Sensor-Eigenschaft", 120}, {"Signalausgabe", 120}, {"Reichweite", 120}});
      break;
    case KategorieQuelleSenke:
      r.insert(r.end(), {{"Quelle / Senke", 90}, {"Verbunden mit", 120}});
      break;
    default:
      r.push_back({"Eigenschaft", 120});
      break;
  }
  return r;
}

std::string Zahltext(double wert) { return text::FormatFixed(wert, 2); }

std::vector<std::string> Listenzellen(const Eigenschaft& e) {
  std::vector<std::string> z = {Feldtext(e.BMK), Feldtext(e.Bezeichnung), Feldtext(e.Kommentar), Arttext(e)};
  switch (e.Kategorie) {
    case KategorieTranslation:
    case KategorieRotation:
      z.push_back(VokabelText(Vokabelliste::Ausloesung, e.Ausloesung));
      z.push_back(VokabelText(Vokabelliste::Rueckstellung, e.Rueckstellung));
      // The flag decides, not the number, so a limit of 0 that is set shows as "0.00" and not as
      // "keins".
      z.push_back(e.NegGrenzeGesetzt != 0 ? Zahltext(e.NegGrenze) : "keins");
      z.push_back(e.PosGrenzeGesetzt != 0 ? Zahltext(e.PosGrenze) : "keins");
      // Speed is stored as a fraction: 0.5 shows as "50.00 %".
      z.push_back(Zahltext(static_cast<double>(e.Geschwindigkeit) * 100.0) + " %");
      break;
    case KategorieAktor:
      z.push_back(VokabelText(Vokabelliste::Ausloesung, e.Ausloesung));
      z.push_back(VokabelText(Vokabelliste::Rueckstellung, e.Rueckstellung));
      // For an actuator NegGrenze holds the trigger range, not an axis limit.
      z.push_back(e.NegGrenze == Unendlich ? "unendlich" : Zahltext(e.NegGrenze));
      break;
    case KategorieSensor:
      z.push_back(VokabelText(Vokabelliste::Signalausgabe, e.Signalausgabe));
      // For a sensor Rueckstellung holds a range index, and the kind picks its list: 4 reads "< 20
      // kg" for "Wiegen" and "< 20 mm" for the others.
      z.push_back(e.Art == ArtWiegen ? Gewichtstext(e.Rueckstellung) : Reichweitentext(e.Rueckstellung));
      break;
    case KategorieQuelleSenke:
      // Keeps an unconnected source or sink apart from one whose partner cannot be found; the
      // latter gets PartnerText's error text.
      z.push_back(Partnerverweis(e) == KeinVerweis ? NichtVerbunden : PartnerText(e));
      break;
    default:
      // Replaces the kind cell with a bit test, because Arttext needs an exact value and would
      // leave the cell empty if further bits were set in Art.
      z[3] = (e.Art & ArtInvertierung) != 0 ? "Invertierung" : "";
      break;
  }
  return z;
}

// Position 7 gives "70.00 %", the same form in which Listenzellen shows a speed.
std::string Geschwindigkeitstext(int position) { return text::FormatInt(position * 10) + ".00 %"; }
