#pragma once
// The wiring dialog without its window: the two columns (a station's
// equipment signals or its PLC inputs and outputs), the rows shown, the
// scrolling, which drops are allowed, making and removing wires, and the
// scaled layout.
#include <array>
#include <string>
#include <vector>

#include "model/Globals.h"

inline constexpr int WireZeilen = 16;  // rows shown per column

// Pixel layout before scaling, and scaled.
struct WireLayout {
  int zeilenhoehe = 16, ersteZeile = 80;
  int symbol1L = 12, symbol1R = 112, label1L = 112, label1R = 362, marker1L = 412, marker1R = 428;
  int drahtL = 430, drahtR = 530, drahtO = 80, drahtU = 340;
  int marker2L = 530, marker2R = 546, symbol2L = 622, symbol2R = 722, label2L = 722, label2R = 972;
  int scrollstreifen = 32;
  // s = logical pixels per inch / LogPixelX; a LogPixelX of 0 counts as scale 1.
  static WireLayout Skaliert(double logischeDpi, float logPixelX);
};

struct WireZeile {
  Signalkennung kennung = KeineKennung;
  std::string symbol, bezeichnung, kommentar;
  bool verbunden = false;
  std::string markerTipp;  // "bereits verbunden mit ..."
  std::string symbolTipp;  // the signal type
};

class WireDlgModell {
 public:
  // Takes the snapshot of every station's lists (rebuilding the signal
  // lists in wiring order) and selects station 1 in both columns.
  void Oeffne();

  // Texts of the partner combo boxes (sorted) and the selection of each column.
  const std::vector<std::string>& Partnertexte() const { return m_texte; }
  const std::string& Auswahl(int spalte) const { return m_auswahl[spalte]; }
  void WaehlePartner(int spalte, const std::string& text);

  // The station whose Stationname (io false) or Interfacetext (io true)
  // equals the column's text; -1 when none.
  int ErmittleSpaltenStation(int spalte, bool io) const;
  // Station and kind the column shows; station -1 shows nothing.
  int SpaltenStation(int spalte) const;
  bool SpalteZeigtIO(int spalte) const;

  int Eintragsanzahl(int spalte) const;
  int ErsteZeile(int spalte) const;
  std::vector<WireZeile> Zeilen(int spalte) const;
  void BlaettereSpalte(int spalte, int delta);
  // "BMK" (flag 0) or "Eingänge" (flag -1) order of column 1's equipment list.
  void Sortiere(int ordnung);

  const Signaleintrag* Eintrag(Signalkennung k) const;
  int SindVerbindbar(Signalkennung a, Signalkennung b) const;
  std::string Partnertext(Signalkennung k) const;
  static std::string Signaltyptext(const Signaleintrag& e);

  // Drag from a row of column 1 to a row of column 2 (rows on screen).
  bool StarteZug(int zeile);
  // Over a marker of column 2: true when it becomes (or is) the target,
  // false for a refused drop (no-entry cursor).
  bool UeberZiel(int zeile);
  void VerlasseZiel() { m_ziel = KeineKennung; }
  // Release; true when a wire was made (on column 2's marker strip).
  bool LasseLos(bool aufMarkerstreifen);
  Signalkennung Quelle() const { return m_quelle; }
  Signalkennung Ziel() const { return m_ziel; }
  bool ZugLaeuft() const { return m_quelle != KeineKennung; }

  // Double click on a marker: removes that row's wire; false when the row
  // is not wired or a drag runs.
  bool TrenneVerbindung(int spalte, int zeile);
  // Row of column 'andere' that shows the partner of the row, -1 when the
  // partner is not shown there.
  int PartnerzeileIn(int spalte, int zeile) const;

  bool ListeDruckenMoeglich() const { return SpalteZeigtIO(0) != SpalteZeigtIO(1); }
  bool SortierenMoeglich() const { return !SpalteZeigtIO(0); }

  // The I/O list of a station built from its layout (PLC keys, kind 4).
  static std::vector<Signaleintrag> BaueIOListe(int station);
  const std::vector<Signaleintrag>& IOListe(int station) const { return m_io[station]; }
  const Signaleintrag* Betriebsmittel(int station) const { return m_betriebsmittel[station].data(); }
  int Betriebsmittelanzahl(int station) const { return m_anzahl[station]; }
  // Entry i of what the column shows.
  const Signaleintrag* SpaltenEintrag(int spalte, int i) const;

 private:
  Signalkennung KennungInZeile(int spalte, int zeile) const;
  void Schnappschuss();

  std::vector<std::string> m_texte;
  std::string m_auswahl[2];
  // The copies of the stations' signal lists (kept off the stack: 16 x 512 entries).
  std::vector<std::array<Signaleintrag, MaxSignale>> m_betriebsmittel =
      std::vector<std::array<Signaleintrag, MaxSignale>>(MaxStationen);
  int m_anzahl[MaxStationen] = {};
  std::vector<Signaleintrag> m_io[MaxStationen];
  int m_erste[MaxStationen][2][2] = {};  // [station][column][0 equipment, 1 I/O]
  Signalkennung m_quelle = KeineKennung;
  Signalkennung m_ziel = KeineKennung;
};
