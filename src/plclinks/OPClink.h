#pragma once
// The OPC DA link: at Start the server is created, its address space browsed
// for the station's items, the names sorted and classified, checked against
// the station's I/O layout and added to one group per station; timer 6 then
// writes the inputs and reads the outputs synchronously. The server itself is
// outside: the link reaches it through a factory, which on this system finds
// none (no OPC DA servers without COM).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Kapazitaeten.h"

inline constexpr const char* OPCServerHMI = "OPC.SimaticHMI.CoRtHmiRTm";
inline constexpr int OPCMaxItems = 256;
inline constexpr std::size_t OPCMaxNamenslaenge = 259;  // a wide name of 260 or more is refused

inline constexpr const char* MeldungOPCDigitalAus = "Digitale Ausgänge stimmen nicht\nmit OPC-Ausgängen überein !";
inline constexpr const char* MeldungOPCDigitalEin = "Digitale Eingänge stimmen nicht\nmit OPC-Eingängen überein !";
inline constexpr const char* MeldungOPCASiAus = "AS-i-Ausgangsbyte stimmen nicht\nmit OPC-Ausgangsbytes überein !";
inline constexpr const char* MeldungOPCASiEin = "AS-i-Eingangsbyte stimmen nicht\nmit OPC-Eingangsbyte überein !";
inline constexpr const char* MeldungOPCAnalogAus =
    "Analoge Ausgangswörter stimmen nicht\nmit OPC-Ausgangswörtern überein !";
inline constexpr const char* MeldungOPCAnalogEin =
    "Analoge Eingangswörter stimmen nicht\nmit OPC-Eingangswörtern überein !";

// Variant types the link reads and writes.
inline constexpr std::uint16_t VtLeer = 0;
inline constexpr std::uint16_t VtI2 = 2;
inline constexpr std::uint16_t VtBool = 11;
inline constexpr std::uint16_t VtUI1 = 17;
inline constexpr std::uint16_t VtUI2 = 18;

struct OpcWert {
  std::uint16_t typ = VtLeer;
  std::int32_t wert = 0;  // VT_BOOL: -1 true, 0 false
};

struct OpcItemDefinition {
  std::string id;
  std::uint16_t typ = VtLeer;  // requested: the item's canonical type, 0 the server's choice
  std::uint32_t clientHandle = 0;
};

// The OPC DA 2.0 calls the link makes on one server.
class OpcDaServer {
 public:
  virtual ~OpcDaServer() = default;
  // ChangeBrowsePosition up; false once the server refuses.
  virtual bool BrowseHoch() = 0;
  virtual void BrowseRunter(const std::string& name) = 0;
  // Flat BrowseOPCItemIDs: 0 items found, 1 the server answered "no items",
  // negative a failed call.
  virtual int DurchsucheFlach(const std::string& filter, std::vector<std::string>& ids) = 0;
  // Property 1 of the item (its canonical type), VtLeer when it cannot be read.
  virtual std::uint16_t KanonischerTyp(const std::string& id) = 0;
  // AddGroup; false when no item-management interface came back.
  virtual bool ErzeugeGruppe(const std::string& name, std::uint32_t& handle) = 0;
  virtual void FuegeItemsHinzu(const std::vector<OpcItemDefinition>& items, std::vector<std::uint32_t>& handles) = 0;
  virtual void EntferneItems(const std::vector<std::uint32_t>& handles) = 0;
  virtual void EntferneGruppe(std::uint32_t handle) = 0;
  // Synchronous write and device read.
  virtual bool Schreibe(const std::vector<std::uint32_t>& handles, const std::vector<OpcWert>& werte) = 0;
  virtual bool Lese(const std::vector<std::uint32_t>& handles, std::vector<OpcWert>& werte) = 0;
};

class OpcDaFabrik {
 public:
  virtual ~OpcDaFabrik() = default;
  // The DA servers registered on this machine.
  virtual std::vector<std::string> Server() = 0;
  // The server object, or nullptr when it cannot be created with the
  // browse and item-properties interfaces.
  virtual std::unique_ptr<OpcDaServer> Verbinde(const std::string& name) = 0;
};

// Item classes, in the order the exchange uses them.
enum class OpcKlasse { PA, PAB, PAW, PE, PEB, PEW, Anzahl };

// The names the link builds from a station's settings.
struct OpcNamen {
  std::string praefix;  // P, with its final point
  std::string filter;
  std::string stamm[static_cast<int>(OpcKlasse::Anzahl)];
};
OpcNamen BildeOpcNamen(const std::string& stationsname, const std::string& application, const std::string& task,
                       const std::string& taskVariable, bool hmi);

// The sort order: true when a and b are to be swapped.
bool VergleicheOPCItems(const std::string& a, const std::string& b);
bool IstZahl(const std::string& text);
void SortiereOPCItems(std::vector<std::string>& namen);
// The class of a name (prefix removed), or Anzahl when it matches none.
OpcKlasse KlassifiziereOPCItem(const std::string& name, const OpcNamen& namen);

class OPClink {
 public:
  bool Starte(int station, const std::string& server);
  void Stoppe(int station);
  bool Verbunden(int station) const;
  void Tausche(int station);

  // nullptr: the system's, which finds no server.
  void SetzeFabrik(OpcDaFabrik* fabrik) { m_fabrik = fabrik; }
  OpcDaFabrik& Fabrik();
  void Zuruecksetzen();

  struct Item {
    std::string id;    // full item ID
    std::string name;  // without the prefix
    std::uint16_t typ = VtLeer;
    std::uint32_t handle = 0;
  };
  // The accepted items of a station by class, in sorted order.
  const std::vector<Item>& Items(int station, OpcKlasse k) const;

 private:
  struct Station {
    std::unique_ptr<OpcDaServer> server;
    std::uint32_t gruppe = 0;
    bool gruppeDa = false;
    bool hmi = false;
    std::string namenstamm[static_cast<int>(OpcKlasse::Anzahl)];
    std::vector<Item> items[static_cast<int>(OpcKlasse::Anzahl)];
  };
  bool PruefeItems(int station, Station& st, const std::vector<std::string>& ids, const OpcNamen& namen);
  int SucheItem(const Station& st, OpcKlasse k, int adresse) const;
  void Trenne(Station& st);

  Station m_stationen[MaxStationen];
  OpcDaFabrik* m_fabrik = nullptr;
};

OPClink& TheOPClink();
