#pragma once
// The emulated controller of a robot: one worker thread per robot that
// serves the controller protocol over TCP or the serial line. The transport
// is set up on the caller's thread, so that a port in use is reported at
// once; the thread ends when the robot's VerbindungAktiv is cleared.
#include <functional>
#include <string>

struct Roboterdaten;

struct Emulationsoptionen {
  std::string tracepfad = "Trace.txt";  // empty: no trace
  int pollMs = 50;                      // longest wait of one poll
  int uebergabeMs = 5000;               // longest wait for the editors
  // Listen on every interface (a tool on another computer) instead of
  // loopback only; off unless the user profile says so.
  bool alleSchnittstellen = false;
  std::string seriellGeraet;  // a device path that replaces the robot's COM
};

// The options with the user profile's choice of interfaces.
Emulationsoptionen StandardEmulationsoptionen();
inline constexpr const char* EmulationsProfilabschnitt = "Steuerungsemulation";
inline constexpr const char* EmulationsProfilAlleSchnittstellen = "AlleSchnittstellen";

// Sets VerbindungAktiv and starts the robot's thread (idle priority when
// leerlauf). A transport that cannot be set up is reported and leaves the
// link off; the result is then false.
bool StarteSteuerungsemulation(Roboterdaten& robot, bool leerlauf,
                               const Emulationsoptionen& optionen = StandardEmulationsoptionen());
// Clears VerbindungAktiv, wakes a waiting hand-over and joins the thread.
void BeendeSteuerungsemulation(Roboterdaten& robot);

// The editor side of the hand-over: after clearing EditorenLesen or
// EditorenLaden of a line buffer, wake the thread that waits for it.
void MeldeUebergabeErledigt(int pufferIndex);

// The TCP port the robot's listener is bound to (useful when NetServerPort
// is "0"); 0 when none is listening.
int LauschenderPort(const Roboterdaten& robot);
