/*
 * Binds each station to its own ProSimDriver and exchanges process data with it. Starte creates
 * the driver, brings it through STOP to RUN_P and stores it in m_treiber; Tausche then serves the
 * stored drivers in station order, and Stoppe halts and releases them. A non-null entry in
 * m_treiber is what marks a station as bound. Failures end in a message box naming the station,
 * but exchange failures are reported just once until the next successful Starte or a
 * Zuruecksetzen.
 */
#include "plclinks/PLCSimlink.h"

#include <algorithm>
#include <cstdio>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/Services.h"
#include "plclinks/Analogpackung.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Linkumgebung.h"

namespace {

class KeinSimulator : public ProSimFabrik {
 public:
  std::unique_ptr<ProSimDriver> Erzeuge() override { return nullptr; }
};

std::int32_t& Flag(int i) { return Anwendungsdaten.Zustandsflags[i]; }
int Stationszahl() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }
// Keeps an item of the given size wholly inside the image: a word at 4094 fits, at 4095 it would
// need byte 4096 and is refused.
bool Passt(int adresse, int bytes) { return adresse >= 0 && adresse + bytes <= PLCSimAbbild; }
int Anzahl(int n, int max) { return std::clamp(n, 0, max); }

}  // namespace

ProSimFabrik& PLCSimlink::Fabrik() {
  static KeinSimulator keiner;
  return m_fabrik != nullptr ? *m_fabrik : keiner;
}

bool PLCSimlink::Pruefe() {
  // One object for station 0's driver, released again at once.
  return Fabrik().Erzeuge() != nullptr;
}

bool PLCSimlink::Gebunden(int station) const {
  return station >= 0 && station < MaxStationen && m_treiber[station] != nullptr;
}

// The meldung is a format with one %d, filled with the station counted from 1. The constant false
// result lets callers report and leave in one return statement.
bool PLCSimlink::Scheitert(const char* meldung, int station) {
  char text[256];
  std::snprintf(text, sizeof text, meldung, station + 1);
  ShowMessageBox(text, Linkmeldungstitel, MB::Ok | MB::IconWarning);
  return false;
}

bool PLCSimlink::Starte(int station, int instanz) {
  if (!StationGueltig(station)) return false;
  Linkumgebung& u = linkdienste::Umgebung();
  if (Flag(Zustand::EditorOffen + station) != 0) u.SchliesseSPSEditor(station, 1);
  // The old driver is released before a new one is requested, so a failed restart leaves the
  // station unbound rather than on its former driver.
  m_treiber[station].reset();
  std::unique_ptr<ProSimDriver> d = Fabrik().Erzeuge();
  if (d == nullptr) return Scheitert(MeldungPLCSimStarten, station);
  if (!d->Dispid29(instanz)) {
    // A lone station may still reach a simulator that refuses the instance.
    if (Stationszahl() != 1 || !d->Dispid6()) return Scheitert(MeldungPLCSimStarten, station);
  }
  std::string zustand;
  if (!d->LeseZustand(zustand) || zustand.empty()) return Scheitert(MeldungPLCSimStarten, station);
  if (zustand != "STOP") {
    if (!d->SetzeZustand("STOP")) return Scheitert(MeldungPLCSimStarten, station);
    bool gestoppt = false;
    // Each round reads the state, waits PLCSimWarteMs and then judges the state read before the
    // wait. With 5 rounds of 1000 ms a simulator that does not stop is given up after about 5
    // seconds.
    for (int versuch = 0; versuch < PLCSimStopVersuche && !gestoppt; ++versuch) {
      zustand.clear();
      if (!d->LeseZustand(zustand)) return Scheitert(MeldungPLCSimStarten, station);
      u.Warte(PLCSimWarteMs);
      gestoppt = zustand == "STOP";
    }
    if (!gestoppt) return Scheitert(MeldungPLCSimStop, station);
  }
  if (!d->Dispid13(0) || !d->SetzeZustand("RUN_P")) return Scheitert(MeldungPLCSimStarten, station);
  // Stored only after every step has succeeded. On the earlier returns the local pointer releases
  // the object and Gebunden stays false.
  m_treiber[station] = std::move(d);
  // The scene window is opened just for stations in this mode and only if it is not open yet;
  // every station but the first gets it minimised.
  if (Stationstabelle[station].Stationsmodus == ModusSoftSPSMitSimulation &&
      Flag(Zustand::SimulationOffen + station) == 0) {
    u.OeffneSimulation(station);
    if (station != 0) u.MinimiereSimulation(station);
    u.AktualisiereStation(station);
  }
  m_austauschGemeldet = false;
  return true;
}

void PLCSimlink::Stoppe() {
  // The timer ends first, so that no new exchange tick is due while the drivers are being stopped
  // and released.
  services::Timers().KillTimer(Zeitgeberbesitzer(), TimerAustausch);
  for (int s = 0; s < MaxStationen; ++s) {
    if (m_treiber[s] == nullptr) continue;
    // The simulator may be gone already: a failed call still releases it.
    if (m_treiber[s]->SetzeZustand("STOP")) {
      linkdienste::Umgebung().Warte(PLCSimWarteMs);
      (void)m_treiber[s]->Dispid7();
    }
    m_treiber[s].reset();
  }
}

// Inputs go out before outputs come in. Each direction moves the whole image first and then the
// configured items one by one, so an item's own value replaces the image's byte at its address.
// The first failing call returns false; outputs already stored by then stay in the station.
bool PLCSimlink::TauscheStation(int station, ProSimDriver& d) {
  Stationsdaten& s = Stationstabelle[station];
  SpsSpeicher& sps = SpsSpeicherTabelle[station];
  std::vector<std::uint8_t> bild(sps.Daten.PE, sps.Daten.PE + PLCSimAbbild);
  if (!d.SchreibeEingaenge(0, bild)) return false;
  const int de = Anzahl(s.AnzahlDE, MaxDigitalBytes), da = Anzahl(s.AnzahlDA, MaxDigitalBytes);
  const int ae = Anzahl(s.AnzahlAE, MaxAnalogKanaele), aa = Anzahl(s.AnzahlAA, MaxAnalogKanaele);
  const int asi = ASiByteanzahl(ASiKnoten(s));
  std::vector<std::uint8_t> eins(1);
  for (int i = 0; i < de; ++i) {
    // An item outside the image is left out without failing the exchange.
    if (!Passt(s.AdrDigiIn[i], 1)) continue;
    eins[0] = s.BildDE[i];
    if (!d.SchreibeEingaenge(s.AdrDigiIn[i], eins)) return false;
  }
  for (int i = 0; i < ae; ++i) {
    if (!Passt(s.AdrAnaIn[i], 2)) continue;
    std::uint8_t wort[2];
    SchreibeAnalogwort(wort, AnalogwortAusWert(s.WertAE[i], s.AnalogMax, s.AnalogMin));
    // The word goes out as two single-byte calls, the byte at the higher address first.
    eins[0] = wort[1];
    if (!d.SchreibeEingaenge(s.AdrAnaIn[i] + 1, eins)) return false;
    eins[0] = wort[0];
    if (!d.SchreibeEingaenge(s.AdrAnaIn[i], eins)) return false;
  }
  const bool asiPasst = asi > 0 && Passt(s.ASI_Adresse, asi);
  if (asiPasst) {
    std::uint8_t gepackt[MaxASiSlaves] = {};
    PackeASiEingaenge(s, gepackt);
    for (int j = 0; j < asi; ++j) {
      eins[0] = gepackt[j];
      if (!d.SchreibeEingaenge(s.ASI_Adresse + j, eins)) return false;
    }
  }
  if (!d.Dispid5()) return false;
  // A short answer counts as a failure, since the copy below takes PLCSimAbbild bytes from the
  // vector.
  if (!d.LeseAusgaenge(0, PLCSimAbbild, 2, bild) || bild.size() < static_cast<std::size_t>(PLCSimAbbild)) return false;
  std::copy(bild.begin(), bild.begin() + PLCSimAbbild, sps.Daten.PA);
  std::vector<std::uint8_t> gelesen;
  for (int i = 0; i < da; ++i) {
    if (!Passt(s.AdrDigiOut[i], 1)) continue;
    if (!d.LeseAusgaenge(s.AdrDigiOut[i], 1, 2, gelesen) || gelesen.empty()) return false;
    s.BildDA[i] = gelesen[0];
  }
  for (int i = 0; i < aa; ++i) {
    if (!Passt(s.AdrAnaOut[i], 2)) continue;
    if (!d.LeseAusgaenge(s.AdrAnaOut[i], 2, 2, gelesen) || gelesen.size() < 2) return false;
    s.WertAA[i] = AnalogwertAusWort(LeseAnalogwort(gelesen.data()), s.AnalogMax, s.AnalogMin);
  }
  if (asiPasst) {
    // The AS-i bytes are read as one block, although the inputs were written singly; the size
    // check guards the unpacking, which gets just a pointer.
    if (!d.LeseAusgaenge(s.ASI_Adresse, asi, 2, gelesen) || gelesen.size() < static_cast<std::size_t>(asi))
      return false;
    EntpackeASiAusgaenge(s, gelesen.data());
  }
  return true;
}

void PLCSimlink::Tausche() {
  for (int s = 0; s < Stationszahl(); ++s) {
    if (LinkartDerStation(s) != Linkart::PLCSim || m_treiber[s] == nullptr) continue;
    // A failed call ends this station's exchange for the tick; the others go on.
    if (!TauscheStation(s, *m_treiber[s]) && !m_austauschGemeldet) {
      // Set before the box opens, so a further tick arriving while it is shown would not open a
      // second one.
      m_austauschGemeldet = true;
      Scheitert(MeldungPLCSimAustausch, s);
    }
    linkdienste::Umgebung().LeseStationsdaten(s);
    linkdienste::Umgebung().Pumpe();
    // Checked after each station because the run may have ended during Pumpe; the remaining
    // stations are then skipped for this tick.
    if (Flag(Zustand::Laeuft) == 0) return;
  }
}

void PLCSimlink::Zuruecksetzen() {
  // Releases the drivers without sending them STOP, unlike Stoppe, and leaves the timer alone.
  for (auto& t : m_treiber) t.reset();
  m_fabrik = nullptr;
  m_austauschGemeldet = false;
}

PLCSimlink& ThePLCSimlink() {
  static PLCSimlink link;
  return link;
}
