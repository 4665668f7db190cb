/*
 * Keeps the I/O bar of one station as plain data and answers the mouse on it. LeseStationsdaten
 * copies the station out of Stationstabelle, ErzeugeLayout turns the copy into elements, and the
 * mouse methods change only the copy until SchreibeStationsdaten puts back what the mode allows.
 * An element carries a signal key and a channel code, from which refresh, clicks and tool tips
 * find their bit or value again. The layout must therefore be built after reading and before the
 * first refresh, and built anew when the counts change.
 */
#include "plclinks/Interfaceanzeige.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/ElementRelations.h"
#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Interfacetabelle.h"
#include "platform/text/CNumbers.h"

namespace {

// Cuts the text at 63 characters, so formats passed here must stay short.
std::string F(const char* format, int a) {
  char t[64];
  std::snprintf(t, sizeof t, format, a);
  return t;
}
std::string F(const char* format, int a, int b) {
  char t[64];
  std::snprintf(t, sizeof t, format, a, b);
  return t;
}
// "%.2f " in the C locale, whatever the user's locale says.
std::string Werttext(double v) {
  std::string t;
  text::AppendFixed(t, v, 2);
  t += ' ';
  return t;
}

}  // namespace

Signalkennung SucheVerbindungspartner(Signalkennung k) {
  // The stored count is held to the table size, so a bad count cannot lead the loop past
  // Verbindungsliste.
  const int n = std::clamp(Anwendungsdaten.Verbindungsanzahl, 0, MaxVerbindungen);
  for (int i = 0; i < n; ++i) {
    if (Verbindungsliste[i].KennungA == k) return Verbindungsliste[i].KennungB;
    if (Verbindungsliste[i].KennungB == k) return Verbindungsliste[i].KennungA;
  }
  return -1;
}

// On false, position stays untouched; that also happens when an element carries the key but its
// unit vectors cannot be determined.
bool ErmittleSignalposition(Signalkennung k, float position[3]) {
  const int station = KennungStation(k);
  if (k < 0 || !StationGueltig(station)) return false;
  Stationsdaten& s = Stationstabelle[station];
  const auto traegt = [k](const auto& e) {
    // Bounded by the stored count and by the array's capacity, whichever is smaller.
    for (int i = 0; i < e.Eigenschaftsanzahl && i < e.Eigenschaften.Groesse(); ++i)
      if (e.Eigenschaften[i].Kennung == k) return true;
    return false;
  };
  Elementverweis gefunden = KeinVerweis;
  // The search ends at the first hit, and since gefunden is then set, the component loop below is
  // not entered at all.
  for (int i = 0; i < s.Koerperanzahl && i < s.Koerperliste.Groesse() && gefunden == KeinVerweis; ++i)
    if (traegt(s.Koerperliste[i])) gefunden = KoerperVerweis(i);
  for (int i = 0; i < s.Komponentenanzahl && i < s.Komponentenliste.Groesse() && gefunden == KeinVerweis; ++i)
    if (traegt(s.Komponentenliste[i])) gefunden = KomponentenVerweis(i);
  if (gefunden == KeinVerweis) return false;
  Elementbeziehungen b(station);
  Einheitsvektoren w;
  if (!b.ErmittleEinheitsvektor(gefunden, 1, w)) return false;
  position[0] = w.Ursprung.x;
  position[1] = w.Ursprung.y;
  position[2] = w.Ursprung.z;
  return true;
}

std::string Signalsymbol(Signalkennung k) {
  const int station = KennungStation(k), index = KennungIndex(k);
  // The index is checked against MaxSignale because it comes out of the key and goes straight into
  // the fixed signal list.
  if (k < 0 || !StationGueltig(station) || index >= MaxSignale) return {};
  const Signaleintrag& g = Stationstabelle[station].Signalliste[index];
  return Feldtext(g.Symbol);
}

// A list signal is named by symbol, description and station; a station I/O signal by its address,
// found by working out which range of the I/O image the index falls in. An unknown station or kind
// of key gives an empty text.
std::string ErmittleVerbindungstext(Signalkennung e) {
  if (e < 0) return TextNichtVerbunden;
  const int art = KennungArt(e), station = KennungStation(e), index = KennungIndex(e);
  if (!StationGueltig(station)) return {};
  const Stationsdaten& s = Stationstabelle[station];
  if (art == SignalartListe) {
    if (index >= MaxSignale) return {};
    const Signaleintrag& g = s.Signalliste[index];
    return "verb. mit (" + Feldtext(g.Symbol) + ") von (" + Feldtext(g.Bezeichnung) + ") von (" + s.Stationname + ")";
  }
  if (art != SignalartStationsIO) return {};
  const StationsIOAufteilung a = ErmittleIOAufteilung(station);
  const std::string von = " von " + s.Interfacetext;
  // The tests rely on the ranges following each other in the order digital in, digital out, analog
  // in, analog out, AS-i in, AS-i out. Digital input index 11 is byte 1, bit 3, and so shows the
  // address in AdrDigiIn[1] with bit 3.
  if (index < a.DigitalAus) return F("verb. mit E%d.", s.AdrDigiIn[index / 8]) + F("%d:", index % 8) + von;
  if (index < a.AnalogEin)
    return F("verb. mit A%d.", s.AdrDigiOut[(index - a.DigitalAus) / 8]) + F("%d:", (index - a.DigitalAus) % 8) + von;
  if (index < a.AnalogAus) return F("verb. mit AE%d:", s.AdrAnaIn[index - a.AnalogEin]) + von;
  if (index < a.ASiEin) return F("verb. mit AA%d:", s.AdrAnaOut[index - a.AnalogAus]) + von;
  const bool ein = index < a.ASiAus;
  const int rel = index - (ein ? a.ASiEin : a.ASiAus);
  // Two slaves share a byte: odd ones take bits 0-3, even ones bits 4-7. Offset 6 is slave 2, bit
  // 2, shown as bit 6 of byte ASI_Adresse + 1. Slave 1 sits in the low half of the first byte,
  // whose high half is the reserved one.
  const int slave = rel / 4 + 1, bit = rel % 4;
  return F(ein ? "verb. mit PEB%d." : "verb. mit PAB%d.", s.ASI_Adresse + slave / 2) +
         F("%d", slave % 2 == 1 ? bit : bit + 4) + von;
}

// Leaves the counters plus and minus alone, so a button held down keeps its auto-repeat across a
// re-read.
void Interfaceanzeige::LeseStationsdaten() {
  if (!StationGueltig(m_station)) return;
  const Stationsdaten& s = Stationstabelle[m_station];
  // The counts later serve as loop limits over the bar's fixed arrays, hence the clamp to their
  // capacity.
  de = std::clamp(s.AnzahlDE, 0, MaxDigitalBytes);
  da = std::clamp(s.AnzahlDA, 0, MaxDigitalBytes);
  ae = std::clamp(s.AnzahlAE, 0, MaxAnalogKanaele);
  aa = std::clamp(s.AnzahlAA, 0, MaxAnalogKanaele);
  asi = s.ASI_Enabled != 0;
  asiAdresse = s.ASI_Adresse;
  // Zero when AS-i is switched off, so the rest of the code only has to test asiKnoten.
  asiKnoten = asi ? std::clamp(s.ASI_Knoten, 0, MaxASiSlaves) : 0;
  analogMax = s.AnalogMax;
  analogMin = s.AnalogMin;
  std::copy(std::begin(s.BildDE), std::end(s.BildDE), bildDE);
  std::copy(std::begin(s.BildDA), std::end(s.BildDA), bildDA);
  std::copy(std::begin(s.AdrDigiIn), std::end(s.AdrDigiIn), adrDE);
  std::copy(std::begin(s.AdrDigiOut), std::end(s.AdrDigiOut), adrDA);
  std::copy(std::begin(s.WertAE), std::end(s.WertAE), wertAE);
  std::copy(std::begin(s.WertAA), std::end(s.WertAA), wertAA);
  std::copy(std::begin(s.AdrAnaIn), std::end(s.AdrAnaIn), adrAE);
  std::copy(std::begin(s.AdrAnaOut), std::end(s.AdrAnaOut), adrAA);
  std::copy(std::begin(s.ASiSlaves), std::end(s.ASiSlaves), asiBytes);
  typ = s.Interfacetyp;
  modus = s.Stationsmodus;
  offline = s.GeraetFehlt;
  name = s.Stationname;
  interfacetext = s.Interfacetext;
  geraetepfad = s.Geraetepfad;
  guid = s.InterfaceGUID;
}

// Writes back only the side the user may set in this mode; the other side belongs to the station
// and would be overwritten with stale values.
void Interfaceanzeige::SchreibeStationsdaten(bool szeneOffen, bool laeuft) const {
  if (!StationGueltig(m_station)) return;
  Stationsdaten& s = Stationstabelle[m_station];
  // With the scene open the station's inputs are left as they are, matching the lock on input
  // clicks in Druecke.
  if (modus == 1 && !szeneOffen) {
    std::copy(bildDE, bildDE + de, s.BildDE);
    std::copy(wertAE, wertAE + ae, s.WertAE);
  }
  if (modus == 2 || modus == 3) {
    std::copy(bildDA, bildDA + da, s.BildDA);
    std::copy(wertAA, wertAA + aa, s.WertAA);
  }
  // A slave's byte holds its inputs in the low nibble and its outputs in the high one. Only the
  // outputs come from the bar: bar 0x5A and station 0x3C give 0x5C.
  if (modus == 3 && asiKnoten > 0 && !laeuft)
    for (int k = 0; k < asiKnoten; ++k)
      s.ASiSlaves[k] = static_cast<std::uint8_t>((asiBytes[k] & 0xF0) | (s.ASiSlaves[k] & 0x0F));
}

// The reference points into m_elemente and may dangle after the next call, which can move the
// vector. Finish setting one element's fields before adding another.
Balkenelement& Interfaceanzeige::Neu(Balkenelement::Art art, int x1, int y1, int x2, int y2, const std::string& text) {
  Balkenelement e;
  e.art = art;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.text = text;
  m_elemente.push_back(e);
  return m_elemente.back();
}

// Top of the analog block: digital rows start at 70 and are 15 high, so 2 input bytes and 1 output
// byte give 100.
int Interfaceanzeige::M() const { return std::max(de, da) * 15 + 70; }

// Top of the AS-i block. Value rows start at M() + 30, so with 2 inputs and 1 output they end at
// M() + 60 and the result, M() + 75, leaves one row free. Without analog channels it is the lower
// edge of the two "- keine" labels.
int Interfaceanzeige::A() const {
  if (ae == 0 && aa == 0) return M() + 55;
  return M() + (std::max(ae, aa) + 3) * 15;
}

std::string Interfaceanzeige::Statuszeile() const {
  return std::string(offline != 0 ? "Status: Offline / Modus: " : "Status: Online / Modus: ") +
         Stationsmodustext(modus);
}

void Interfaceanzeige::ErzeugeLayout(bool szeneOffen, bool laeuft) {
  using A_ = Balkenelement::Art;
  m_elemente.clear();
  // -1 marks a channel without an element, which Zeige then skips; old positions would point into
  // the list just cleared.
  std::fill(&m_wertelement[0][0], &m_wertelement[0][0] + 2 * MaxAnalogKanaele, -1);
  const StationsIOAufteilung aufteilung = ErmittleIOAufteilung(m_station);
  const auto kennung = [this](int index) { return BildeKennung(SignalartStationsIO, m_station, index); };
  Neu(A_::Logo, 0, 0, 32, 32);
  Neu(A_::Text, 40, 0, 130, 16, "Station");
  Neu(A_::Text, 90, 0, 360, 16, name);
  Neu(A_::Text, 40, 16, 130, 32, "Interface");
  Neu(A_::Text, 90, 16, 360, 32, interfacetext).kanal = -2;  // carries the device tool tip

  // Digital inputs left, outputs right.
  for (int seite = 0; seite < 2; ++seite) {
    const bool ein = seite == 0;
    const int x = ein ? 0 : 140;
    const int n = ein ? de : da;
    // On labels kanal is not a channel but a code that ErzeugeTooltips decodes: -2 interface, -10
    // to -13 headings, -14 bit order, from 100 byte addresses, from 200 analog addresses, above
    // 300 AS-i slaves. New codes must stay clear of these ranges.
    Neu(A_::Text, x, 40, x + 126, 60, ein ? "Digitale Eingänge:" : "Digitale Ausgänge:").kanal = ein ? -10 : -11;
    if (n == 0) {
      Neu(A_::Text, x, 60, x + 138, 80, ein ? "- keine Eingänge" : "- keine Ausgänge");
      continue;
    }
    for (int b = 0; b < 8; ++b) Neu(A_::Text, x + 30 + 12 * b, 60, x + 42 + 12 * b, 70, F("%d", b));
    for (int r = 0; r < n; ++r) {
      const int y = 70 + 15 * r;
      Balkenelement& adr = Neu(A_::TextRechts, x, y, x + 30, y + 10, F("%d.", ein ? adrDE[r] : adrDA[r]));
      adr.eingang = ein;
      adr.kanal = 100 + r;  // a byte's address label
      for (int b = 0; b < 8; ++b) {
        Balkenelement& led = Neu(A_::Led, x + 30 + 12 * b, y, x + 42 + 12 * b, y + 15);
        led.eingang = ein;
        // Byte 1, bit 3 lies at offset 11 of its range; refresh and clicks undo this with / 8 and
        // % 8.
        led.signal = kennung((ein ? aufteilung.DigitalEin : aufteilung.DigitalAus) + 8 * r + b);
        led.an = ((ein ? bildDE[r] : bildDA[r]) >> b) & 1;
        led.setzbar = ein ? (EingaengeSetzbar() && !szeneOffen) : AusgaengeSetzbar();
      }
    }
  }

  // Analog values.
  const int m = M();
  for (int seite = 0; seite < 2; ++seite) {
    const bool ein = seite == 0;
    const int x = ein ? 0 : 140;
    const int n = ein ? ae : aa;
    Neu(A_::Text, x, m + 10, x + 126, m + 25, ein ? "Analoge Eingänge:" : "Analoge Ausgänge:");
    if (n == 0) {
      Neu(A_::Text, x, m + 30, x + 222, m + 55, ein ? "- keine Eingänge" : "- keine Ausgänge");
      continue;
    }
    const bool setzbar = ein ? EingaengeSetzbar() : AusgaengeSetzbar();
    for (int k = 0; k < n; ++k) {
      const int y1 = m + 30 + 15 * k, y2 = y1 + 15;
      Balkenelement& adr = Neu(A_::Text, x, y1, x + 29, y2, F("%d:", ein ? adrAE[k] : adrAA[k]));
      adr.eingang = ein;
      adr.kanal = 200 + k;
      // A settable value becomes an edit box, the other a plain right-aligned text. The kind is
      // fixed here, so a change of mode needs a new layout.
      Balkenelement& wert =
          Neu(setzbar ? A_::Eingabe : A_::TextRechts, x + 30, y1, x + 78, y2, Werttext(ein ? wertAE[k] : wertAA[k]));
      wert.kanal = k;
      wert.eingang = ein;
      wert.setzbar = setzbar;
      wert.signal = kennung((ein ? aufteilung.AnalogEin : aufteilung.AnalogAus) + k);
      // The lock differs by side: input boxes depend on the open scene, output boxes on laeuft.
      wert.aktiv = setzbar && (ein ? !szeneOffen : !laeuft);
      // Stored as an index rather than a pointer, because later calls of Neu may move the
      // elements.
      m_wertelement[ein ? 0 : 1][k] = static_cast<int>(m_elemente.size()) - 1;
      const int bx = ein ? 90 : 230;
      for (int knopf = 0; knopf < 2; ++knopf) {
        // The buttons are there in every mode; setzbar decides whether they respond.
        Balkenelement& b = Neu(knopf == 0 ? A_::Minus : A_::Plus, bx + 19 * knopf, y1, bx + 19 * knopf + 17, y1 + 15);
        b.kanal = k;
        b.eingang = ein;
        b.setzbar = setzbar;
      }
    }
  }

  // AS-i.
  const int a = A();
  Neu(A_::Text, 0, a, 126, a + 15, "AS-i - Eingänge:").kanal = -12;
  Neu(A_::Text, 140, a, 266, a + 15, "AS-i - Ausgänge:").kanal = -13;
  int z = a + 45;
  if (asiKnoten == 0) {
    Neu(A_::Text, 0, a + 20, 222, a + 45, "- kein AS-i - Bus projektiert");
  } else {
    Neu(A_::Text, 78, a + 19, 138, a + 30, "4-7/0-3").kanal = -14;
    Neu(A_::Text, 218, a + 19, 278, a + 30, "4-7/0-3").kanal = -14;
    Neu(A_::Text, 0, a + 30, 78, a + 45, F("Res: PEB %dH", asiAdresse));
    Neu(A_::Text, 140, a + 30, 218, a + 45, F("PAB %dH:", asiAdresse));
    for (int j = 0; j < 4; ++j) {
      Neu(A_::Reserviert, 78 + 12 * j, a + 30, 90 + 12 * j, a + 45);
      Neu(A_::Reserviert, 218 + 12 * j, a + 30, 230 + 12 * j, a + 45);
    }
    for (int s = 1; s <= asiKnoten; ++s) {
      const int y = a + 45 + 15 * (s - 1);
      // Slave 1 gets the first byte, slaves 2 and 3 the next one, with the even number in the high
      // half (H) and the odd one in the low half (L).
      const int byte = asiAdresse + s / 2;
      Balkenelement& links =
          Neu(A_::Text, 0, y, 78, y + 15, F(s % 2 == 1 ? "K%02d: PEB %dL" : "K%02d: PEB %dH", s, byte));
      links.kanal = 300 + s;
      links.eingang = true;
      Balkenelement& rechts = Neu(A_::Text, 140, y, 218, y + 15, F(s % 2 == 1 ? "PAB %dL:" : "PAB %dH:", byte));
      rechts.kanal = 300 + s;
      for (int j = 0; j < 4; ++j) {
        Balkenelement& e = Neu(A_::ASiLed, 78 + 12 * j, y, 90 + 12 * j, y + 15);
        e.eingang = true;
        e.signal = kennung(aufteilung.ASiEin + 4 * (s - 1) + j);
        e.an = (asiBytes[s - 1] >> j) & 1;
        Balkenelement& o = Neu(A_::ASiLed, 218 + 12 * j, y, 230 + 12 * j, y + 15);
        o.signal = kennung(aufteilung.ASiAus + 4 * (s - 1) + j);
        o.an = (asiBytes[s - 1] >> (4 + j)) & 1;
        o.setzbar = modus == 3;
      }
    }
    // Slave rows start at a + 45, so this leaves one empty row before the status line: 2 slaves
    // give a + 90.
    z = a + 60 + 15 * asiKnoten;
  }
  Neu(A_::Status, 0, z, 300, z + 16, Statuszeile());
  // Comes last, as it walks the finished elements and reads their kanal codes.
  ErzeugeTooltips(szeneOffen, laeuft);
}

// Assigns each tip by the element's kanal code. The wiring texts are looked up at this moment, so
// wires changed later show up only after the next layout.
void Interfaceanzeige::ErzeugeTooltips(bool szeneOffen, bool laeuft) {
  const StationsIOAufteilung aufteilung = ErmittleIOAufteilung(m_station);
  // An unwired signal yields partner -1, which ErmittleVerbindungstext turns into
  // TextNichtVerbunden.
  const auto text = [this](int index) {
    return ErmittleVerbindungstext(SucheVerbindungspartner(BildeKennung(SignalartStationsIO, m_station, index)));
  };
  // Hints of the headings by mode: digital inputs, digital outputs, AS-i inputs, AS-i outputs.
  const char* hinweis[4] = {nullptr, nullptr, nullptr, nullptr};
  // In a mode other than 1, 2 or 3 the entries stay null and the headings get no hint.
  if (modus == 1) {
    hinweis[0] = szeneOffen ? TextSimulationLaeuft : TextLedAnklicken;
    hinweis[1] = szeneOffen ? TextSimulationLaeuft : TextKeinSetzen;
    hinweis[2] = hinweis[3] = TextKeinSetzen;
  } else if (modus == 2) {
    hinweis[0] = TextKeinSetzen;
    hinweis[1] = TextLedAnklicken;
    hinweis[2] = hinweis[3] = TextKeinSetzen;
  } else if (modus == 3) {
    for (const char*& h : hinweis) h = TextProgrammLaeuft;
    if (!laeuft) {
      hinweis[0] = hinweis[2] = TextKeinSetzen;
      hinweis[1] = hinweis[3] = TextLedAnklicken;
    }
  }
  for (Balkenelement& e : m_elemente) {
    // The kind is tested along with the range, so only the byte address labels get the eight-line
    // tip, one line per bit.
    if (e.kanal >= 100 && e.kanal < 200 && e.art == Balkenelement::Art::TextRechts) {
      const int r = e.kanal - 100;
      std::string t;
      for (int b = 0; b < 8; ++b) {
        if (b > 0) t += "\r\n";
        t += F("%d.", e.eingang ? adrDE[r] : adrDA[r]) + F("%d: ", b) +
             text((e.eingang ? aufteilung.DigitalEin : aufteilung.DigitalAus) + 8 * r + b);
      }
      e.tooltip = t;
    } else if (e.kanal >= 200 && e.kanal < 300) {
      const int k = e.kanal - 200;
      e.tooltip = F("%d: ", e.eingang ? adrAE[k] : adrAA[k]) +
                  text((e.eingang ? aufteilung.AnalogEin : aufteilung.AnalogAus) + k);
    } else if (e.kanal > 300 && asiKnoten > 0) {
      const int s = e.kanal - 300;
      std::string t;
      for (int j = 0; j < 4; ++j) {
        if (j > 0) t += "\r\n";
        t += F(e.eingang ? "PEB%d.%d: " : "PAB%d.%d: ", asiAdresse + s / 2, s % 2 == 1 ? j : j + 4) +
             text((e.eingang ? aufteilung.ASiEin : aufteilung.ASiAus) + 4 * (s - 1) + j);
      }
      e.tooltip = t;
    } else if (e.kanal == -2) {
      char t[64];
      std::snprintf(t, sizeof t, "Interface GUID: 0x%08X", static_cast<unsigned>(guid));
      // The search text has the same wording as KeinGeraetText in Hardwareaustausch.h; keep the
      // two in step.
      e.tooltip = geraetepfad.find("no device available") != std::string::npos
                      ? std::string("Interface GUID: Device not available !")
                      : std::string(t);
    } else if (e.kanal <= -10 && e.kanal >= -13) {
      // Codes -10 to -13 map to entries 0 to 3. The AS-i entries are used only when slaves exist.
      const char* h = hinweis[-10 - e.kanal];
      if (h != nullptr && (e.kanal > -12 || asiKnoten > 0)) e.tooltip = h;
    } else if (e.kanal == -14 && modus == 3) {
      e.tooltip = TextBitreihenfolge;
    }
  }
}

void Interfaceanzeige::Zeige(int kanal, bool eingang) {
  // Valid only after ErzeugeLayout; before that the table holds zeros rather than -1.
  const int i = m_wertelement[eingang ? 0 : 1][kanal];
  if (i >= 0) m_elemente[static_cast<std::size_t>(i)].text = Werttext(eingang ? wertAE[kanal] : wertAA[kanal]);
}

// Works on the existing elements and on the bar's copy, so LeseStationsdaten has to run first if
// the station's new values are to appear.
void Interfaceanzeige::AktualisiereAnzeige(bool laeuft) {
  const StationsIOAufteilung a = ErmittleIOAufteilung(m_station);
  for (Balkenelement& e : m_elemente) {
    if (e.signal < 0) continue;
    const int idx = KennungIndex(e.signal);
    if (e.art == Balkenelement::Art::Led) {
      const int rel = idx - (e.eingang ? a.DigitalEin : a.DigitalAus);
      e.an = (((e.eingang ? bildDE : bildDA)[rel / 8]) >> (rel % 8)) & 1;
    } else if (e.art == Balkenelement::Art::ASiLed) {
      // Four signals per slave: output offset 6 is slave byte 1, bit 4 + 2 = 6, while input offset
      // 6 is bit 2 of the same byte.
      const int rel = idx - (e.eingang ? a.ASiEin : a.ASiAus);
      e.an = (asiBytes[rel / 4] >> ((e.eingang ? 0 : 4) + rel % 4)) & 1;
    } else if (e.art == Balkenelement::Art::Eingabe) {
      // Only output boxes follow laeuft here; input boxes keep the state the layout gave them.
      e.aktiv = e.eingang ? e.aktiv : !laeuft;
    }
  }
  // The settable channels: auto-repeat from the ninth refresh while a button is held.
  const bool eingaenge = EingaengeSetzbar();
  // At most one side is settable in a mode, so a single pair of counters per channel serves inputs
  // and outputs alike.
  const int n = eingaenge ? ae : (AusgaengeSetzbar() ? aa : 0);
  for (int k = 0; k < n; ++k) {
    double& v = *Wert(k, eingaenge);
    // Druecke sets the counter to 1 and each refresh adds one until it rests at 10, where the
    // value steps by 0.1 per refresh. A counter at 0 means not held and stays there.
    if (plus[k] >= 1 && plus[k] <= 9) ++plus[k];
    if (minus[k] >= 1 && minus[k] <= 9) ++minus[k];
    if (plus[k] == 10 && v < analogMax) v += 0.1;
    if (minus[k] == 10 && v > analogMin) v -= 0.1;
  }
  for (int k = 0; k < ae; ++k) Zeige(k, true);
  for (int k = 0; k < aa; ++k) Zeige(k, false);
  for (Balkenelement& e : m_elemente)
    if (e.art == Balkenelement::Art::Status) e.text = Statuszeile();
}

void Interfaceanzeige::SetzeEingabe(int kanal, bool eingang, const std::string& text) {
  if (kanal < 0 || kanal >= MaxAnalogKanaele) return;
  std::size_t gelesen = 0;
  const double v = text::StrtodC(text, &gelesen);
  // Text that yields no number, or an infinite or NaN value, leaves the old value standing. The
  // range is not applied yet, so that typing is not disturbed; VerlasseEingabe does that.
  if (gelesen > 0 && std::isfinite(v)) *Wert(kanal, eingang) = v;
}

void Interfaceanzeige::VerlasseEingabe(int kanal, bool eingang) {
  if (kanal < 0 || kanal >= MaxAnalogKanaele) return;
  // Held to the range: a typed value never leaves it.
  double& v = *Wert(kanal, eingang);
  // std::clamp needs its lower bound first, so min and max sort the limits in case a station has
  // them swapped.
  v = std::clamp(v, std::min(analogMin, analogMax), std::max(analogMin, analogMax));
  Zeige(kanal, eingang);
}

bool Interfaceanzeige::Druecke(int x, int y, bool szeneOffen, bool laeuft) {
  // While laeuft is set, the press is swallowed, so it neither changes anything nor starts a drag.
  if (laeuft) return true;
  // Labels and other passive elements fall through to the next one; a press that meets no control
  // returns false.
  for (Balkenelement& e : m_elemente) {
    if (!e.Enthaelt(x, y)) continue;
    switch (e.art) {
      case Balkenelement::Art::Logo:
        e.gedrueckt = true;
        return true;
      case Balkenelement::Art::Led: {
        // A locked LED still takes the press, so clicking it does not drag the bar.
        if (!e.setzbar || (e.eingang && szeneOffen)) return true;
        const StationsIOAufteilung a = ErmittleIOAufteilung(m_station);
        const int rel = KennungIndex(e.signal) - (e.eingang ? a.DigitalEin : a.DigitalAus);
        (e.eingang ? bildDE : bildDA)[rel / 8] ^= static_cast<std::uint8_t>(1 << (rel % 8));
        // Flipped together with the bit, so the LED is right before the next refresh.
        e.an = !e.an;
        return true;
      }
      case Balkenelement::Art::ASiLed: {
        if (!e.setzbar || e.eingang) return true;
        const StationsIOAufteilung a = ErmittleIOAufteilung(m_station);
        const int rel = KennungIndex(e.signal) - a.ASiAus;
        // Output bits sit in the high nibble: offset 5 is slave byte 1, mask 0x20.
        asiBytes[rel / 4] ^= static_cast<std::uint8_t>(1 << (4 + rel % 4));
        e.an = !e.an;
        return true;
      }
      case Balkenelement::Art::Minus:
      case Balkenelement::Art::Plus:
        if (!e.setzbar || (e.eingang && szeneOffen)) return true;
        // The press only arms the button and starts the repeat counter; the single step of a short
        // click is made in Loslasse.
        e.gedrueckt = true;
        (e.art == Balkenelement::Art::Plus ? plus : minus)[e.kanal] = 1;
        return true;
      default:
        break;
    }
  }
  return false;
}

bool Interfaceanzeige::Loslasse(int x, int y, bool laeuft) {
  bool logo = false;
  for (Balkenelement& e : m_elemente) {
    const bool hier = e.Enthaelt(x, y);
    if (e.art == Balkenelement::Art::Logo) {
      // Counts as a click only if the logo was pressed and the pointer is still on it.
      logo = e.gedrueckt && hier && !laeuft;
      e.gedrueckt = false;
    } else if ((e.art == Balkenelement::Art::Minus || e.art == Balkenelement::Art::Plus) && e.setzbar) {
      const bool plusKnopf = e.art == Balkenelement::Art::Plus;
      if (hier && e.gedrueckt && !laeuft) {
        double& v = *Wert(e.kanal, e.eingang);
        // The margin of 0.05 absorbs rounding from repeated 0.1 steps: with a maximum of 10, 9.9
        // still goes up, but 9.9999 does not jump to about 10.1.
        if (plusKnopf && v < analogMax - 0.05) v += 0.1;
        if (!plusKnopf && v > analogMin) v -= 0.1;
        Zeige(e.kanal, e.eingang);
      }
      e.gedrueckt = false;
    }
  }
  // Every button-up ends every repeat, so no value runs on by itself.
  std::fill(std::begin(plus), std::end(plus), 0);
  std::fill(std::begin(minus), std::end(minus), 0);
  return logo;
}

Signalkennung Interfaceanzeige::Bewege(int x, int y, bool linkeTaste) {
  Signalkennung unter = -1;
  for (Balkenelement& e : m_elemente) {
    const bool hier = e.Enthaelt(x, y);
    if (e.art == Balkenelement::Art::Logo) e.gedrueckt = linkeTaste && hier && e.gedrueckt;
    // Leaving the button, or losing the left key, disarms it and stops its repeat, so a later
    // release makes no step.
    if ((e.art == Balkenelement::Art::Minus || e.art == Balkenelement::Art::Plus) && e.gedrueckt &&
        !(linkeTaste && hier)) {
      e.gedrueckt = false;
      (e.art == Balkenelement::Art::Plus ? plus : minus)[e.kanal] = 0;
    }
    // Address labels are also TextRechts but have signal -1, so of that kind only the analog
    // values count.
    if (hier && e.signal >= 0 &&
        (e.art == Balkenelement::Art::Led || e.art == Balkenelement::Art::ASiLed ||
         e.art == Balkenelement::Art::Eingabe || e.art == Balkenelement::Art::TextRechts))
      unter = e.signal;
  }
  if (unter < 0) {
    letzterHover = -1;
    return -1;
  }
  return SucheVerbindungspartner(unter);
}

// Equals the right edge of the widest element, the "- keine Ausgänge" label of the analog block:
// 140 + 222.
int Interfaceanzeige::Breite() const { return 362; }

// Zero before the first layout. A station without any I/O gives 186: M() 70, A() 125, status line
// from 170 to 186.
int Interfaceanzeige::Hoehe() const {
  int h = 0;
  for (const Balkenelement& e : m_elemente) h = std::max(h, e.y2);
  return h;
}
