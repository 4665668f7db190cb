#pragma once
// "Suchen": the text to find in the robot program editor.
#include <QLineEdit>
#include <string>

#include "platform/ui/Dialog.h"

class CRoboterSuchen : public CDialog {
 public:
  static constexpr int Suchfeld = 1413;

  explicit CRoboterSuchen(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  // In: the view's last search text; out after OK: the entered one.
  std::string Suchtext;
  QLineEdit* Feld() const { return m_feld; }

 private:
  QLineEdit* m_feld = nullptr;
};
