#pragma once
// What "OPC DCOM ..." edits: per station the application, task and item
// filter texts that name its OPC items, and the project's refresh period.
// The dialog works on a copy: OK takes it over, Cancel changes nothing.

#include <string>
#include <vector>

#include "model/Kapazitaeten.h"

inline constexpr int OpcRefreshMin = 100;
inline constexpr int OpcRefreshMax = 2000;

// The OPC texts are taken without blanks at either end.
std::string Getrimmt(const std::string& s);

// The refresh period from its text: a C decimal number held to 100 ... 2000;
// a text that is no number gives 100.
int OpcRefreshAusText(const std::string& text);

class OpcEinstellungen {
 public:
  // A copy of the project's settings.
  OpcEinstellungen();

  std::vector<std::string> Stationsnamen() const;
  // The station whose name equals the text, -1 when none does.
  int GewaehlteStation(const std::string& kombitext) const;
  void WaehleStation(int station) { m_station = station; }
  int Station() const { return m_station; }

  std::string Application() const;
  std::string Task() const;
  std::string TaskVariable() const;
  // What an edit shows after it lost the focus; nothing changes while no
  // station is chosen. An emptied filter gets its previous text back.
  std::string VerlasseApplication(const std::string& text);
  std::string VerlasseTask(const std::string& text);
  std::string VerlasseTaskVariable(const std::string& text);

  std::string refreshText;

  // OK: the texts and the period into the project; true when anything
  // changed, which marks the project modified.
  bool Uebernehme();

 private:
  int m_station = -1;
  std::string m_application[MaxStationen], m_task[MaxStationen], m_variable[MaxStationen];
};
