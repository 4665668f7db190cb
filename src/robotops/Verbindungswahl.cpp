/*
 * Turns a robot's stored link into the two choice lists of its program editor and writes the
 * picked texts back. Link and port travel as text, so the fixed entries SeriellText and
 * NichtVorhandenText must be the same constants on both ways.
 */
#include "robotops/Verbindungswahl.h"

#include <algorithm>

#include "model/Globals.h"
#include "model/Roboterdaten.h"
#include "model/SceneRecords.h"

RoboterVerbindungswahl BaueVerbindungswahl(const Roboterdaten& robot, const std::vector<std::string>& comPorts,
                                           const std::vector<std::string>& rechner) {
  RoboterVerbindungswahl w;
  if (robot.ExternerEditorAktiv == 0) {
    w.verbindungen = {"Interner Editor"};
    w.ports = {"keine"};
    return w;
  }
  auto stelle = [](const std::vector<std::string>& liste, const std::string& text) {
    for (std::size_t i = 0; i < liste.size(); ++i)
      if (liste[i] == text) return static_cast<int>(i);
    return -1;
  };
  const bool netz = robot.NetServerSelected != 0;
  w.verbindungen.push_back(SeriellText);
  w.verbindungen.insert(w.verbindungen.end(), rechner.begin(), rechner.end());
  // The serial entry sits at index 0, so with computers A and B a stored B gives 2. A stored
  // computer no longer found falls back to 0.
  if (netz && !rechner.empty()) w.verbindung = std::max(0, stelle(w.verbindungen, robot.NetServerName));
  // A network link offers just its stored port; without computers the list stays empty here and
  // receives "n.a." below.
  if (netz) {
    if (!rechner.empty()) w.ports.push_back(robot.NetServerPort);
  } else {
    w.ports = comPorts;
  }
  const int gespeichert = stelle(w.ports, netz ? robot.NetServerPort : robot.COM);
  if (w.ports.empty() || gespeichert < 0)
    w.ports.push_back(NichtVorhandenText);
  else
    w.port = gespeichert;
  return w;
}

void UebernimmVerbindungswahl(Roboterdaten& robot, const std::string& verbindung, const std::string& port,
                              const std::vector<std::string>& comPorts) {
  // An internal editor offers no link to read back.
  if (robot.ExternerEditorAktiv == 0) return;
  // An empty link text changes nothing.
  if (verbindung == SeriellText) {
    robot.NetServerSelected = 0;
  } else if (!verbindung.empty()) {
    KopiereText(robot.NetServerName, verbindung.c_str());
    robot.NetServerSelected = 1;
  }
  // "n.a." stands for a port no longer there: the stored one is kept.
  if (port.empty() || port == NichtVorhandenText) return;
  // Serial ports here are device paths, not "COMn" names.
  const bool seriell = port.find("COM") != std::string::npos || port.rfind("/dev/", 0) == 0 ||
                       std::find(comPorts.begin(), comPorts.end(), port) != comPorts.end() || port == SeriellText;
  // Serial and network port have separate fields, so picking one keeps the other.
  if (seriell)
    KopiereText(robot.COM, port.c_str());
  else
    KopiereText(robot.NetServerPort, port.c_str());
}

std::vector<std::string> ComPortliste() {
  // The clamp bounds the copied range; a negative count gives an empty list.
  const int n = std::clamp(Anwendungsdaten.ComPortanzahl, 0, MaxComPorts);
  return {Anwendungsdaten.ComPorts, Anwendungsdaten.ComPorts + n};
}

std::vector<std::string> Rechnerliste() {
  // Bounded in the same way as the serial ports.
  const int n = std::clamp(Anwendungsdaten.Netzwerkrechneranzahl, 0, MaxNetzwerkrechner);
  return {Anwendungsdaten.Netzwerkrechner, Anwendungsdaten.Netzwerkrechner + n};
}
