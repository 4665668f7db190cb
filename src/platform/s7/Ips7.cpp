/*
 * Maps small integer handles onto a fixed table of S7 connections. An open call chooses the TSAP
 * pair for its kind of controller, connects a fresh client and stores it in a free slot once the
 * connection stands. Data calls look the client up by handle, run the request and pass its result
 * through Nachher. That last step matters because the wait hook can close a handle while its own
 * request is still waiting: the close then just marks the slot, and Nachher frees it after the
 * request has returned.
 */
#include "platform/s7/Ips7.h"

#include <vector>

using namespace s7;

namespace {

// Upper-case letters only: 'd' is refused like an unknown letter, and bereich then keeps its old
// value.
bool Bereichsbuchstabe(int buchstabe, Bereich& bereich) {
  switch (buchstabe) {
    case 'E':
      bereich = Bereich::Eingaenge;
      return true;
    case 'A':
      bereich = Bereich::Ausgaenge;
      return true;
    case 'M':
      bereich = Bereich::Merker;
      return true;
    case 'D':
      bereich = Bereich::Datenbaustein;
      return true;
    default:
      return false;
  }
}

// A time-out of 0 or below means the standard one.
int Zeitlimit(int ms) { return ms > 0 ? ms : kStandardZeitlimitMs; }

}  // namespace

// The hook is kept for clients opened later and handed to those already open, so it may be set
// before or after an open.
void Ips7Client::SetzeWarten(S7Client::Warten warten) {
  m_warten = std::move(warten);
  for (auto& c : m_slots)
    if (c) c->SetzeWarten(m_warten);
}

S7Client* Ips7Client::Client(int handle) {
  // A slot waiting to be closed counts as invalid, so calls made from the hook after the close get
  // kFehlerHandle.
  if (handle < 0 || handle >= kMaxVerbindungen || m_schliessen[handle]) return nullptr;
  return m_slots[handle].get();
}

int Ips7Client::Oeffne(const std::string& ip, std::uint16_t lokal, std::uint16_t fern, int verbindenMs, int sendenMs,
                       int empfangenMs) {
  int frei = -1;
  // Takes the lowest free slot. One marked for closing still holds its client and is passed over.
  for (int i = 0; i < kMaxVerbindungen && frei < 0; ++i)
    if (!m_slots[i]) frei = i;
  if (frei < 0) return kFehlerHandle;
  auto client = std::make_unique<S7Client>();
  // Set before connecting, so the hook already runs while the connection is being built up.
  client->SetzeWarten(m_warten);
  Ziel ziel;
  ziel.ip = ip;
  ziel.port = m_port;
  ziel.lokalerTsap = lokal;
  ziel.fernerTsap = fern;
  ziel.verbindenMs = Zeitlimit(verbindenMs);
  ziel.sendenMs = Zeitlimit(sendenMs);
  ziel.empfangenMs = Zeitlimit(empfangenMs);
  // On failure the client is destroyed on return and the slot stays free.
  const int r = client->Verbinde(ziel);
  if (r != kOk) return r;
  m_slots[frei] = std::move(client);
  return frei;
}

int Ips7Client::IPS7Open(const std::string& ip, int rack, int slot, int verbindenMs, int sendenMs, int empfangenMs) {
  return Oeffne(ip, kTsapLokalPG, FernerTsap(kVerbindungPG, rack, slot), verbindenMs, sendenMs, empfangenMs);
}

// Rack and slot are ignored: this kind of controller is reached through a fixed TSAP pair.
int Ips7Client::IPS7OpenS7200(const std::string& ip, int, int, int verbindenMs, int sendenMs, int empfangenMs) {
  return Oeffne(ip, kTsapLokalS7200, kTsapFernS7200, verbindenMs, sendenMs, empfangenMs);
}

int Ips7Client::IPS7OpenEx(const std::string& ip, int rack, int slot, int lokalerTsap, int fernerTsap,
                           int verbindungstyp, int verbindenMs, int sendenMs, int empfangenMs) {
  // Checked before the casts to 16 bits below, which would otherwise cut a value silently: 0x10102
  // would become 0x0102.
  if (verbindungstyp < 1 || verbindungstyp > 0xFF || lokalerTsap < 0 || lokalerTsap > 0xFFFF || fernerTsap < 0 ||
      fernerTsap > 0xFFFF)
    return kFehlerArgument;
  // The connection type gives both defaults; each TSAP that is not 0 then replaces its own default
  // independently of the other.
  std::uint16_t lokal = verbindungstyp == kVerbindungLogo ? kTsapLokalLogo : kTsapLokalPG;
  std::uint16_t fern = verbindungstyp == kVerbindungLogo ? kTsapFernLogo : FernerTsap(verbindungstyp, rack, slot);
  if (lokalerTsap != 0) lokal = static_cast<std::uint16_t>(lokalerTsap);
  if (fernerTsap != 0) fern = static_cast<std::uint16_t>(fernerTsap);
  return Oeffne(ip, lokal, fern, verbindenMs, sendenMs, empfangenMs);
}

int Ips7Client::IPS7GetPLCTime(int handle, int* jahr, int* monat, int* tag, int* stunde, int* minute, int* sekunde,
                               int* millisekunde) {
  S7Client* c = Client(handle);
  if (c == nullptr) return kFehlerHandle;
  Uhrzeit u;
  // Nachher may destroy the client, so c must not be used after this line.
  const int r = Nachher(handle, c->LeseUhr(u));
  if (r == kOk) {
    int* ziele[] = {jahr, monat, tag, stunde, minute, sekunde, millisekunde};
    const int werte[] = {u.jahr, u.monat, u.tag, u.stunde, u.minute, u.sekunde, u.millisekunde};
    for (int i = 0; i < 7; ++i)
      if (ziele[i] != nullptr) *ziele[i] = werte[i];
  }
  return r;
}

// The handle is checked before the letter, so kFehlerHandle wins when both are wrong. The caller
// may use client and b only after kOk.
int Ips7Client::Bytezugriff(int handle, int bereich, S7Client*& client, Bereich& b) {
  client = Client(handle);
  if (client == nullptr) return kFehlerHandle;
  return Bereichsbuchstabe(bereich, b) ? kOk : kFehlerArgument;
}

int Ips7Client::IPS7WrB(int handle, int bereich, int db, int start, int anzahl, const void* daten) {
  S7Client* c = nullptr;
  Bereich b{};
  const int r = Bytezugriff(handle, bereich, c, b);
  // A failed lookup skips Nachher, which indexes the slot tables with the handle unchecked.
  return r != kOk ? r : Nachher(handle, c->Schreibe(b, db, start, anzahl, static_cast<const std::uint8_t*>(daten)));
}

int Ips7Client::IPS7RdB(int handle, int bereich, int db, int start, int anzahl, void* puffer) {
  S7Client* c = nullptr;
  Bereich b{};
  const int r = Bytezugriff(handle, bereich, c, b);
  return r != kOk ? r : Nachher(handle, c->Lese(b, db, start, anzahl, static_cast<std::uint8_t*>(puffer)));
}

int Ips7Client::IPS7RdPlcW(int handle, int bereich, int db, int start, int anzahl, std::uint16_t* worte) {
  // 0x7FFF words are 65534 bytes, the largest even count within the client's limit of 0xFFFF
  // bytes.
  if (worte == nullptr || anzahl <= 0 || anzahl > 0x7FFF) return kFehlerArgument;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(anzahl) * 2);
  const int r = IPS7RdB(handle, bereich, db, start, anzahl * 2, bytes.data());
  if (r != kOk) return r;
  // Built from single bytes, so the host's byte order does not matter: 0x12, 0x34 gives 0x1234. On
  // failure worte is left untouched.
  for (int i = 0; i < anzahl; ++i) worte[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  return kOk;
}

int Ips7Client::Nachher(int handle, int ergebnis) {
  if (m_schliessen[handle] && !m_slots[handle]->ImAufruf()) {
    m_slots[handle].reset();
    m_schliessen[handle] = false;
  }
  return ergebnis;
}

int Ips7Client::IPS7Close(int handle) {
  S7Client* c = Client(handle);
  if (c == nullptr) return kFehlerHandle;
  if (c->ImAufruf()) {
    c->Abbrechen();
    // Destroying the client here would pull it from under the request still on the stack. The mark
    // leaves that to Nachher, and a second close gets kFehlerHandle.
    m_schliessen[handle] = true;
    return kOk;
  }
  m_slots[handle].reset();
  return kOk;
}
