/*
 * Runs the emulated controller of a robot. Starting opens a TCP listener or the serial line on the
 * caller's thread and hands it to an Emulation object, whose loop on the robot's thread receives a
 * request, lets the protocol object answer it and sends the answer until VerbindungAktiv is 0.
 * While answering, the protocol can ask for the editors: a flag in the robot's line buffer is
 * raised and the thread waits for it to be cleared. One index made from station and robot selects
 * the line buffer, the wake-up signal and the published port.
 */
#include "robotops/Steuerungsemulation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Roboterdaten.h"
#include "platform/ini/UserProfile.h"
#include "platform/serial/SerialPort.h"
#include "robotops/Protokoll.h"

namespace {

// The waits of the hand-over, one per line buffer.
struct Uebergabesignal {
  std::mutex m;
  std::condition_variable cv;
};
// An index out of range yields slot 0, so the reference is valid in any case.
Uebergabesignal& Signal(int index) {
  static Uebergabesignal signale[AnzahlProgrammpuffer];
  return signale[index < 0 || index >= AnzahlProgrammpuffer ? 0 : index];
}

// Atomic because the worker clears its entry at its end while other threads may ask for the port.
std::atomic<int> LauschendePorts[AnzahlProgrammpuffer];

std::string Adresstext(const sockaddr_in& a) {
  char ip[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(ntohs(a.sin_port));
}

// Owns the open file, so an object must not be copied: both copies would close it. An empty path
// or a failed open leaves m_datei null, and Zeile then does nothing.
class Protokolldatei {
 public:
  explicit Protokolldatei(const std::string& pfad) {
    if (!pfad.empty()) m_datei = std::fopen(pfad.c_str(), "w");
  }
  ~Protokolldatei() {
    if (m_datei) std::fclose(m_datei);
  }
  void Zeile(const char* vorsatz, const std::string& text) {
    if (!m_datei) return;
    std::fprintf(m_datei, "%s%s\n", vorsatz, text.c_str());
    // Flushed line by line, so that the trace can be read during the run and survives a crash up
    // to its last line.
    std::fflush(m_datei);
  }

 private:
  std::FILE* m_datei = nullptr;
};

// The line to the tool as the loop sees it. False from Empfange means no more than "nothing to
// answer yet"; the loop looks at VerbindungAktiv and calls again, so an implementation must not
// block much beyond the given wait.
class Transport {
 public:
  virtual ~Transport() = default;
  // One request within wartezeitMs; false when none came.
  virtual bool Empfange(std::string& anfrage, int wartezeitMs, Protokolldatei& trace) = 0;
  virtual void Sende(const std::string& antwort) = 0;
  // After CLOSE.
  virtual void Beende(Protokolldatei& trace) = 0;
  virtual std::string Beschreibung() const = 0;
  virtual int Port() const { return 0; }
};

// Serves one tool at a time: while a connection is open the listener is not polled, and further
// tools wait in its backlog.
class TcpTransport final : public Transport {
 public:
  ~TcpTransport() override {
    if (m_verbindung >= 0) ::close(m_verbindung);
    if (m_lauscher >= 0) ::close(m_lauscher);
  }
  bool Oeffne(int port, bool alle) {
    // Non-blocking, so that accept cannot hang when the tool has gone again between poll and
    // accept; the thread would then miss its stop flag.
    m_lauscher = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_lauscher < 0) return false;
    const int ja = 1;
    // Lets a restarted emulation bind its port again while old connections of it are still in
    // TIME_WAIT.
    setsockopt(m_lauscher, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(alle ? INADDR_ANY : INADDR_LOOPBACK);
    if (::bind(m_lauscher, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_lauscher, 10) != 0)
      return false;
    socklen_t n = sizeof a;
    // Reads the bound address back, since for port 0 the system picks the port.
    getsockname(m_lauscher, reinterpret_cast<sockaddr*>(&a), &n);
    m_adresse = Adresstext(a);
    m_port = ntohs(a.sin_port);
    return true;
  }
  bool Empfange(std::string& anfrage, int wartezeitMs, Protokolldatei& trace) override {
    if (m_verbindung < 0) {
      pollfd p{m_lauscher, POLLIN, 0};
      if (::poll(&p, 1, wartezeitMs) <= 0) return false;
      sockaddr_in a{};
      socklen_t n = sizeof a;
      m_verbindung = ::accept4(m_lauscher, reinterpret_cast<sockaddr*>(&a), &n, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (m_verbindung < 0) return false;
      m_gegenstelle = Adresstext(a);
      trace.Zeile("Verbunden: ", m_gegenstelle);
      // A new connection is not a request yet; the next call waits for its data.
      return false;
    }
    pollfd p{m_verbindung, POLLIN, 0};
    if (::poll(&p, 1, wartezeitMs) <= 0) return false;
    char puffer[MaxAnfrageLaenge + 1];
    const ssize_t n = ::recv(m_verbindung, puffer, MaxAnfrageLaenge, 0);
    // 0 means the tool has closed. EAGAIN and EINTR keep the connection, other errors drop it, and
    // the next call then polls the listener again.
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
      trace.Zeile("Getrennt: ", m_gegenstelle);
      Schliesse();
      return false;
    }
    anfrage.assign(puffer, static_cast<size_t>(n));
    // A longer request is cut: what follows at once belongs to it.
    if (n == MaxAnfrageLaenge) {
      // The request is already copied, so the buffer may be overwritten. The limit on rounds keeps
      // a tool that sends without pause from holding the thread here.
      for (int runde = 0; runde < 1024 && ::recv(m_verbindung, puffer, sizeof puffer, MSG_DONTWAIT) > 0; ++runde) {
      }
    }
    return true;
  }
  void Sende(const std::string& antwort) override {
    size_t draussen = 0;
    while (m_verbindung >= 0 && draussen < antwort.size()) {
      // send may take just a part, hence the running offset. MSG_NOSIGNAL turns a broken
      // connection into an error instead of a SIGPIPE that would end the program.
      const ssize_t n = ::send(m_verbindung, antwort.data() + draussen, antwort.size() - draussen, MSG_NOSIGNAL);
      if (n > 0) {
        draussen += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        // A full send buffer gets up to a second to drain; after that the rest of the answer is
        // dropped.
        pollfd p{m_verbindung, POLLOUT, 0};
        if (::poll(&p, 1, 1000) > 0) continue;
      }
      break;
    }
  }
  void Beende(Protokolldatei& trace) override {
    if (m_verbindung >= 0) trace.Zeile("Beendet: ", m_gegenstelle);
    Schliesse();
  }
  std::string Beschreibung() const override { return "TCP " + m_adresse; }
  int Port() const override { return m_port; }

 private:
  void Schliesse() {
    if (m_verbindung >= 0) ::close(m_verbindung);
    m_verbindung = -1;
  }
  int m_lauscher = -1;
  int m_verbindung = -1;
  int m_port = 0;
  std::string m_adresse;
  std::string m_gegenstelle;
};

// Collects a request across several calls until a carriage return arrives. A piece without one
// stays in m_gesammelt, and the call returns false.
class SeriellTransport final : public Transport {
 public:
  bool Oeffne(const Roboterdaten& r, const std::string& geraet) {
    m_port.m_Port = ComNummer(r.COM);
    m_port.m_Geraet = geraet;
    m_port.m_Baud = r.Baud;
    m_port.m_Datenbits = r.Datenbits;
    m_port.m_Paritaet = r.Paritaet;
    m_port.m_Stopbits = r.Stopbits;
    return m_port.Open() == 1;
  }
  bool Empfange(std::string& anfrage, int wartezeitMs, Protokolldatei&) override {
    if (!m_port.WarteAufDaten(wartezeitMs)) return false;
    char puffer[256];
    while (m_gesammelt.find('\r') == std::string::npos && m_gesammelt.size() < MaxAnfrageLaenge) {
      // Reads no more than still fits, so the collected text never exceeds MaxAnfrageLaenge.
      const int raum = static_cast<int>(MaxAnfrageLaenge - m_gesammelt.size());
      const int n = m_port.Read(puffer, raum < 256 ? raum : 256);
      if (n <= 0) break;
      m_gesammelt.append(puffer, static_cast<size_t>(n));
    }
    // A full buffer without a carriage return is taken as it is.
    if (m_gesammelt.find('\r') == std::string::npos && m_gesammelt.size() < MaxAnfrageLaenge) return false;
    anfrage.swap(m_gesammelt);
    // After the swap m_gesammelt holds the caller's previous request, which would otherwise lead
    // the next one.
    m_gesammelt.clear();
    return true;
  }
  void Sende(const std::string& antwort) override {
    const std::string zeile = antwort + "\r";
    m_port.Write(zeile.data(), static_cast<int>(zeile.size()));
  }
  // The line stays open for the tool's next session.
  void Beende(Protokolldatei&) override { m_gesammelt.clear(); }
  std::string Beschreibung() const override { return "seriell " + m_port.Geraetepfad(); }

 private:
  CSerialPort m_port;
  std::string m_gesammelt;
};

// Lives on the robot's thread and refers to the robot and its line buffer without owning them, so
// both must outlast the thread.
class Emulation final : public IEditoruebergabe {
 public:
  Emulation(Roboterdaten& robot, std::unique_ptr<Transport> transport, const Emulationsoptionen& o)
      : m_robot(robot),
        m_index(ProgrammpufferIndex(robot.Station, robot.Roboterindex)),
        m_puffer(Roboterprogrammpuffer[m_index]),
        m_transport(std::move(transport)),
        m_optionen(o),
        m_trace(o.tracepfad),
        m_protokoll(robot, m_puffer, *this) {}

  void Laufe(bool leerlauf) {
    if (leerlauf) {
      sched_param p{};
      pthread_setschedparam(pthread_self(), SCHED_IDLE, &p);
    }
    // Named after its robot, so that it can be told apart in a thread list.
    char name[40];
    std::snprintf(name, sizeof name, "Steuerung S%dR%d", m_robot.Station + 1, m_robot.Roboterindex + 1);
    // pthread_setname_np refuses longer names outright, so the name is cut. Station 0, robot 1
    // gives "Steuerung S1R2", 14 characters.
    name[15] = '\0';  // the longest name a thread takes
    pthread_setname_np(pthread_self(), name);
    m_trace.Zeile("Server gestartet !\n ", m_transport->Beschreibung());
    std::string anfrage;
    while (m_robot.VerbindungAktiv != 0) {
      if (!m_transport->Empfange(anfrage, m_optionen.pollMs, m_trace)) continue;
      m_trace.Zeile("Devirad: ", anfrage);
      const MelfaProtokoll::Antwort antwort = m_protokoll.Bearbeite(anfrage);
      m_trace.Zeile("Korvanta: ", antwort.text);
      m_transport->Sende(antwort.text);
      // Closing comes after sending, so the tool still gets the answer to its last request.
      if (antwort.schliessen) m_transport->Beende(m_trace);
    }
    m_trace.Zeile("Server beendet", "");
    LauschendePorts[m_index] = 0;
  }

  bool LiesEditoren() override { return Warte(m_puffer.EditorenLesen); }
  bool LadeEditoren() override { return Warte(m_puffer.EditorenLaden); }

 private:
  // Raises the flag for the editors and waits until they clear it, the time runs out or the link
  // is switched off. The steady clock keeps the limit independent of changes to the system time.
  bool Warte(AtomarerWert<std::int32_t>& flag) {
    Uebergabesignal& s = Signal(m_index);
    std::unique_lock<std::mutex> halt(s.m);
    flag = 1;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_optionen.uebergabeMs);
    // The slice also catches an editor that clears the flag without a word.
    while (flag != 0 && m_robot.VerbindungAktiv != 0 && std::chrono::steady_clock::now() < ende)
      s.cv.wait_for(halt, std::chrono::milliseconds(25));
    if (flag == 0) return true;
    // Withdraws the request, so that an editor coming late does not serve one nobody waits for.
    flag = 0;
    m_trace.Zeile("Keine Antwort vom Roboter-Editor", "");
    return false;
  }

  Roboterdaten& m_robot;
  // Members are initialised in this order: m_puffer needs m_index, and m_protokoll takes m_puffer.
  // Moving one up would use it before it is set.
  int m_index;
  RoboterprogrammpufferSatz& m_puffer;
  std::unique_ptr<Transport> m_transport;
  Emulationsoptionen m_optionen;
  Protokolldatei m_trace;
  MelfaProtokoll m_protokoll;
};

// Accepts "0" to "65535". The limit of five characters keeps stoi from overflowing: "70000" is
// converted and then refused by the range check.
bool GueltigerPort(const char* text, int& port) {
  const std::string t(text, strnlen(text, NetServerPortLaenge));
  if (t.empty() || t.size() > 5 || !IstZiffernfolge(t)) return false;
  port = std::stoi(t);
  return port <= 65535;
}

}  // namespace

Emulationsoptionen StandardEmulationsoptionen() {
  Emulationsoptionen o;
  o.alleSchnittstellen =
      UserProfile::GetProfileInt(EmulationsProfilabschnitt, EmulationsProfilAlleSchnittstellen, 0) != 0;
  return o;
}

bool StarteSteuerungsemulation(Roboterdaten& robot, bool leerlauf, const Emulationsoptionen& optionen) {
  // The old thread has to end first: it holds the port or the serial line about to be opened. This
  // also leaves VerbindungAktiv at 0 for the failure returns below.
  BeendeSteuerungsemulation(robot);
  const int index = ProgrammpufferIndex(robot.Station, robot.Roboterindex);
  if (robot.Station < 0 || index < 0 || index >= AnzahlProgrammpuffer) return false;
  std::unique_ptr<Transport> transport;
  if (robot.NetServerSelected != 0) {
    auto tcp = std::make_unique<TcpTransport>();
    int port = 0;
    if (!GueltigerPort(robot.NetServerPort, port) || !tcp->Oeffne(port, optionen.alleSchnittstellen)) {
      MeldeFehler("Der TCP-Port " +
                  std::string(robot.NetServerPort, strnlen(robot.NetServerPort, NetServerPortLaenge)) +
                  " ist belegt oder nicht verf\xC3\xBCgbar !\nDie Verbindung zur Steuerung ist ausgeschaltet.");
      return false;
    }
    LauschendePorts[index] = tcp->Port();
    transport = std::move(tcp);
  } else {
    auto seriell = std::make_unique<SeriellTransport>();
    if (!seriell->Oeffne(robot, optionen.seriellGeraet)) {
      const std::string name = optionen.seriellGeraet.empty()
                                   ? std::string(robot.COM, strnlen(robot.COM, ComNameLaenge))
                                   : optionen.seriellGeraet;
      MeldeFehler("Die serielle Schnittstelle " + name +
                  " ist belegt oder nicht verf\xC3\xBCgbar !\nDie Verbindung zur Steuerung ist ausgeschaltet.");
      return false;
    }
    transport = std::move(seriell);
  }
  // Only this robot's hand-over starts afresh; other robots may be mid-way.
  Roboterprogrammpuffer[index].EditorenLaden = 0;
  Roboterprogrammpuffer[index].EditorenLesen = 0;
  auto emulation = std::make_shared<Emulation>(robot, std::move(transport), optionen);
  // Must be set before the thread starts, or Laufe could find 0 and end at once.
  robot.VerbindungAktiv = 1;
  // The captured pointer keeps the Emulation, with its transport and trace, alive for the thread
  // after this function returns.
  robot.Verbindungsthread.Starte([emulation, leerlauf] { emulation->Laufe(leerlauf); });
  return true;
}

void BeendeSteuerungsemulation(Roboterdaten& robot) {
  // Clear, wake, join, in this order: a hand-over woken before the flag is cleared would go on
  // waiting, and the join would wait with it.
  robot.VerbindungAktiv = 0;
  const int index = ProgrammpufferIndex(robot.Station, robot.Roboterindex);
  if (index >= 0 && index < AnzahlProgrammpuffer) {
    { std::lock_guard<std::mutex> halt(Signal(index).m); }
    Signal(index).cv.notify_all();
  }
  robot.Verbindungsthread.Beende();
  if (index >= 0 && index < AnzahlProgrammpuffer) LauschendePorts[index] = 0;
}

void MeldeUebergabeErledigt(int pufferIndex) {
  if (pufferIndex < 0 || pufferIndex >= AnzahlProgrammpuffer) return;
  { std::lock_guard<std::mutex> halt(Signal(pufferIndex).m); }
  // Taking the mutex once before notifying means the worker is not between its look at the flag
  // and its wait, where the wake-up would be lost.
  Signal(pufferIndex).cv.notify_all();
}

int LauschenderPort(const Roboterdaten& robot) {
  const int index = ProgrammpufferIndex(robot.Station, robot.Roboterindex);
  return index >= 0 && index < AnzahlProgrammpuffer ? LauschendePorts[index].load() : 0;
}
