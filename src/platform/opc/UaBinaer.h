#pragma once
// The few pieces of the OPC UA binary encoding that endpoint discovery needs:
// little-endian integers, strings and byte strings with their int32 length
// (-1 = null), node ids, localized texts, diagnostic infos and extension
// objects. The reader never reads past its bytes: any length beyond them
// sets its failed flag and every later read gives zero.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace opcua {

// Binary encoding ids of the messages discovery sends and reads.
inline constexpr std::uint32_t kOpenSecureChannelRequest = 446;
inline constexpr std::uint32_t kOpenSecureChannelResponse = 449;
inline constexpr std::uint32_t kCloseSecureChannelRequest = 452;
inline constexpr std::uint32_t kGetEndpointsRequest = 428;
inline constexpr std::uint32_t kGetEndpointsResponse = 431;
inline constexpr std::uint32_t kServiceFault = 397;

inline constexpr const char* kPolicyNone = "http://opcfoundation.org/UA/SecurityPolicy#None";

class UaSchreiber {
 public:
  void Byte(std::uint8_t v) { m_bytes.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v);
  void Text(std::string_view s);
  void NullText() { I32(-1); }
  void Roh(std::string_view s) { m_bytes.insert(m_bytes.end(), s.begin(), s.end()); }
  // A numeric node id in namespace 0, in its shortest form.
  void Knoten(std::uint32_t id);
  void LeererKnoten() {
    Byte(0);
    Byte(0);
  }
  // A localized text with its text only.
  void LokalText(std::string_view text);
  // The request header: null token, handle, no diagnostics, time-out hint.
  void Anfragekopf(std::uint32_t handle, std::uint32_t zeitHinweisMs);
  // The response header: good result unless told, no diagnostics.
  void Antwortkopf(std::uint32_t handle, std::uint32_t ergebnis = 0);

  // Message frame: type ("HEL", "OPN" …), chunk kind and the size filled in.
  void BeginneNachricht(std::string_view typ, char teil = 'F');
  void SchliesseNachricht();

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  std::vector<std::uint8_t>& Bytes() { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_beginn = 0;
};

class UaLeser {
 public:
  UaLeser(const std::uint8_t* daten, std::size_t anzahl) : m_p(daten), m_ende(daten + anzahl) {}

  std::uint8_t Byte();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64();
  // A string or byte string; longer ones than maxLaenge are read and cut.
  std::string Text(std::size_t maxLaenge = 4096);
  void UeberspringeText() { (void)Text(0); }
  // A node id of any encoding; the numeric id, or 0xFFFFFFFF for other kinds.
  std::uint32_t Knoten();
  std::string LokalText(std::size_t maxLaenge = 4096);
  void UeberspringeDiagnose(int tiefe = 0);
  void UeberspringeErweiterung();
  void UeberspringeTextfeld();
  // The response header; its service result.
  std::uint32_t Antwortkopf();
  // An array count: -1 (null) gives 0; a count the remaining bytes cannot
  // hold at mindestGroesse bytes each fails the reader.
  std::int32_t Anzahl(std::size_t mindestGroesse);

  void Ueberspringe(std::size_t n);
  bool Fehler() const { return m_fehler; }
  std::size_t Rest() const { return static_cast<std::size_t>(m_ende - m_p); }

 private:
  bool Nimm(std::size_t n);

  const std::uint8_t* m_p;
  const std::uint8_t* m_ende;
  bool m_fehler = false;
};

}  // namespace opcua
