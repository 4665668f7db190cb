/*
 * Declares the dialog that hands two texts back to its caller; OnOK fills them, and the edit
 * accessors return null until OnInitDialog has built the widgets.
 */
#pragma once
// "Ersetzen": the text to find and its replacement; both start empty.
#include <QLineEdit>
#include <string>

#include "platform/ui/Dialog.h"

class CRoboterReplaceDlg : public CDialog {
 public:
  static constexpr int Ersatzfeld = 1414;
  static constexpr int Suchfeld = 1415;

  explicit CRoboterReplaceDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string Suchtext;
  std::string Ersatztext;
  QLineEdit* Such() const { return m_such; }
  QLineEdit* Ersatz() const { return m_ersatz; }

 private:
  QLineEdit* m_such = nullptr;
  QLineEdit* m_ersatz = nullptr;
};
