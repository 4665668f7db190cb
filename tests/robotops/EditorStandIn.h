#pragma once
// A headless stand-in for the program editors' side of the line-buffer
// exchange: it holds eight programs and serves both hand-over flags.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotops/Protokoll.h"

struct EditorStandIn {
  std::vector<std::string> programme[RoboterProgramme];
  int gelesen = 0;
  int geladen = 0;

  // The editors copy their programs into the buffer.
  void Lies(RoboterprogrammpufferSatz& p) {
    std::lock_guard<Sperre> halt(p.Zugriff);
    for (int k = 0; k < RoboterProgramme; ++k) {
      for (int i = 0; i < ZeilenProProgramm; ++i)
        p.Zeilen[k * ZeilenProProgramm + i] = i < static_cast<int>(programme[k].size()) ? programme[k][i] : "";
      p.Programmname[k] = "PRG" + std::to_string(k + 1);
      p.Programmgroesse[k] = "123";
      p.Programmdatum[k] = "24-05-01";
      p.Programmzeit[k] = "12:00:00";
      p.Zeilenanzahl[k] = std::to_string(programme[k].size());
      p.Teachpunktanzahl[k] = "2";
    }
    ++gelesen;
  }
  // The editors load the buffer.
  void Lade(RoboterprogrammpufferSatz& p) {
    std::lock_guard<Sperre> halt(p.Zugriff);
    for (int k = 0; k < RoboterProgramme; ++k) {
      programme[k].clear();
      const int n = std::atoi(p.Zeilenanzahl[k].c_str());
      for (int i = 0; i < n && i < ZeilenProProgramm; ++i) programme[k].push_back(p.Zeilen[k * ZeilenProProgramm + i]);
    }
    ++geladen;
  }
};

// Serves the hand-over at once, on the caller's thread.
class SofortigeUebergabe final : public IEditoruebergabe {
 public:
  SofortigeUebergabe(EditorStandIn& editor, RoboterprogrammpufferSatz& puffer) : m_editor(editor), m_puffer(puffer) {}
  bool LiesEditoren() override {
    if (!offen) return false;
    m_editor.Lies(m_puffer);
    return true;
  }
  bool LadeEditoren() override {
    if (!offen) return false;
    m_editor.Lade(m_puffer);
    return true;
  }
  bool offen = true;

 private:
  EditorStandIn& m_editor;
  RoboterprogrammpufferSatz& m_puffer;
};

// Serves the flags from its own thread, as the editor's timer would.
class EditorThread {
 public:
  EditorThread(EditorStandIn& editor, int pufferIndex);
  ~EditorThread();
  std::atomic<int> geladenVorSchliessen{0};

 private:
  EditorStandIn& m_editor;
  int m_index;
  std::atomic<bool> m_lauf{true};
  std::thread m_thread;
};
