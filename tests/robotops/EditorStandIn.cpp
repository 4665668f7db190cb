/*
 * Polls both hand-over flags of one buffer every millisecond on a separate thread, until the
 * object is destroyed.
 */
#include "EditorStandIn.h"

#include <chrono>

#include "model/Globals.h"
#include "robotops/Steuerungsemulation.h"

EditorThread::EditorThread(EditorStandIn& editor, int pufferIndex)
    : m_editor(editor), m_index(pufferIndex), m_thread([this] {
        RoboterprogrammpufferSatz& p = Roboterprogrammpuffer[m_index];
        while (m_lauf) {
          if (p.EditorenLesen != 0) {
            m_editor.Lies(p);
            // Cleared only after the copy, so a waiter never sees it down too early.
            p.EditorenLesen = 0;
            MeldeUebergabeErledigt(m_index);
          }
          if (p.EditorenLaden != 0) {
            m_editor.Lade(p);
            p.EditorenLaden = 0;
            MeldeUebergabeErledigt(m_index);
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }) {}

EditorThread::~EditorThread() {
  // Must precede join, or the loop would never end.
  m_lauf = false;
  m_thread.join();
}
