#include "app/FramePump.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Subsysteme.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "simwindow/SceneWindowService.h"

namespace {

class SteadyUhr : public Pumpuhr {
 public:
  std::uint32_t TickCount() override {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  std::int64_t Kalenderzeit() override {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

Pumpuhr& Systemuhr() {
  static SteadyUhr uhr;
  return uhr;
}

namespace {
FramePump& Pumpe() {
  static FramePump pump(Systemuhr());
  return pump;
}
// Back to the state before start-up ended: blocked, no tick taken.
const bool pumpeGemeldet = MeldeRuecksetzer([] {
  FramePump& p = Pumpe();
  p.Tickfreigabe = 0;
  p.Tickzeit = 0;
  p.LetzterTick = Systemuhr().TickCount();
  p.VergissPass();
});
}  // namespace

FramePump& ThePump() { return Pumpe(); }

FramePump::FramePump(Pumpuhr& uhr) : m_uhr(uhr) { LetzterTick = m_uhr.TickCount(); }

void FramePump::Freigeben() {
  Tickfreigabe = 1;
  Tickzeit = m_uhr.Kalenderzeit();
}

void FramePump::OnIdle() {
  const std::uint32_t abstand = Passabstand();
  const std::uint32_t jetzt = m_uhr.TickCount();
  if (m_unterwegs) {
    if (Tickfreigabe != 0) Schritt();
  } else if (jetzt - LetzterTick > abstand) {
    LetzterTick = jetzt;
    if (Tickfreigabe != 0) {
      m_unterwegs = true;
      m_station = 0;
      m_ansicht = 0;
      Schritt();
    }
  }
  BedieneRoboterlinks();
}

std::uint32_t FramePump::Passabstand() {
  if (Anwendungsdaten.Framerate == 0) Anwendungsdaten.Framerate = 30;
  // A negative rate cannot pace anything; treat it as its magnitude.
  const std::int32_t rate = Anwendungsdaten.Framerate < 0 ? -Anwendungsdaten.Framerate : Anwendungsdaten.Framerate;
  return static_cast<std::uint32_t>(1000 / rate);
}

std::uint32_t FramePump::MsBisZumPass() {
  // A pass held up inside one of its windows (a modal box) is not waited on.
  if (m_unterwegs) return Tickfreigabe != 0 ? 0 : Passabstand();
  const std::uint32_t vergangen = m_uhr.TickCount() - LetzterTick;
  const std::uint32_t abstand = Passabstand();
  return vergangen > abstand ? 0 : abstand + 1 - vergangen;
}

void FramePump::VergissPass() {
  m_unterwegs = false;
  m_station = 0;
  m_ansicht = 0;
}

void FramePump::BedieneRoboterlinks() {
  for (int s = 0; s < Stationszahl(); ++s) {
    Roboterbestand& bestand = Robotertabelle[s];
    const int n =
        bestand.Roboteranzahl < 0 ? 0 : (bestand.Roboteranzahl > MaxRoboter ? MaxRoboter : bestand.Roboteranzahl);
    for (int r = 0; r < n; ++r) {
      Roboterdaten& robot = bestand.Roboter[r];
      if (robot.ExternerEditorAktiv == 0) continue;
      if (robot.ExternerEditorNr == 3) {
        if (robot.VerbindungAktiv != 0) {
          if (Roboter().BearbeiteOfficeLite(s, r) == 0) {
            ZeigeMeldung("Schnittstelle zu Office Lite nicht\nvorhanden oder fehlerhaft !");
            robot.InternerEditorNr = 0;
            robot.ExternerEditorAktiv = 0;
          }
          break;  // the station's other robots wait for the next call
        }
        if (Roboter().BeendeOfficeLite(s, r)) robot.VerbindungAktiv = 1;
      } else if (robot.ExternerEditorNr == 4) {
        if (robot.VerbindungAktiv != 0) {
          // Each robot has a link of its own; only a failed one ends the station's turn.
          // A link that failed before (-1) stays off without a message.
          if (Roboter().BearbeiteRTToolBox(s, r, r + 1) == 0) {
            ZeigeMeldung("Schnittstelle zu RT Toolbox nicht\nvorhanden oder fehlerhaft !");
            break;
          }
          continue;
        }
        if (Roboter().BeendeRTToolBox(s, r)) robot.VerbindungAktiv = 1;
      }
    }
  }
}

void FramePump::SimulationTick() {
  if (Tickfreigabe == 0) return;
  // Every window once: a pass the idle hook has under way begins anew.
  m_unterwegs = true;
  m_station = 0;
  m_ansicht = 0;
  while (m_unterwegs && Tickfreigabe != 0) Schritt();
}

SzenenAnsicht* FramePump::Naechste(bool weiter) {
  int station = m_station;
  std::size_t platz = m_ansicht;
  SzenenAnsicht* gefunden = nullptr;
  while (gefunden == nullptr && station < Stationszahl()) {
    const std::vector<SzenenAnsicht*> ansichten = Szenenfenster().Ansichten(station);
    if (Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] == 0 || platz >= ansichten.size()) {
      ++station;
      platz = 0;
      continue;
    }
    SzenenAnsicht* ansicht = ansichten[platz++];
    if (ansicht->Szenenbereit()) gefunden = ansicht;
  }
  if (weiter) {
    m_station = station;
    m_ansicht = platz;
  }
  return gefunden;
}

void FramePump::Schritt() {
  Tickfreigabe = 0;
  // The views are asked again each time: between two calls windows may
  // have been opened or closed and the project changed.
  if (SzenenAnsicht* ansicht = Naechste(true)) ZeichneAnsicht(m_station, *ansicht);
  // The pass ends with its last window, not one call later.
  if (Naechste(false) == nullptr) BeendePass();
  Tickfreigabe = 1;
}

void FramePump::ZeichneAnsicht(int station, SzenenAnsicht& ansicht) {
  ansicht.SetzeStationsindex(station);
  ansicht.AktualisiereSimulation();
  ansicht.DrawScene();
  Stationsdaten& st = Stationstabelle[station];
  // Only frames that were drawn count: a modal box holds the repaints back.
  const int gezeichnet = ansicht.GezeichneteBilder();
  st.Bildzaehler += gezeichnet;
  const std::int64_t sekunden = m_uhr.Kalenderzeit();
  if (st.Messzeitpunkt == 0) {
    // First frame of this station: the measurement starts here.
    st.Messzeitpunkt = sekunden;
    st.Bildzaehler = gezeichnet;
  } else if (sekunden - st.Messzeitpunkt > 2) {
    // Frames over the seconds that really passed.
    st.Bildrate = static_cast<float>(st.Bildzaehler) / static_cast<float>(sekunden - st.Messzeitpunkt);
    st.Messzeitpunkt = sekunden;
    st.Bildzaehler = 0;
  }
}

void FramePump::BeendePass() {
  m_unterwegs = false;
  m_station = 0;
  m_ansicht = 0;
  ++m_durchlaeufe;
  // One repaint shows every window's frame of the pass: each repaint
  // composes the whole main window and waits for the screen.
  for (int i = 0; i < Stationszahl(); ++i)
    for (SzenenAnsicht* ansicht : Szenenfenster().Ansichten(i)) ansicht->ZeigeBild();
  Tickzeit = m_uhr.Kalenderzeit();
  Links().AktualisiereInterfaces();
  bool roboter = false;
  for (int i = 0; i < Stationszahl(); ++i)
    if (Roboter().Roboteranzahl(i) > 0) roboter = true;
  if (roboter) Roboter().VerfahreRoboter();
}
