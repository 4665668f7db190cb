#pragma once
// The link and port choices of a robot program editor: built from the
// robot's stored link and the serial ports and network computers found, and
// read back into the robot when the editor closes.
#include <string>
#include <vector>

struct Roboterdaten;

// Neither list is sorted.
struct RoboterVerbindungswahl {
  std::vector<std::string> verbindungen;
  int verbindung = 0;
  std::vector<std::string> ports;
  int port = 0;
};

RoboterVerbindungswahl BaueVerbindungswahl(const Roboterdaten& robot, const std::vector<std::string>& comPorts,
                                           const std::vector<std::string>& rechner);
// comPorts tells a serial port from a network port.
void UebernimmVerbindungswahl(Roboterdaten& robot, const std::string& verbindung, const std::string& port,
                              const std::vector<std::string>& comPorts);
// The serial ports and network computers the program found last.
std::vector<std::string> ComPortliste();
std::vector<std::string> Rechnerliste();
inline constexpr const char* SeriellText = "Seriell (RS232)";
inline constexpr const char* NichtVorhandenText = "n.a.";

// The robot editor's view as the shell fills and reads its choices.
class RoboterVerbindungsansicht {
 public:
  virtual ~RoboterVerbindungsansicht() = default;
  virtual void ZeigeVerbindungswahl(const RoboterVerbindungswahl& wahl) = 0;
  // The link's text and the port's selected entry (or its edit text when
  // none is selected); false while the view has no widgets.
  virtual bool LiesVerbindungswahl(std::string& verbindung, std::string& port) const = 0;
};
