#pragma once
// The producer tool bar "Erzeuger/Vernichter": the template combo box over
// a 200-pixel separator, then the four producer commands.
#include <QComboBox>

#include "platform/ui/ToolBar.h"

class CErzeugerToolBar : public CToolBar {
 public:
  explicit CErzeugerToolBar(QWidget* parent = nullptr);
  QComboBox* Auswahl() const { return m_auswahl; }
  // The one entry "Keine Elemente", selected, and the box disabled.
  void ZeigeKeineErzeuger();

 private:
  QComboBox* m_auswahl = nullptr;
};
