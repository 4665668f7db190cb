#pragma once
// Page layout of the wiring printouts, free of any printer: the wiring list
// of one station's I/O (portrait) and the wiring schema of the two columns
// with the wires between them (landscape), as texts and lines in printer
// dots for each page.
#include <string>
#include <vector>

#include "app/WiringDialogModel.h"

struct Druckbefehl {
  enum Art { Text, Linie } art = Text;
  int schrift = 0;  // 0 normal, 1 extra bold
  int x = 0, y = 0, x2 = 0, y2 = 0;
  std::string text;
};

inline constexpr int MaxBahnen = 512;  // lanes of the schema

class Verdrahtungsdruck {
 public:
  // modus 0 list, 1 schema; q the printer's resolution in dots per inch,
  // breite / hoehe the printable page in dots.
  Verdrahtungsdruck(const WireDlgModell& modell, int modus, int q, int breite, int hoehe);

  // The ten distances from q/20 to 14q/3 (single precision, truncated).
  static int Abstand(int q, int nummer);
  int Zeilenhoehe() const { return m_g; }
  int ZeilenProSeite() const { return m_l; }

  // Page count; resets the lane table. Pages must then be drawn in order.
  int BerechneSeiten();
  std::vector<Druckbefehl> DruckeSeite(int seite);

  // The station whose I/O list is printed (list mode), -1 when none.
  int Liststation() const;

 private:
  void TextAn(std::vector<Druckbefehl>& b, int x, int y, const std::string& t, int schrift = 0) const;
  void Linie(std::vector<Druckbefehl>& b, int x1, int y1, int x2, int y2) const;
  void DruckeListe(std::vector<Druckbefehl>& b, int seite) const;
  void DruckeSchema(std::vector<Druckbefehl>& b, int seite);
  int FreieBahn() const;

  struct Bahn {
    int zustand = 0;  // 0 free, 1 wire on this page, 2 continued across pages
    Signalkennung kennung = KeineKennung;
    int getragen = 0;
  };

  const WireDlgModell& m_modell;
  int m_modus, m_q, m_w, m_h, m_g, m_l;
  int m_seiten = 1;
  std::vector<Bahn> m_bahnen;
};
