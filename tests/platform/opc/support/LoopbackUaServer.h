#pragma once
// An OPC UA discovery endpoint on the loopback interface for tests: it
// answers HEL, OPN, GetEndpoints and CLO with a list of endpoints, or with a
// fault to inject. One connection at a time, on its own thread.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/opc/UaDiscovery.h"

namespace uatest {

enum class Fehlerart {
  Keiner,
  Err,             // answers HEL with ERR
  ErrAufAnfrage,   // answers GetEndpoints with ERR
  FalscherTyp,     // answers HEL with a message of an unknown type
  FalscheAntwort,  // answers GetEndpoints with a read response id
  ServiceFault,    // answers GetEndpoints with a service fault
  ChunkZuGross,    // a reply chunk beyond the negotiated size
  AnzahlZuGross,   // an endpoint count far beyond the bytes
  TextZuLang,      // a string length beyond the bytes
  Abgeschnitten,   // half the reply, then the connection closes
  Stumm,           // takes the connection, never answers
  Teilstuecke,     // a valid reply as two chunks (C, F), one byte a send
  KleinerPuffer,   // ACK with a receive buffer below the least allowed
};

class LoopbackUaServer {
 public:
  LoopbackUaServer();
  ~LoopbackUaServer();
  LoopbackUaServer(const LoopbackUaServer&) = delete;
  LoopbackUaServer& operator=(const LoopbackUaServer&) = delete;

  int Port() const { return m_port; }
  std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(m_port); }
  void SetzeEndpunkte(std::vector<opcua::Endpunkt> e);
  void SetzeFehler(Fehlerart f) { m_fehler = f; }
  // Message types received, in order ("HEL", "OPN", "MSG", "CLO").
  std::vector<std::string> Empfangen();

 private:
  void Lauf();
  void Bediene(int s);

  int m_listener = -1;
  int m_stopp[2] = {-1, -1};
  int m_port = 0;
  std::atomic<Fehlerart> m_fehler{Fehlerart::Keiner};
  std::mutex m_mutex;
  std::vector<opcua::Endpunkt> m_endpunkte;
  std::vector<std::string> m_empfangen;
  std::thread m_thread;
};

}  // namespace uatest
