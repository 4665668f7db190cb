/*
 * Exchanges the I/O images of the stations linked to WinSPS with the memory of an outside soft
 * PLC. Starte brings its CPU to a stop and starts it again, Tausche runs one exchange round over
 * those stations, and Stoppe ends the timer and the CPU. They reach the PLC through m_bibliothek;
 * when it is null, Starte fails with a message and the other two return at once.
 */
#include "plclinks/WinSPSlink.h"

#include <algorithm>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/Services.h"
#include "plclinks/Analogpackung.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Linkumgebung.h"

namespace {
int Anzahl(int n, int max) { return std::clamp(n, 0, max); }
bool Scheitert(const char* meldung) {
  ShowMessageBox(meldung, Linkmeldungstitel, MB::Ok | MB::IconWarning);
  return false;
}
}  // namespace

bool WinSPSlink::Starte(int station) {
  if (!StationGueltig(station)) return false;
  Linkumgebung& u = linkdienste::Umgebung();
  if (Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + station] != 0) u.SchliesseSPSEditor(station, 1);
  // Without the library no WinSPS-S7 can be running either.
  if (m_bibliothek == nullptr || m_bibliothek->S7AG_IstWinSPSS7Vorhanden() == 0) return Scheitert(MeldungWinSPSStarten);
  WinSpsLibrary& b = *m_bibliothek;
  if (b.S7AG_GetCPUZustand() != 0) {
    b.S7AG_Stop();
    bool gestoppt = false;
    // The state is read before the wait, so even a CPU that stops at once costs one wait of
    // WinSPSWarteMs. One that does not stop holds this call for five waits before the message
    // appears.
    for (int versuch = 0; versuch < WinSPSStopVersuche && !gestoppt; ++versuch) {
      const std::uint16_t zustand = b.S7AG_GetCPUZustand();
      u.Warte(WinSPSWarteMs);
      gestoppt = zustand == 0;
    }
    if (!gestoppt) return Scheitert(MeldungWinSPSStop);
  }
  b.S7AG_Start(100);
  return true;
}

void WinSPSlink::Stoppe() {
  if (m_bibliothek == nullptr) return;
  // The timer goes first, so no further exchange tick falls due for a stopped CPU.
  services::Timers().KillTimer(Zeitgeberbesitzer(), TimerAustausch);
  m_bibliothek->S7AG_Stop();
}

void WinSPSlink::Tausche() {
  if (m_bibliothek == nullptr) return;
  WinSpsLibrary& b = *m_bibliothek;
  const int groesse = b.Groesse();
  // Accesses outside the outside PLC's images are skipped.
  const auto passt = [groesse](int adresse, int bytes) { return adresse >= 0 && adresse + bytes <= groesse; };
  const int n = std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen);
  for (int i = 0; i < n; ++i) {
    if (LinkartDerStation(i) != Linkart::WinSPS) continue;
    Stationsdaten& s = Stationstabelle[i];
    const int de = Anzahl(s.AnzahlDE, MaxDigitalBytes), da = Anzahl(s.AnzahlDA, MaxDigitalBytes);
    const int ae = Anzahl(s.AnzahlAE, MaxAnalogKanaele), aa = Anzahl(s.AnzahlAA, MaxAnalogKanaele);
    const int asi = ASiByteanzahl(ASiKnoten(s));
    // The pointer is fetched anew for each station, and null skips just this direction.
    std::uint8_t* e = b.S7AG_GetPeriEPtr();
    if (e != nullptr) {
      for (int k = 0; k < de; ++k)
        if (passt(s.AdrDigiIn[k], 1)) e[s.AdrDigiIn[k]] = s.BildDE[k];
      // An analog channel takes two bytes, so in an image of 128 bytes the last usable address is
      // 126.
      for (int k = 0; k < ae; ++k)
        if (passt(s.AdrAnaIn[k], 2))
          SchreibeAnalogwort(e + s.AdrAnaIn[k], AnalogwortAusWert(s.WertAE[k], s.AnalogMax, s.AnalogMin));
      if (asi > 0 && passt(s.ASI_Adresse, asi)) PackeASiEingaenge(s, e + s.ASI_Adresse);
    }
    const std::uint8_t* a = b.S7AG_GetPeriAPtr();
    if (a != nullptr) {
      // An output whose address does not fit keeps its previous value in BildDA.
      for (int k = 0; k < da; ++k)
        if (passt(s.AdrDigiOut[k], 1)) s.BildDA[k] = a[s.AdrDigiOut[k]];
      for (int k = 0; k < aa; ++k)
        if (passt(s.AdrAnaOut[k], 2))
          s.WertAA[k] = AnalogwertAusWort(LeseAnalogwort(a + s.AdrAnaOut[k]), s.AnalogMax, s.AnalogMin);
      if (asi > 0 && passt(s.ASI_Adresse, asi)) EntpackeASiAusgaenge(s, a + s.ASI_Adresse);
    }
    linkdienste::Umgebung().LeseStationsdaten(i);
    linkdienste::Umgebung().Pumpe();
    // The flag is read again after each Pumpe call, so a simulation that is no longer running ends
    // the round before the next station is touched.
    if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft] == 0) return;
  }
}

WinSPSlink& TheWinSPSlink() {
  static WinSPSlink link;
  return link;
}
