/*
 * Holds what the wiring dialog shows in its two columns and turns a drag between them into a
 * connection. Oeffne rebuilds the signal and I/O lists and copies them into the model; the text
 * chosen for a column then decides which station and which kind of list it shows. Row numbers
 * become signal identifiers by way of the scroll position. A drag runs through StarteZug on column
 * 0, UeberZiel on column 1 and LasseLos, which share m_quelle and m_ziel. Partners are looked up
 * at each query, while the lists are snapshots.
 */
#include "app/WiringDialogModel.h"

#include <algorithm>
#include <cstring>

#include "model/Feldtext.h"
#include "model/Modellschleifen.h"
#include "model/WireMaintenance.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

using text::FormatC;

namespace {

int Stationen() { return Stationszahl(); }

Signaleintrag IOEintrag(int station, int index, const std::string& symbol, const char* text, int richtung,
                        int digital) {
  Signaleintrag e;
  e.Kennung = BildeKennung(SignalartStationsIO, station, index);
  KopiereText(e.Symbol, SignalsymbolLaenge, symbol.c_str());
  KopiereText(e.Bezeichnung, SignaltextLaenge, text);
  KopiereText(e.Kommentar, SignaltextLaenge, text);
  e.Richtung = richtung;
  e.Digital = digital;
  return e;
}

// Decimals are cut off: 15 at a factor of 1.5 gives 22.
int Skaliere(int wert, double s) { return static_cast<int>(wert * s); }

}  // namespace

WireLayout WireLayout::Skaliert(double logischeDpi, float logPixelX) {
  // A zero logPixelX cannot be divided by, so the measures then stay unscaled. 144 over 96 gives
  // 1.5.
  const double s = logPixelX == 0.0f ? 1.0 : logischeDpi / logPixelX;
  WireLayout l;
  // A measure added to WireLayout has to be entered here too, or it is not scaled.
  int* felder[] = {&l.zeilenhoehe, &l.ersteZeile, &l.symbol1L, &l.symbol1R, &l.label1L,       &l.label1R,  &l.marker1L,
                   &l.marker1R,    &l.drahtL,     &l.drahtR,   &l.drahtO,   &l.drahtU,        &l.marker2L, &l.marker2R,
                   &l.symbol2L,    &l.symbol2R,   &l.label2L,  &l.label2R,  &l.scrollstreifen};
  for (int* f : felder) *f = Skaliere(*f, s);
  return l;
}

std::vector<Signaleintrag> WireDlgModell::BaueIOListe(int s) {
  std::vector<Signaleintrag> r;
  if (!StationGueltig(s)) return r;
  const Stationsdaten& st = Stationstabelle[s];
  const int de = std::clamp(st.AnzahlDE, 0, MaxDigitalBytes), da = std::clamp(st.AnzahlDA, 0, MaxDigitalBytes);
  const int ae = std::clamp(st.AnzahlAE, 0, MaxAnalogKanaele), aa = std::clamp(st.AnzahlAA, 0, MaxAnalogKanaele);
  // index runs on through the groups and goes into the identifier, so the order of the loops
  // decides an I/O point's identity. With two input bytes, bit 1 of the second gets index 9 and
  // the first output bit gets 16.
  int index = 0;
  for (int j = 0; j < de; ++j)
    for (int b = 0; b < 8; ++b)
      r.push_back(IOEintrag(s, index++, FormatC("DE%d.%d", st.AdrDigiIn[j], b), "Digitaler Eingang", 1, 1));
  for (int j = 0; j < da; ++j)
    for (int b = 0; b < 8; ++b)
      r.push_back(IOEintrag(s, index++, FormatC("DA%d.%d", st.AdrDigiOut[j], b), "Digitaler Ausgang", 0, 1));
  for (int j = 0; j < ae; ++j)
    r.push_back(IOEintrag(s, index++, FormatC("AE%d", st.AdrAnaIn[j]), "Analoger Eingang", 1, 0));
  for (int j = 0; j < aa; ++j)
    r.push_back(IOEintrag(s, index++, FormatC("AA%d", st.AdrAnaOut[j]), "Analoger Ausgang", 0, 0));
  if (st.ASI_Enabled != 0) {
    const int n = std::clamp(st.ASI_Knoten, 0, MaxASiSlaves);
    // Inputs come first, then outputs. Neighbouring slaves can share a byte: with ASI_Adresse 20,
    // k = 1 gives byte 20 bits 0 to 3, k = 2 byte 21 bits 4 to 7, and k = 3 byte 21 bits 0 to 3.
    for (int richtung = 1; richtung >= 0; --richtung)
      for (int k = 1; k <= n; ++k)
        for (int i = 0; i < 4; ++i)
          r.push_back(IOEintrag(
              s, index++, FormatC(richtung ? "PE%d.%d" : "PA%d.%d", k / 2 + st.ASI_Adresse, k % 2 == 1 ? i : i + 4),
              richtung ? "AS-i Eingang" : "AS-i Ausgang", richtung, 1));
  }
  return r;
}

// Copies the whole fixed-size list; the count, held between 0 and MaxSignale, says how many
// entries are valid.
void WireDlgModell::Schnappschuss() {
  for (int s = 0; s < Stationen(); ++s) {
    const Stationsdaten& st = Stationstabelle[s];
    std::copy(std::begin(st.Signalliste), std::end(st.Signalliste), m_betriebsmittel[s].begin());
    m_anzahl[s] = std::clamp(st.Signalanzahl, 0, MaxSignale);
  }
}

void WireDlgModell::Oeffne() {
  m_texte.clear();
  for (int s = 0; s < Stationen(); ++s) {
    m_texte.push_back(Stationstabelle[s].Stationname);
    m_texte.push_back(Stationstabelle[s].Interfacetext);
    ErzeugeSignalliste(s, -1);
    m_io[s] = BaueIOListe(s);
    for (auto& spalte : m_erste[s]) spalte[0] = spalte[1] = 0;
  }
  std::sort(m_texte.begin(), m_texte.end());
  // Has to follow ErzeugeSignalliste, or the model would show the lists from before.
  Schnappschuss();
  m_auswahl[0] = Stationen() > 0 ? Stationstabelle[0].Stationname : "";
  m_auswahl[1] = Stationen() > 0 ? Stationstabelle[0].Interfacetext : "";
  m_quelle = m_ziel = KeineKennung;
}

void WireDlgModell::WaehlePartner(int spalte, const std::string& text) { m_auswahl[spalte] = text; }

int WireDlgModell::ErmittleSpaltenStation(int spalte, bool io) const {
  for (int s = 0; s < Stationen(); ++s) {
    const std::string& t = io ? Stationstabelle[s].Interfacetext : Stationstabelle[s].Stationname;
    if (t == m_auswahl[spalte]) return s;
  }
  return -1;
}

// Station names are tried before interface texts, and SpalteZeigtIO keeps to the same order, so a
// text that is both counts as a station name. Among stations with equal texts the first one wins.
int WireDlgModell::SpaltenStation(int spalte) const {
  const int s = ErmittleSpaltenStation(spalte, false);
  return s >= 0 ? s : ErmittleSpaltenStation(spalte, true);
}

bool WireDlgModell::SpalteZeigtIO(int spalte) const {
  return ErmittleSpaltenStation(spalte, false) < 0 && ErmittleSpaltenStation(spalte, true) >= 0;
}

int WireDlgModell::Eintragsanzahl(int spalte) const {
  const int s = SpaltenStation(spalte);
  if (s < 0) return 0;
  return SpalteZeigtIO(spalte) ? static_cast<int>(m_io[s].size()) : m_anzahl[s];
}

int WireDlgModell::ErsteZeile(int spalte) const {
  const int s = SpaltenStation(spalte);
  // Scroll positions are kept per station, column and kind of list, so a list chosen again appears
  // where it was left.
  return s < 0 ? 0 : m_erste[s][spalte][SpalteZeigtIO(spalte) ? 1 : 0];
}

const Signaleintrag* WireDlgModell::SpaltenEintrag(int spalte, int i) const {
  const int s = SpaltenStation(spalte);
  if (s < 0 || i < 0 || i >= Eintragsanzahl(spalte)) return nullptr;
  return SpalteZeigtIO(spalte) ? &m_io[s][static_cast<std::size_t>(i)]
                               : &m_betriebsmittel[s][static_cast<std::size_t>(i)];
}

std::vector<WireZeile> WireDlgModell::Zeilen(int spalte) const {
  std::vector<WireZeile> r;
  const int n = Eintragsanzahl(spalte);
  const int t = ErsteZeile(spalte);
  for (int i = t; i < std::min(n, t + WireZeilen); ++i) {
    const Signaleintrag* e = SpaltenEintrag(spalte, i);
    WireZeile z;
    z.kennung = e->Kennung;
    z.symbol = Feldtext(e->Symbol);
    z.bezeichnung = Feldtext(e->Bezeichnung);
    z.kommentar = Feldtext(e->Kommentar);
    const Signalkennung partner = ErmittlePartner(e->Kennung);
    z.verbunden = partner != KeineKennung;
    if (z.verbunden) z.markerTipp = "bereits verbunden mit " + Partnertext(partner);
    z.symbolTipp = Signaltyptext(*e);
    r.push_back(std::move(z));
  }
  return r;
}

void WireDlgModell::BlaettereSpalte(int spalte, int delta) {
  const int s = SpaltenStation(spalte);
  if (s < 0) return;
  const int n = Eintragsanzahl(spalte);
  int& t = m_erste[s][spalte][SpalteZeigtIO(spalte) ? 1 : 0];
  // Keeps the last page full: a list with 10 entries more than WireZeilen starts at entry 10 at
  // most, and one that fits stays at 0.
  t = std::clamp(t + delta, 0, n > WireZeilen ? n - WireZeilen : 0);
}

// Reorders the list in column 0 if it shows signals; I/O lists keep their order. The snapshot then
// brings the result into the model.
void WireDlgModell::Sortiere(int ordnung) {
  if (!SpalteZeigtIO(0)) {
    const int s = SpaltenStation(0);
    if (s >= 0) ErzeugeSignalliste(s, ordnung);
  }
  Schnappschuss();
}

const Signaleintrag* WireDlgModell::Eintrag(Signalkennung k) const {
  if (k == KeineKennung) return nullptr;
  const int s = KennungStation(k);
  if (!StationGueltig(s)) return nullptr;
  // The identifier tells where to search: its station, then the signal list or the I/O list. The
  // returned pointer leads into the model's own storage, so it is not to be kept across Oeffne.
  if (KennungArt(k) == SignalartListe) {
    for (int i = 0; i < m_anzahl[s]; ++i)
      if (m_betriebsmittel[s][static_cast<std::size_t>(i)].Kennung == k)
        return &m_betriebsmittel[s][static_cast<std::size_t>(i)];
    return nullptr;
  }
  for (const Signaleintrag& e : m_io[s])
    if (e.Kennung == k) return &e;
  return nullptr;
}

int WireDlgModell::SindVerbindbar(Signalkennung a, Signalkennung b) const {
  const Signaleintrag* ea = Eintrag(a);
  const Signaleintrag* eb = Eintrag(b);
  if (ea == nullptr || eb == nullptr) return 0;
  // A digital input fits a digital output and an analogue input an analogue output; an unknown
  // identifier fits nothing.
  return ea->Digital == eb->Digital && ea->Richtung != eb->Richtung ? 1 : 0;
}

std::string WireDlgModell::Partnertext(Signalkennung k) const {
  const Signaleintrag* e = Eintrag(k);
  const int s = KennungStation(k);
  std::string r = e != nullptr ? Feldtext(e->Symbol) + " " + Feldtext(e->Bezeichnung) : std::string(" ");
  if (StationGueltig(s))
    r +=
        " von " + (KennungArt(k) == SignalartListe ? Stationstabelle[s].Stationname : Stationstabelle[s].Interfacetext);
  return r;
}

std::string WireDlgModell::Signaltyptext(const Signaleintrag& e) {
  if (e.Digital != 0) return e.Richtung == 1 ? "Digitaler Eingang" : "Digitaler Ausgang";
  return e.Richtung == 1 ? "Analoger Eingang" : "Analoger Ausgang";
}

Signalkennung WireDlgModell::KennungInZeile(int spalte, int zeile) const {
  if (zeile < 0 || zeile >= WireZeilen) return KeineKennung;
  // With the column scrolled to entry 12, row 3 means entry 15.
  const Signaleintrag* e = SpaltenEintrag(spalte, ErsteZeile(spalte) + zeile);
  return e != nullptr ? e->Kennung : KeineKennung;
}

bool WireDlgModell::StarteZug(int zeile) {
  const Signalkennung k = KennungInZeile(0, zeile);
  if (k == KeineKennung || ErmittlePartner(k) != KeineKennung) return false;
  m_quelle = k;
  m_ziel = KeineKennung;
  return true;
}

bool WireDlgModell::UeberZiel(int zeile) {
  if (m_quelle == KeineKennung) return false;
  const Signalkennung k = KennungInZeile(1, zeile);
  // A target that has already passed the checks is accepted at once. Otherwise the old target is
  // cleared first, so that letting go over an unsuitable row connects nothing.
  if (k != KeineKennung && k == m_ziel) return true;
  m_ziel = KeineKennung;
  if (k == KeineKennung || ErmittlePartner(k) != KeineKennung || SindVerbindbar(m_quelle, k) == 0) return false;
  m_ziel = k;
  return true;
}

// Ends the drag in every case. A connection is attempted when the release is on the marker strip
// and both ends are set, and the result of FuegeVerbindungHinzu is passed on.
bool WireDlgModell::LasseLos(bool aufMarkerstreifen) {
  bool neu = false;
  if (aufMarkerstreifen && m_quelle != KeineKennung && m_ziel != KeineKennung) {
    Verbindung v;
    v.KennungA = m_quelle;
    v.KennungB = m_ziel;
    v.Typ = IstASiPaar(m_quelle, m_ziel);
    neu = FuegeVerbindungHinzu(v);
  }
  m_quelle = m_ziel = KeineKennung;
  return neu;
}

bool WireDlgModell::TrenneVerbindung(int spalte, int zeile) {
  if (ZugLaeuft()) return false;
  const Signalkennung k = KennungInZeile(spalte, zeile);
  const Signalkennung partner = ErmittlePartner(k);
  if (k == KeineKennung || partner == KeineKennung) return false;
  return LoescheVerbindung(k, partner) != 0;
}

// Returns -1 when there is no partner, but also when the partner is scrolled out of view or
// belongs to a list the other column does not show.
int WireDlgModell::PartnerzeileIn(int spalte, int zeile) const {
  const Signalkennung partner = ErmittlePartner(KennungInZeile(spalte, zeile));
  if (partner == KeineKennung) return -1;
  const int andere = 1 - spalte;
  for (int z = 0; z < WireZeilen; ++z)
    if (KennungInZeile(andere, z) == partner) return z;
  return -1;
}
