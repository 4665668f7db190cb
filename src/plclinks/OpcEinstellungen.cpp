/*
 * Keeps an editable copy of the per-station OPC texts and the refresh period, which the
 * constructor takes from projekt::ProjektLinks. The Verlasse methods clean a text and store it in
 * the copy for the station set by WaehleStation, returning what the edit should show. The project
 * sees nothing of this until Uebernehme writes the copy back, so dropping the object discards the
 * edits.
 */
#include "plclinks/OpcEinstellungen.h"

#include <algorithm>
#include <cstdlib>

#include "model/Globals.h"
#include "platform/text/CNumbers.h"
#include "project/Projektdatei.h"

namespace {
int Stationszahl() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }
}  // namespace

std::string Getrimmt(const std::string& s) {
  // Only the blank character counts, so tabs stay. A text of blanks alone has no first non-blank
  // and gives an empty string.
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

int OpcRefreshAusText(const std::string& text) {
  const long long wert = text::AtoiC(text);
  // Clamped while still long long, so the cast to int cannot cut a large number: "5000" gives
  // 2000, "50" gives 100.
  return static_cast<int>(std::clamp<long long>(wert, OpcRefreshMin, OpcRefreshMax));
}

OpcEinstellungen::OpcEinstellungen() {
  const projekt::Linkeinstellungen& e = projekt::ProjektLinks;
  for (int s = 0; s < MaxStationen; ++s) {
    m_application[s] = e.OPCApplication[s];
    m_task[s] = e.OPCTask[s];
    m_variable[s] = e.OPCTaskVariable[s];
  }
  refreshText = std::to_string(e.OPCRefresh);
}

std::vector<std::string> OpcEinstellungen::Stationsnamen() const {
  std::vector<std::string> namen;
  for (int s = 0; s < Stationszahl(); ++s) namen.push_back(Stationstabelle[s].Stationname);
  return namen;
}

int OpcEinstellungen::GewaehlteStation(const std::string& kombitext) const {
  for (int s = 0; s < Stationszahl(); ++s)
    if (Stationstabelle[s].Stationname == kombitext) return s;
  return -1;
}

std::string OpcEinstellungen::Application() const { return m_station >= 0 ? m_application[m_station] : ""; }
std::string OpcEinstellungen::Task() const { return m_station >= 0 ? m_task[m_station] : ""; }
std::string OpcEinstellungen::TaskVariable() const { return m_station >= 0 ? m_variable[m_station] : ""; }

std::string OpcEinstellungen::VerlasseApplication(const std::string& text) {
  if (m_station < 0) return text;
  m_application[m_station] = Getrimmt(text);
  return m_application[m_station];
}

std::string OpcEinstellungen::VerlasseTask(const std::string& text) {
  if (m_station < 0) return text;
  m_task[m_station] = Getrimmt(text);
  return m_task[m_station];
}

std::string OpcEinstellungen::VerlasseTaskVariable(const std::string& text) {
  if (m_station < 0) return text;
  const std::string t = Getrimmt(text);
  // A filter of blanks alone trims to empty and is not stored; the return below then hands back
  // the previous one.
  if (!t.empty()) m_variable[m_station] = t;
  return m_variable[m_station];
}

bool OpcEinstellungen::Uebernehme() {
  projekt::Linkeinstellungen& e = projekt::ProjektLinks;
  bool geaendert = false;
  const auto setze = [&geaendert](std::string& ziel, const std::string& wert) {
    if (ziel != wert) {
      ziel = wert;
      geaendert = true;
    }
  };
  // Runs over all MaxStationen entries, as the constructor does, not just the stations in use.
  for (int s = 0; s < MaxStationen; ++s) {
    setze(e.OPCApplication[s], m_application[s]);
    setze(e.OPCTask[s], m_task[s]);
    setze(e.OPCTaskVariable[s], m_variable[s]);
  }
  // The clamped number is compared, not the text: with 250 stored, "0250" counts as no change.
  const int periode = OpcRefreshAusText(refreshText);
  if (e.OPCRefresh != periode) {
    e.OPCRefresh = periode;
    geaendert = true;
  }
  return geaendert;
}
