#pragma once
// Which main-frame commands are enabled and checked, from the global state
// and the few facts only the frame knows (bars shown, scene windows open).

struct Rahmenlage {
  bool szenenfensterOffen = false;  // any scene window is open
  bool katalogSichtbar = false;
  bool strukturSichtbar = false;
};

struct Befehlszustand {
  bool bekannt = false;  // the table has a rule for the command
  bool aktiv = true;
  int haken = 0;  // check mark or pressed button
};

Befehlszustand BefehlszustandFuer(int befehl, const Rahmenlage& lage);

// A scene window of a station in use is open.
bool IstSimulationOffen();
// An STL editor of a station in use is open.
bool IstSPSEditorOffen();
