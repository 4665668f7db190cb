/*
 * Encodes and decodes OPC UA binary data, independent of the host's byte order. The writer appends
 * to one growing byte vector; a message is opened with an empty size field that is filled in on
 * closing. The reader moves a pointer towards a fixed end, and its reads pass through Nimm, which
 * checks the length first. After a failure the pointer stands at the end and values come back as
 * zero or empty, so callers can read a run of fields and ask Fehler once afterwards.
 */
#include "platform/opc/UaBinaer.h"

#include <cstring>

namespace opcua {

void UaSchreiber::U16(std::uint16_t v) {
  Byte(static_cast<std::uint8_t>(v));
  Byte(static_cast<std::uint8_t>(v >> 8));
}

void UaSchreiber::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

void UaSchreiber::I64(std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
}

// An empty text is written with length 0, which differs on the wire from the -1 of NullText.
void UaSchreiber::Text(std::string_view s) {
  I32(static_cast<std::int32_t>(s.size()));
  Roh(s);
}

// 255 becomes 00 FF, 446 becomes 01 00 BE 01, and 70000 becomes 02 00 00 70 11 01 00.
void UaSchreiber::Knoten(std::uint32_t id) {
  if (id <= 0xFF) {
    Byte(0x00);
    Byte(static_cast<std::uint8_t>(id));
  } else if (id <= 0xFFFF) {
    Byte(0x01);
    Byte(0);
    U16(static_cast<std::uint16_t>(id));
  } else {
    Byte(0x02);
    U16(0);
    U32(id);
  }
}

void UaSchreiber::LokalText(std::string_view text) {
  Byte(0x02);
  Text(text);
}

void UaSchreiber::Anfragekopf(std::uint32_t handle, std::uint32_t zeitHinweisMs) {
  LeererKnoten();  // authentication token
  I64(0);          // timestamp
  U32(handle);
  U32(0);  // return diagnostics
  NullText();
  U32(zeitHinweisMs);
  LeererKnoten();  // additional header
  Byte(0);
}

void UaSchreiber::Antwortkopf(std::uint32_t handle, std::uint32_t ergebnis) {
  I64(0);
  U32(handle);
  U32(ergebnis);
  Byte(0);  // no diagnostic info
  I32(-1);  // string table
  LeererKnoten();
  Byte(0);
}

// Remembers one start only, so a message must be closed before the next begins. typ needs three
// characters, as closing expects the size four bytes after the start.
void UaSchreiber::BeginneNachricht(std::string_view typ, char teil) {
  m_beginn = m_bytes.size();
  Roh(typ.substr(0, 3));
  Byte(static_cast<std::uint8_t>(teil));
  U32(0);
}

// The size counts the 8-byte header too: a body of 20 bytes gives 28.
void UaSchreiber::SchliesseNachricht() {
  const auto groesse = static_cast<std::uint32_t>(m_bytes.size() - m_beginn);
  for (int i = 0; i < 4; ++i) m_bytes[m_beginn + 4 + i] = static_cast<std::uint8_t>(groesse >> (8 * i));
}

// Checks without advancing; the caller moves m_p itself after using the bytes.
bool UaLeser::Nimm(std::size_t n) {
  if (m_fehler || Rest() < n) {
    m_fehler = true;
    m_p = m_ende;
    return false;
  }
  return true;
}

std::uint8_t UaLeser::Byte() {
  if (!Nimm(1)) return 0;
  return *m_p++;
}

std::uint16_t UaLeser::U16() {
  if (!Nimm(2)) return 0;
  const std::uint16_t v = static_cast<std::uint16_t>(m_p[0] | (m_p[1] << 8));
  m_p += 2;
  return v;
}

std::uint32_t UaLeser::U32() {
  if (!Nimm(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | m_p[i];
  m_p += 4;
  return v;
}

std::int64_t UaLeser::I64() {
  if (!Nimm(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | m_p[i];
  m_p += 8;
  return static_cast<std::int64_t>(v);
}

// Null and empty both give "". The full length is consumed even when the result is cut, so the
// next field is still read at its place.
std::string UaLeser::Text(std::size_t maxLaenge) {
  const std::int32_t n = I32();
  if (m_fehler || n <= 0) return {};
  const auto laenge = static_cast<std::size_t>(n);
  if (!Nimm(laenge)) return {};
  std::string s(reinterpret_cast<const char*>(m_p), laenge < maxLaenge ? laenge : maxLaenge);
  m_p += laenge;
  return s;
}

void UaLeser::Ueberspringe(std::size_t n) {
  if (Nimm(n)) m_p += n;
}

// The low six bits choose the form, the top two announce extra fields after it. On an exhausted
// reader the result can be 0, so Fehler has to be asked before the id is trusted.
std::uint32_t UaLeser::Knoten() {
  const std::uint8_t art = Byte();
  std::uint32_t id = 0xFFFFFFFF;
  switch (art & 0x3F) {
    case 0x00:
      id = Byte();
      break;
    case 0x01:
      Ueberspringe(1);
      id = U16();
      break;
    case 0x02:
      Ueberspringe(2);
      id = U32();
      break;
    case 0x03:
    case 0x05:
      Ueberspringe(2);
      UeberspringeText();
      break;
    case 0x04:
      Ueberspringe(2 + 16);
      break;
    default:
      m_fehler = true;
      m_p = m_ende;
      return 0xFFFFFFFF;
  }
  // Expanded node ids: namespace URI and server index.
  if (art & 0x80) UeberspringeText();
  if (art & 0x40) Ueberspringe(4);
  return id;
}

std::string UaLeser::LokalText(std::size_t maxLaenge) {
  const std::uint8_t maske = Byte();
  if (maske & 0x01) UeberspringeText();
  if (maske & 0x02) return Text(maxLaenge);
  return {};
}

// Each mask bit announces one field, and the fields follow in bit order. A mask of 0 means the
// byte stands alone.
void UaLeser::UeberspringeDiagnose(int tiefe) {
  const std::uint8_t maske = Byte();
  if (maske & 0x01) Ueberspringe(4);
  if (maske & 0x02) Ueberspringe(4);
  if (maske & 0x04) Ueberspringe(4);
  if (maske & 0x08) Ueberspringe(4);
  if (maske & 0x10) UeberspringeText();
  if (maske & 0x20) Ueberspringe(4);
  if (maske & 0x40) {
    // Nesting is bounded so a hostile reply cannot recurse without end.
    if (tiefe >= 8) {
      m_fehler = true;
      m_p = m_ende;
      return;
    }
    UeberspringeDiagnose(tiefe + 1);
  }
}

// A type id, an encoding byte and, for 1 or 2, a body with its length in front, which is skipped
// like a text.
void UaLeser::UeberspringeErweiterung() {
  (void)Knoten();
  const std::uint8_t art = Byte();
  if (art == 0x01 || art == 0x02) UeberspringeText();
}

void UaLeser::UeberspringeTextfeld() {
  const std::int32_t n = Anzahl(4);
  for (std::int32_t i = 0; i < n && !m_fehler; ++i) UeberspringeText();
}

std::uint32_t UaLeser::Antwortkopf() {
  Ueberspringe(8);  // timestamp
  Ueberspringe(4);  // request handle
  const std::uint32_t ergebnis = U32();
  UeberspringeDiagnose();
  UeberspringeTextfeld();
  UeberspringeErweiterung();
  return ergebnis;
}

std::int32_t UaLeser::Anzahl(std::size_t mindestGroesse) {
  const std::int32_t n = I32();
  if (m_fehler || n <= 0) return 0;
  // Dividing avoids an overflow of the product. With 100 bytes left and at least 4 per element, 25
  // is the highest count accepted.
  if (mindestGroesse > 0 && static_cast<std::size_t>(n) > Rest() / mindestGroesse) {
    m_fehler = true;
    m_p = m_ende;
    return 0;
  }
  return n;
}

}  // namespace opcua
