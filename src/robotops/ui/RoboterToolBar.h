#pragma once
// The robot program editor's tool bar: parse, print, renumber, one button
// per program and the two boxes of the robot's controller link.
#include <QComboBox>

#include "platform/ui/ToolBar.h"

namespace Roboterbefehl {
inline constexpr int Parse = 32897;
inline constexpr int ErstesProgramm = 32900;  // .. 32907
inline constexpr int LetztesProgramm = 32907;
inline constexpr int Nummerieren = 32908;
inline constexpr int Drucken = 57607;
inline constexpr int VerbindungPlatz = 175;
inline constexpr int PortPlatz = 32909;
inline constexpr int Verbindungsbox = 176;
inline constexpr int Portbox = 177;
}  // namespace Roboterbefehl

class CRoboterToolBar : public CToolBar {
 public:
  static constexpr int Verbindungsbreite = 120;
  static constexpr int Portbreite = 60;
  static constexpr int Listenzuwachs = 200;

  explicit CRoboterToolBar(QWidget* parent = nullptr);
  QComboBox* Verbindung() const { return m_verbindung; }
  QComboBox* Port() const { return m_port; }
  // "Programm %d bearbeiten" at creation.
  static std::string Programmtipp(int programm);

 private:
  QComboBox* m_verbindung = nullptr;
  QComboBox* m_port = nullptr;
};
