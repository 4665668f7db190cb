#pragma once
// Our own minimal OPC UA discovery client: HEL/ACK, an unsecured channel
// (OPN, SecurityPolicy None), GetEndpoints and CLO over one TCP connection.
// No certificate store, no session. The whole call ends by one deadline, so
// a silent or slow server costs at most the time-out; every length a reply
// carries is checked against its bytes and the negotiated chunk size.

#include <string>
#include <vector>

namespace opcua {

inline constexpr const char* kStandardDiscoveryUrl = "opc.tcp://localhost:4870";
inline constexpr int kStandardZeitlimitMs = 1000;
// Our receive buffer and the largest whole message we accept.
inline constexpr std::uint32_t kEmpfangspuffer = 65536;
inline constexpr std::size_t kMaxNachricht = 1u << 20;
// Names are shown as plain text of bounded length.
inline constexpr std::size_t kMaxNamenslaenge = 128;

struct Endpunkt {
  std::string EndpointUrl;
  std::string ApplicationName;
  int ApplicationType = -1;  // 0 server, 1 client, 2 client and server, 3 discovery server
  int SecurityMode = 0;      // 1 None, 2 Sign, 3 SignAndEncrypt
  std::string SecurityPolicyUri;
};

enum class Ausgang { Ok, KeineVerbindung, Zeit, Protokoll, Abgewiesen };

struct Ergebnis {
  Ausgang ausgang = Ausgang::KeineVerbindung;
  std::vector<Endpunkt> endpunkte;
};

// Asks the discovery endpoint at url ("opc.tcp://host:port[/path]") for its
// endpoint descriptions.
Ergebnis FrageEndpunkte(const std::string& url, int zeitlimitMs = kStandardZeitlimitMs);

// The names the link combo box lists: one per endpoint of a server
// (application type 0), in the order the server gave them.
std::vector<std::string> Servernamen(const std::vector<Endpunkt>& endpunkte);

// The descriptive text of an endpoint (URL, security mode and policy).
std::string Endpunkttext(const Endpunkt& e);

// Splits "opc.tcp://host:port/path"; false for another scheme or a bad port.
bool ZerlegeUrl(const std::string& url, std::string& host, int& port);

}  // namespace opcua
