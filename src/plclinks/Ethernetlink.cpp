/*
 * Runs the S7 Ethernet exchange over one shared connection. StarteEthernet opens the handle for
 * the first station and reuses it for the others, the two exchange entries walk the Ethernet
 * stations in one of two layouts, and StoppeEthernet ends the timer and the connection. m_handle
 * is the state that ties these together: below 0 means closed. Library waits and the pump between
 * stations can serve a Stop in the middle of an exchange, so the handle is tested again after such
 * calls before it is used.
 */
#include "plclinks/Ethernetlink.h"

#include <algorithm>
#include <cstdio>

#include "model/Globals.h"
#include "platform/s7/Ips7.h"
#include "platform/services/Services.h"
#include "plclinks/Analogpackung.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Linkumgebung.h"
#include "project/Projektdatei.h"

bool PruefeIPAdresse(const std::string& text) {
  if (text.empty() || text.size() > 31) return false;
  int gruppen = 0, ziffern = 0, wert = 0;
  for (char c : text) {
    if (c == '.') {
      // Refuses an empty group, as in "1..2.3", and a fourth dot.
      if (ziffern == 0 || ++gruppen > 3) return false;
      ziffern = 0;
      wert = 0;
    } else if (c >= '0' && c <= '9') {
      ++ziffern;
      wert = wert * 10 + (c - '0');
      // Testing after every digit also keeps wert from overflowing on a long run of digits.
      if (wert > 255) return false;
    } else {
      return false;
    }
  }
  // No dot follows the last group, so its digits are checked here; "1.2.3." fails.
  return gruppen == 3 && ziffern > 0;
}

namespace {

// The whole field must fit the image: a word at 1022 passes, one at 1023 does not. Negative
// addresses drop out as well.
bool Passt(int adresse, int bytes) { return adresse >= 0 && adresse + bytes <= EthernetPuffer; }
int Anzahl(int n, int max) { return std::clamp(n, 0, max); }

}  // namespace

Ethernetlink::Ethernetlink() : m_zeitlimit(s7::kStandardZeitlimitMs) {}
Ethernetlink::~Ethernetlink() = default;

void Ethernetlink::SetzeBibliothek(IIps7* b) { m_bibliothek = b; }

// A library that was set takes precedence. Otherwise the link's own client is made on first use
// and kept until Zuruecksetzen or destruction. The returned reference must not be held across
// either.
IIps7& Ethernetlink::Bibliothek() {
  if (m_bibliothek != nullptr) return *m_bibliothek;
  if (!m_eigene) {
    m_eigene = std::make_unique<Ips7Client>();
    // Waits keep the windows alive; the busy flag keeps the exchange timers out.
    m_eigene->SetzeWarten([] { linkdienste::Umgebung().Pumpe(); });
  }
  return *m_eigene;
}

// Drops the handle without calling IPS7Close and leaves the exchange timer alone; StoppeEthernet
// does both of those.
void Ethernetlink::Zuruecksetzen() {
  m_eigene.reset();
  m_bibliothek = nullptr;
  m_handle = -1;
  m_status = 0;
  m_zeitlimit = s7::kStandardZeitlimitMs;
}

// Returns false in every case, so StarteEthernet can report and fail in one statement.
bool Ethernetlink::Scheitert(const std::string& ip) {
  char text[128];
  std::snprintf(text, sizeof text, MeldungVerbindungsaufbau, ip.c_str());
  ShowMessageBox(text, Linkmeldungstitel, MB::Ok | MB::IconWarning);
  return false;
}

bool Ethernetlink::StarteEthernet(int station) {
  const projekt::Ethernetparameter& p = projekt::ProjektLinks.Ethernet;
  // A text from the project file is held to the dialog's rules.
  if (!PruefeIPAdresse(p.IP)) return Scheitert(p.IP);
  IIps7& b = Bibliothek();
  // One connection serves every Ethernet station of a start.
  if (m_handle < 0) {
    const int t = m_zeitlimit;
    if (p.PLCType == 2)
      m_handle = b.IPS7OpenS7200(p.IP, p.Rack, p.Slot, t, t, t);
    else if (p.PLCType == 3)
      m_handle = b.IPS7OpenEx(p.IP, p.Rack, p.Slot, 0, 0, s7::kVerbindungLogo, t, t, t);
    else
      m_handle = b.IPS7Open(p.IP, p.Rack, p.Slot, t, t, t);
    // A negative result is the error code. It moves to m_status, and m_handle goes back to -1, the
    // value for closed.
    if (m_handle < 0) {
      m_status = m_handle;
      m_handle = -1;
      return Scheitert(p.IP);
    }
  }
  if (StationGueltig(station) && Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + station] != 0)
    linkdienste::Umgebung().SchliesseSPSEditor(station, 1);
  int j = 0, mo = 0, t = 0, h = 0, mi = 0, s = 0, ms = 0;
  // Reading the controller's clock serves as the probe of the connection, and the time itself is
  // discarded. Every station's start runs it, also on a handle opened for an earlier station. A
  // failed probe leaves the handle open until StoppeEthernet.
  m_status = b.IPS7GetPLCTime(m_handle, &j, &mo, &t, &h, &mi, &s, &ms);
  if (m_status == 0 || m_status == 2) return true;
  // A Stop while the probe waited closed the link: no failure to report.
  if (m_handle < 0) return false;
  return Scheitert(p.IP);
}

void Ethernetlink::StoppeEthernet() {
  // The timer goes first, so that it starts no further exchange while the close call runs.
  services::Timers().KillTimer(Zeitgeberbesitzer(), TimerAustausch);
  if (m_handle >= 0) {
    m_status = Bibliothek().IPS7Close(m_handle);
    m_handle = -1;
  }
}

void Ethernetlink::TauscheEthernetDirekt() { Tausche(true); }
void Ethernetlink::TauscheEthernetDb() { Tausche(false); }

void Ethernetlink::Tausche(bool direkt) {
  if (m_handle < 0) return;
  // One input image for all stations of the exchange: each write from byte 0
  // carries the bytes of the stations before it instead of zeros.
  std::fill(std::begin(m_eingaenge), std::end(m_eingaenge), 0);
  // The station count is read again on each pass, because messages served by Pumpe may have
  // changed the project.
  for (int i = 0; i < Anwendungsdaten.Stationsanzahl && i < MaxStationen; ++i) {
    if (LinkartDerStation(i) != Linkart::Ethernet) continue;
    if (direkt)
      TauscheDirekt(Stationstabelle[i]);
    else
      TauscheDb(Stationstabelle[i]);
    linkdienste::Umgebung().LeseStationsdaten(i);
    linkdienste::Umgebung().Pumpe();
    // A Stop or a project change while the messages were served ends the exchange.
    if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft] == 0 || m_handle < 0) return;
  }
}

// Exchanges one station with one write to area E and one read from area A, both starting at byte
// 0. Fields that do not fit the image are skipped one by one; the rest still travel.
void Ethernetlink::TauscheDirekt(Stationsdaten& s) {
  const int de = Anzahl(s.AnzahlDE, MaxDigitalBytes), da = Anzahl(s.AnzahlDA, MaxDigitalBytes);
  const int ae = Anzahl(s.AnzahlAE, MaxAnalogKanaele), aa = Anzahl(s.AnzahlAA, MaxAnalogKanaele);
  const int asi = ASiByteanzahl(ASiKnoten(s));
  std::uint8_t* ein = m_eingaenge;
  // One past the highest byte used, and so the length of the transfer. A digital byte at 4 and an
  // analog word at 64 give 66, which sends bytes 0 to 65.
  int ende = 0;
  for (int i = 0; i < de; ++i)
    if (Passt(s.AdrDigiIn[i], 1)) {
      ein[s.AdrDigiIn[i]] = s.BildDE[i];
      ende = std::max(ende, s.AdrDigiIn[i] + 1);
    }
  for (int i = 0; i < ae; ++i)
    if (Passt(s.AdrAnaIn[i], 2)) {
      SchreibeAnalogwort(ein + s.AdrAnaIn[i], AnalogwortAusWert(s.WertAE[i], s.AnalogMax, s.AnalogMin));
      ende = std::max(ende, s.AdrAnaIn[i] + 2);
    }
  if (asi > 0 && Passt(s.ASI_Adresse, asi)) {
    PackeASiEingaenge(s, ein + s.ASI_Adresse);
    ende = std::max(ende, s.ASI_Adresse + asi);
  }
  IIps7& b = Bibliothek();
  if (ende > 0) m_status = b.IPS7WrB(m_handle, 'E', 0, 0, ende, ein);
  // A Stop served while the call waited has closed the link.
  if (m_handle < 0) return;

  // The read length is found in the same way from the output addresses. The Passt tests here and
  // after the read must agree, or bytes beyond ende would be taken as outputs.
  ende = 0;
  for (int i = 0; i < da; ++i)
    if (Passt(s.AdrDigiOut[i], 1)) ende = std::max(ende, s.AdrDigiOut[i] + 1);
  for (int i = 0; i < aa; ++i)
    if (Passt(s.AdrAnaOut[i], 2)) ende = std::max(ende, s.AdrAnaOut[i] + 2);
  const bool asiPasst = asi > 0 && Passt(s.ASI_Adresse, asi);
  if (asiPasst) ende = std::max(ende, s.ASI_Adresse + asi);
  if (ende == 0) return;
  std::uint8_t aus[EthernetPuffer] = {};
  m_status = b.IPS7RdB(m_handle, 'A', 0, 0, ende, aus);
  // A failed read leaves the images as they were.
  if (m_status != 0) return;
  for (int i = 0; i < da; ++i)
    if (Passt(s.AdrDigiOut[i], 1)) s.BildDA[i] = aus[s.AdrDigiOut[i]];
  for (int i = 0; i < aa; ++i)
    if (Passt(s.AdrAnaOut[i], 2))
      s.WertAA[i] = AnalogwertAusWort(LeseAnalogwort(aus + s.AdrAnaOut[i]), s.AnalogMax, s.AnalogMin);
  if (asiPasst) EntpackeASiAusgaenge(s, aus + s.ASI_Adresse);
}

// Writes the inputs to fixed places in the data block and reads the outputs from area A at their
// own addresses. Unlike the direct layout, a failed read skips only its own run, and the later
// runs are still tried.
void Ethernetlink::TauscheDb(Stationsdaten& s) {
  const int db = projekt::ProjektLinks.Ethernet.DB;
  const int de = Anzahl(s.AnzahlDE, MaxDigitalBytes), da = Anzahl(s.AnzahlDA, MaxDigitalBytes);
  const int ae = Anzahl(s.AnzahlAE, MaxAnalogKanaele), aa = Anzahl(s.AnzahlAA, MaxAnalogKanaele);
  const int asi = ASiByteanzahl(ASiKnoten(s));
  IIps7& b = Bibliothek();
  // Shared by the three writes, so it must hold the largest of de, 2 * ae and asi. Bytes left from
  // an earlier write do no harm, since each write fills the length it sends.
  std::uint8_t puffer[16] = {};
  if (de > 0) {
    std::copy(s.BildDE, s.BildDE + de, puffer);
    m_status = b.IPS7WrB(m_handle, 'D', db, DbStartDigital, de, puffer);
  }
  // The call before may have served a Stop; the same test follows each further transfer.
  if (m_handle < 0) return;
  if (ae > 0) {
    for (int i = 0; i < ae; ++i)
      SchreibeAnalogwort(puffer + 2 * i, AnalogwortAusWert(s.WertAE[i], s.AnalogMax, s.AnalogMin));
    m_status = b.IPS7WrB(m_handle, 'D', db, DbStartAnalog, 2 * ae, puffer);
  }
  if (m_handle < 0) return;
  if (asi > 0) {
    PackeASiEingaenge(s, puffer);
    m_status = b.IPS7WrB(m_handle, 'D', db, DbStartASi, asi, puffer);
  }
  if (m_handle < 0) return;

  // Digital outputs: one read per run of consecutive addresses.
  for (int i = 0; i < da;) {
    if (s.AdrDigiOut[i] < 0) {
      ++i;
      continue;
    }
    // Addresses 4, 5, 8 give one read of two bytes at 4 and one read of one byte at 8. Order
    // matters: 5, 4 are two runs.
    int n = 1;
    while (i + n < da && s.AdrDigiOut[i + n] == s.AdrDigiOut[i + n - 1] + 1) ++n;
    std::uint8_t gelesen[MaxDigitalBytes];
    m_status = b.IPS7RdB(m_handle, 'A', 0, s.AdrDigiOut[i], n, gelesen);
    if (m_status == 0) std::copy(gelesen, gelesen + n, s.BildDA + i);
    if (m_handle < 0) return;
    i += n;
  }
  // Analog outputs: one word read per run of adjacent words.
  for (int i = 0; i < aa;) {
    if (s.AdrAnaOut[i] < 0) {
      ++i;
      continue;
    }
    // Words lie two bytes apart, so 64, 66, 70 give a read of two words at 64 and one of a single
    // word at 70.
    int n = 1;
    while (i + n < aa && s.AdrAnaOut[i + n] == s.AdrAnaOut[i + n - 1] + 2) ++n;
    std::uint16_t worte[MaxAnalogKanaele];
    m_status = b.IPS7RdPlcW(m_handle, 'A', 0, s.AdrAnaOut[i], n, worte);
    // The words arrive as numbers, so they are scaled directly, without LeseAnalogwort.
    if (m_status == 0)
      for (int k = 0; k < n; ++k) s.WertAA[i + k] = AnalogwertAusWort(worte[k], s.AnalogMax, s.AnalogMin);
    if (m_handle < 0) return;
    i += n;
  }
  if (asi > 0 && s.ASI_Adresse >= 0) {
    // n slaves need n / 2 + 1 bytes, which is 9 for 16 slaves, so the array has room.
    std::uint8_t gelesen[MaxASiSlaves];
    m_status = b.IPS7RdB(m_handle, 'A', 0, s.ASI_Adresse, asi, gelesen);
    if (m_status == 0) EntpackeASiAusgaenge(s, gelesen);
  }
}

Ethernetlink& TheEthernetlink() {
  static Ethernetlink link;
  return link;
}
