#pragma once
// The part tool bar "Position ändern": "XYZ:" with the fields X, Y, Z and
// "ABC:" with the fields A, B, C over the bar's separators, each field
// normalised when it loses the focus. The frame runs the transfer between
// the fields and the selected element through it at every idle update.
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <optional>
#include <string>

#include "platform/ui/Edit.h"
#include "platform/ui/ToolBar.h"
#include "simwindow/Lageuebertragung.h"

class CKoerperToolBar : public CToolBar {
 public:
  explicit CKoerperToolBar(QWidget* parent = nullptr);

  // The field X, Y, Z, A, B or C (0 to 5).
  CEdit* Eingabefeld(int i) const { return m_felder[i]; }
  QLabel* Beschriftung(int i) const { return m_beschriftung[i]; }
  CEdit* FeldMitKennung(int kennung) const;

  // One idle update of the transfer; the new text of status pane 2 or none.
  std::optional<std::string> UebertrageLage(Leistenansicht& ansicht);
  Lagegedaechtnis& Gedaechtnis() { return m_gedaechtnis; }

  // The bars' font: the system's default GUI font, else an 8-point "Arial".
  static QFont Leistenschrift();

 private:
  CEdit* m_felder[Lagefelder::Anzahl] = {};
  QLabel* m_beschriftung[2] = {};
  Lagegedaechtnis m_gedaechtnis;
};
