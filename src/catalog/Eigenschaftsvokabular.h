#pragma once
// The words of properties: one table of (list, value, text) rows that fills
// every list of the property dialog, its list columns and the mapping of a
// chosen text back to its value. Texts are UTF-8 and used exactly as written.
// Beside it the rules that hang on those values: which kinds an element is
// offered, the cell texts of a property row, the partner reference of a
// source or sink and the data some comments carry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Eigenschaft.h"
#include "model/Feldtext.h"
#include "model/Kapazitaeten.h"

// The lists of the table. The first six are the kinds of categories 0 to 5.
enum class Vokabelliste : int {
  ArtenTranslation = 0,
  ArtenRotation = 1,
  ArtenAktor = 2,
  ArtenSensor = 3,
  ArtenQuelleSenke = 4,
  ArtenSonstige = 5,
  Kategorie,      // the category list (0..4)
  Ausloesung,     // triggers 1..13
  Signalausgabe,  // sensor outputs 1..8
  Rueckstellung,  // resets 1, 2
  Reichweite,     // sensor range index 1..11 (list order 1..7, 9, 10, 11, 8)
  Gewicht,        // weight range index 1..8 of "Wiegen"
};

struct Vokabel {
  Vokabelliste Liste;
  int Wert;           // kind bit, trigger, output, index ...
  const char* Text;   // UTF-8
  float Zahl = 0.0f;  // mm or kg of a range row
};

// The rows of one list in list order.
std::vector<const Vokabel*> Vokabeln(Vokabelliste liste);
// Text of a value, "" when the list has none.
std::string VokabelText(Vokabelliste liste, int wert);
// Value of an exact text, or `fehlt` when the list has no such text.
int VokabelWert(Vokabelliste liste, std::string_view text, int fehlt = 0);
const Vokabel* SucheVokabel(Vokabelliste liste, std::string_view text);
const Vokabel* SucheVokabel(Vokabelliste liste, int wert);
inline Vokabelliste Artenliste(int kategorie) { return static_cast<Vokabelliste>(kategorie); }
inline bool KategorieGueltig(int kategorie) { return kategorie >= 0 && kategorie <= KategorieSonstige; }

// Texts by category: the category list, the kind row's caption, the suffix
// of a proposed label.
std::string Kategorietext(int kategorie);
std::string Artzeilentitel(int kategorie);
std::string Kategoriesuffix(int kategorie);
// The kind text of a record ("" when its kind has none).
std::string Arttext(const Eigenschaft& e);
// Range texts: the sensor range by index, the weight range by index, the
// actuator's trigger range by value (20000 "unendlich", others exact).
std::string Reichweitentext(int index);
std::string Gewichtstext(int index);
std::string Ausloesebereichstext(float wert);
// The actuator's trigger range in list order: "0 mm ..." to "< 2000 mm", "unendlich".
std::vector<std::string> Ausloesebereichstexte();
// Value of a trigger-range text; anything that is none of them is "unendlich".
float Ausloesebereichswert(std::string_view text);

// ---- kinds -----------------------------------------------------------------------
inline constexpr int ArtenbitsJeKategorie = 16;
inline constexpr std::int16_t ArtLeuchten = 0x0002;
inline constexpr std::int16_t ArtDimmer = 0x0200;
inline constexpr std::int16_t ArtFuehrenPlusX90 = 0x0100;
inline constexpr std::int16_t ArtFuehrenMinusX90 = 0x0400;
inline constexpr std::int16_t ArtRFIDSchreiben = 0x0800;
inline constexpr std::int16_t ArtRFIDLesen = 0x2000;
inline constexpr std::int16_t ArtTaster = 0x0004;
inline constexpr std::int16_t ArtSchalter = 0x0100;
inline constexpr std::int16_t ArtWiegen = 0x0200;
inline constexpr std::int16_t ArtInvertierung = 0x0001;

bool IstFuehrungsart(int art);
bool IstTastart(int art);          // sensor touch kinds
bool IstAnalogerSensor(int art);   // sensor kinds with an analog signal
bool IstNegativeAchsart(int art);  // toward the negative limit
bool IstServoart(int art);

// What decides which kinds an element is offered: the kinds its other
// properties of the category use, and for actuators whether it is a guide body.
struct Artenangebot {
  std::uint32_t Benutzt = 0;
  bool Fuehrungskoerper = false;
};
// A guide body: shape "Quader" (family 0, variant 0) or "Zylinder/Zylinder"
// (family 2, variant 0) whose topmost owner is not free. Never a component.
bool IstFuehrungskoerper(int station, Elementverweis element);
// Whether a guide kind may be offered: never to a component or another
// body, and not while its exclusive partner (+X 0°/+X 90°, -X 0°/-X 90°) is used.
bool FuehrungsartAngeboten(int art, const Artenangebot& angebot);
// The kinds offered, as values in list order.
std::vector<int> AngeboteneArten(int kategorie, const Artenangebot& angebot);
// Bit number of the kind at list position p among the free kinds (bit order).
int ErmittleArtBit(std::uint32_t benutzt, int position);

// Triggers offered for a category and kind, in list order, and the default.
std::vector<int> AngeboteneAusloesungen(int kategorie, int art);
int StandardAusloesung(int kategorie, int art);
// Outputs offered to a sensor kind, in list order (default: the first).
std::vector<int> AngeboteneSignalausgaben(int art);

// ---- sources and sinks ----------------------------------------------------------
// One word: element index in bits 0..19, station in 20..27, bit 28 for a
// component; -1 none.
Stationselementverweis PackePartnerverweis(int station, Elementverweis element);
// The station and element the word names, when both exist in the project.
bool EntpackePartnerverweis(Stationselementverweis verweis, int& station, Elementverweis& element);
// The element's property of category 4, null when it has none.
Eigenschaft* QuelleSenkeVon(int station, Elementverweis element);
// "S<n>: " and the label of the partner's source or sink; "Error, not found"
// after the prefix when the partner has none.
std::string PartnerText(const Eigenschaft& e);
inline constexpr const char* NichtVerbunden = "- nicht verbunden -";
// "S<station+1>: <label>" of a source or sink (label in UTF-8).
std::string Partnereintrag(int station, const Eigenschaft& e);

// ---- comment data ---------------------------------------------------------------
inline constexpr int RFIDBereichsgroesse = 4096;
inline constexpr const char* RFIDStandardbereich = "1024:16";
struct RFIDBereich {
  long long Start = 0;
  long long Laenge = 0;
  bool Gueltig = false;  // start >= 0, length >= 0, start + length <= 4096
};
// "start:length"; without ":" the whole text is the length and the start 0.
RFIDBereich LeseRFIDBereich(std::string_view kommentar);

// ---- cells of a property row ------------------------------------------------------
struct Listenspalte {
  std::string Titel;
  int Breite;
};
std::vector<Listenspalte> Listenspalten(int kategorie);
std::vector<std::string> Listenzellen(const Eigenschaft& e);
// Speed as the track bar's text: position * 10 and ".00 %".
std::string Geschwindigkeitstext(int position);
// A limit or a value as the lists show it: "%.2f".
std::string Zahltext(double wert);
