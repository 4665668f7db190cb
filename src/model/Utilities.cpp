/*
 * Offers shared helpers for texts, numbers, devices and the global station tables. The conversions
 * work on their arguments alone, while the port, network and texture routines read or fill
 * Anwendungsdaten and Stationstabelle. Resetting a component walks down through its members and
 * uses the same two templates as resetting a body, so both kinds of element lose the same state.
 * Stored member and pile counts are cut to the capacity of their blocks before a walk.
 */
#include "model/Utilities.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "platform/files/Folders.h"
#include "platform/services/Services.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

namespace fs = std::filesystem;

void MeldeSpeicherfehler(std::uint16_t code, const char* tag) {
  if (code != 1) return;
  std::string text = SpeicherfehlerText;
  text += "\n\n";
  text += tag != nullptr ? tag : "";
  ShowMessageBox(text, SpeicherfehlerTitel, MB::Ok);
}

// Adds a half in the direction of the sign and lets the cast cut the fraction, so halves move away
// from zero. Runde(-1.25, 1) has p = 10 and v = -12.5 - 0.5 = -13, which gives -1.3.
float Runde(float x, int n) {
  if (x == 0.0f) return 0.0f;
  const float p = static_cast<float>(std::pow(10.0, n));
  const float s = x > 0.0f ? 1.0f : -1.0f;
  const float v = s * 0.5f + p * x;
  // The cast below is undefined for values outside the 32-bit range, so this test has to come
  // first.
  if (!(std::fabs(v) < 2147483648.0f)) return x;  // also NaN
  return static_cast<float>(static_cast<std::int32_t>(v)) / p;
}

D3DXVECTOR3 RundeVektor(const D3DXVECTOR3& v, int n) {
  D3DXVECTOR3 r;
  r.x = Runde(v.x, n);
  r.y = Runde(v.y, n);
  r.z = Runde(v.z, n);
  return r;
}

// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN; the
// clamp makes the angle 0 there.
float ArcCosBegrenzt(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }

float Vorzeichen(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

std::int32_t BinTextZuZahl(std::string_view text) {
  std::uint32_t sum = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = n - 1 - i;
    // The limit on j also keeps the shift defined. "101" adds 4 and 1 and gives 5; a '1' at j = 31
    // sets the sign bit, so 32 ones give -1.
    if (text[i] == '1' && j < 32) sum += 1u << j;
  }
  return static_cast<std::int32_t>(sum);
}

std::int32_t HexTextZuZahl(std::string_view text, std::int32_t low, std::int32_t high) {
  const std::string upper = text::ToUpperAscii(text);
  if (upper.find("0X") != std::string::npos) {
    static const char digits[] = "0123456789ABCDEF";
    std::uint32_t sum = 0;
    std::uint32_t weight = 1;  // 16^k modulo 2^32
    // Runs from the last character down to index 2, lowest weight first: "0x1F" adds 15 * 1 and
    // then 1 * 16, which is 31.
    for (std::size_t i = upper.size(); i > 2; --i) {
      const char* d = std::strchr(digits, upper[i - 1]);
      // strchr also finds the terminating zero of digits, so a zero character in the text needs
      // its own test to count as no digit.
      const std::int32_t value = (d != nullptr && upper[i - 1] != '\0') ? static_cast<std::int32_t>(d - digits) : -1;
      // As unsigned, -1 wraps around and the character takes its weight away: "0xG1" gives 1 - 16
      // = -15.
      sum += static_cast<std::uint32_t>(value) * weight;
      weight *= 16u;
    }
    return static_cast<std::int32_t>(sum);
  }
  const std::int32_t value = text::AtoiC(upper);
  if (low == -1 && high == -1) return value;
  return (value > high || value < low) ? 0 : value;
}

std::string ZahlZuBinText(std::int32_t value, int width) {
  auto u = static_cast<std::uint32_t>(value);
  std::string digits;
  // The value is unsigned, so the shift brings in zeros and the loop ends after at most 32 digits;
  // testing at the end gives 0 its one digit. Digits arrive lowest first, which is why the padding
  // is appended before the reversal: 5 with width 4 goes from "101" to "1010" to "0101".
  do {
    digits.push_back(static_cast<char>('0' + (u & 1u)));
    u >>= 1;
  } while (u != 0);
  while (static_cast<int>(digits.size()) < width) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string ZahlZuHexText(std::int32_t value, int width) {
  std::string digits = text::FormatC("%X", static_cast<unsigned>(value));
  // The width counts the digits without the prefix, so 10 with width 4 gives "0x000A".
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return "0x" + digits;
}

std::string NormiereZahlText(std::string_view text) {
  std::string t;
  t.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;
    t.push_back(c == ',' ? '.' : c);
  }
  // Between '-' and '9' the character set holds only '-', '.', '/' and the digits, so one range
  // test and the '/' are enough. "1 234,5" arrives here as "1234.5" and leaves as "1234.50 ".
  for (char c : t)
    if (c < '-' || c > '9' || c == '/') return "0.00";
  const float value = static_cast<float>(text::AtofC(t));
  return text::FormatC("%.2f ", static_cast<double>(value));
}

std::string KehreStringUm(std::string_view text) {
  // Units: a byte that is no UTF-8 continuation with the continuations after it.
  std::vector<std::string_view> units;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i + 1;
    while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
    // A unit has at least one byte, so the loop moves on even at a stray continuation byte. "aé"
    // splits into "a" and "é" and comes out as "éa".
    units.push_back(text.substr(i, j - i));
    i = j;
  }
  std::string out;
  out.reserve(text.size());
  for (auto it = units.rbegin(); it != units.rend(); ++it) out += *it;
  return out;
}

bool KopiereVerzeichnis(const fs::path& source, const fs::path& target) { return files::CopyTree(source, target); }

bool LoescheVerzeichnis(const fs::path& folder, const fs::path& base) { return files::RemoveTree(folder, base); }

namespace {

// The number after the prefix, or -1 when the rest is not all digits.
int DeviceNumber(const std::string& name, const std::string& prefix) {
  // At most six digits may follow the prefix, which keeps n at 999999 or less and away from int
  // overflow.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 6) return -1;
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  int n = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// Exists and is free, or exists and is busy; false for no device.
bool PortPresent(const fs::path& device, bool needsUart) {
  // O_NOCTTY keeps the port from becoming the controlling terminal of the process, and O_NONBLOCK
  // keeps the open from waiting for a carrier signal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // These errors come from a device that is there but in use or closed to this user, so it is
  // still offered. Other errors count as no device.
  if (fd < 0) return errno == EACCES || errno == EBUSY || errno == EPERM;
  bool present = true;
  if (needsUart) {
    // The kernel makes ttyS nodes for every possible port; only those
    // with a UART behind them are real.
    struct serial_struct info;
    // info is not initialised, so its type may be read only after the ioctl has succeeded.
    present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  }
  ::close(fd);
  return present;
}

}  // namespace

void ErmittleComPorts(const fs::path& devFolder) {
  struct Kind {
    const char* prefix;
    bool needsUart;
  };
  // The order of this table is the order of the ports in the result, and the folder is read once
  // for each row.
  static const Kind kinds[] = {{"ttyS", true}, {"ttyUSB", false}, {"ttyACM", false}};
  std::vector<std::string> found;
  for (const Kind& kind : kinds) {
    std::vector<std::pair<int, fs::path>> devices;
    std::error_code ec;
    for (fs::directory_iterator it(devFolder, ec), end; !ec && it != end; it.increment(ec)) {
      const int n = DeviceNumber(it->path().filename().string(), kind.prefix);
      if (n >= 0) devices.emplace_back(n, it->path());
    }
    // Sorting by number puts ttyUSB2 before ttyUSB10, which sorting by text would reverse.
    std::sort(devices.begin(), devices.end());
    for (const auto& [n, path] : devices)
      if (PortPresent(path, kind.needsUart)) found.push_back(path.string());
  }
  int count = 0;
  for (const std::string& port : found) {
    if (count == MaxComPorts) break;
    Anwendungsdaten.ComPorts[count++] = port;
  }
  // The slots behind the count are emptied so that no port of an earlier, longer list stays
  // behind.
  for (int i = count; i < MaxComPorts; ++i) Anwendungsdaten.ComPorts[i].clear();
  Anwendungsdaten.ComPortanzahl = count;
}

void ErmittleNetzwerkRechner() {
  char name[261] = {};
  // The size passed is one less than the buffer, because gethostname need not terminate a name it
  // cuts; the last byte stays zero.
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') std::strcpy(name, "localhost");
  std::string address = "127.0.0.1";
  addrinfo hints{};
  // Limiting the lookup to IPv4 is what allows the cast to sockaddr_in below.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &result) == 0 && result != nullptr) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) address = text;
  }
  if (result != nullptr) ::freeaddrinfo(result);
  for (int i = 0; i < MaxNetzwerkrechner; ++i) {
    Anwendungsdaten.Netzwerkrechner[i].clear();
    Anwendungsdaten.Netzwerkadressen[i].clear();
  }
  Anwendungsdaten.Netzwerkrechner[0] = name;
  Anwendungsdaten.Netzwerkadressen[0] = address;
  Anwendungsdaten.Netzwerkrechneranzahl = 1;
}

namespace {

// strnlen stops at the entry size, so an entry without a zero byte is read only to its end. The
// view points into the entry and must not outlive it.
std::string_view NameOf(const Texturname& entry) {
  return std::string_view(entry.data(), strnlen(entry.data(), entry.size()));
}

}  // namespace

// Walks the whole of Namen, so it also finds a project texture that ProjektTextureInsertName has
// appended and ZaehleProjektTexture has not counted yet.
int SucheTexture(const Texturliste& liste, std::string_view name) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < liste.Namen.size(); ++i)
    if (text::EqualsNoCase1252(NameOf(liste.Namen[i]), name)) return static_cast<int>(i);
  return -1;
}

int SucheSystemTexture(std::string_view name) { return SucheTexture(Anwendungsdaten.Systemtexturliste, name); }

int IstTextureBenutzt(std::string_view name) {
  // An unused slot has an empty name, which an empty search text would match.
  if (name.empty()) return 0;
  for (const Stationsdaten& st : Stationstabelle) {
    const int n = Koerperzahl(st);
    for (int k = 0; k < n; ++k) {
      const Feld<Texturname>& slots = st.Koerperliste[k].Render.Subsettexturnamen;
      for (int t = 0; t < slots.Groesse(); ++t)
        if (text::EqualsNoCase1252(NameOf(slots[t]), name)) return 1;
    }
  }
  return 0;
}

int ZaehleKoerperTexturen(const Koerperdaten& body) {
  const Feld<Texturname>& slots = body.Render.Subsettexturnamen;
  int count = 0;
  for (int t = 0; t < slots.Groesse(); ++t)
    if (slots[t][0] != '\0') ++count;
  return count;
}

namespace {

// Works on bodies and components through their equal field names. A run-time field that both have
// belongs here; one that only a single kind has is reset by the caller, like Teilmarkierung or
// HaeltFest.
template <class Element>
void ClearRunTimeState(Element& e) {
  e.Selektiert = 0;
  std::memset(e.Text, 0, sizeof e.Text);
  e.Leuchtet = 0;
  e.Infrarot = 0;
  e.Magnetfeld = 0;
  e.Spannung = 0;
  e.FuehrungPlusX = 0;
  e.FuehrungMinusX = 0;
  e.Saugen = 0;
  e.FuehrenAngehalten = 0;
  e.Mitgenommen = 0;
  e.Gegriffen = 0;
  e.Simulationsbewegt = 0;
  e.Mitnehmer = KeinVerweis;
  e.Schieberanzahl = 0;
  std::fill(std::begin(e.Verschiebung), std::end(e.Verschiebung), 0.0f);
  std::fill(std::begin(e.Verdrehung), std::end(e.Verdrehung), 0.0f);
  e.Leuchtstaerke = 0.0f;
  e.Dimmerrampe = 0.0f;
  e.Bandtexturversatz = 0.0f;
}

// Has to run after ClearRunTimeState: for ArtRFIDMedium it copies Kommentar into Text, which the
// clearing would wipe again.
template <class Element>
void ResetFirstProperty(Element& e) {
  if (!e.Eigenschaften.Vorhanden() || e.Eigenschaften.Groesse() == 0) return;
  Eigenschaft& p = e.Eigenschaften[0];
  switch (p.Kategorie) {
    case KategorieTranslation:
    case KategorieRotation:
      p.Laufzustand = 0;
      p.Taktzahl = 1;
      break;
    case KategorieQuelleSenke:
      p.PosGrenzeGesetzt = KeinVerweis;  // the current part
      break;
    case KategorieAktor:
      if (p.Art == ArtRFIDMedium) KopiereText(e.Text, p.Kommentar);
      break;
    default:
      break;
  }
}

// Clears c itself, then its members depth first, and its first property last. With an invalid
// station or beyond the depth limit it stops after clearing the fields of c.
void ResetComponent(Komponentendaten& c, int station, int depth) {
  ClearRunTimeState(c);
  c.HaeltFest = 0;
  c.LaufposeGesetzt = 0;
  std::fill(std::begin(c.Laufpose), std::end(c.Laufpose), 0.0f);
  // A damaged file can make components members of each other; no walk
  // goes deeper than there can be components.
  if (depth > MaxKomponenten || !StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  const int members = std::min(c.Mitgliederanzahl, c.Mitglieder.Groesse());
  for (int i = 0; i < members; ++i) {
    // A body reference is itself the index into Koerperliste, while a component reference has to
    // go through KomponentenIndex. A reference past the end of its list is skipped and the
    // remaining members are still reset.
    const Elementverweis m = c.Mitglieder[i];
    if (IstKomponente(m)) {
      const int index = KomponentenIndex(m);
      if (index >= Komponentenzahl(st)) continue;
      Komponentendaten& member = st.Komponentenliste[index];
      if (&member == &c) return;  // listed among its own members: stop here
      ResetComponent(member, station, depth + 1);
    } else if (IstKoerper(m)) {
      if (m >= Koerperzahl(st)) continue;
      SetzeKoerperZurueck(st.Koerperliste[m]);
    }
  }
  ResetFirstProperty(c);
}

}  // namespace

void SetzeKoerperZurueck(Koerperdaten& body) {
  ClearRunTimeState(body);
  body.Teilmarkierung = -1;
  ResetFirstProperty(body);
}

void SetzeKomponenteZurueck(Komponentendaten& component, int station) { ResetComponent(component, station, 0); }

int IstImStapel(int station, Elementverweis element) {
  if (!StationGueltig(station)) return 0;
  const Stationsdaten& st = Stationstabelle[station];
  const int piles = std::min(st.Stapelanzahl, st.Stapelliste.Groesse());
  for (int p = 0; p < piles; ++p) {
    const Stapel& s = st.Stapelliste[p];
    // The stored count is held between 0 and the size of Glieder, so a negative or too large value
    // cannot lead the loop outside the array.
    const int members = std::clamp(s.Gliederanzahl, 0, MaxStapelglieder);
    for (int k = 0; k < members; ++k)
      if (s.Glieder[k] == element) return 1;
  }
  return 0;
}
