#pragma once
// "Komponente parametrieren": label and placement of one component.
#include <QLineEdit>
#include <array>

#include "catalog/Komponentenangaben.h"
#include "platform/ui/Dialog.h"

class CKomponenteParametrierenDlg : public CDialog {
 public:
  explicit CKomponenteParametrierenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  KomponenteParametrierenAngaben Angaben;

  QLineEdit* Bezeichnungsfeld() const { return m_bezeichnung; }
  // Position X, Y, Z, orientation A, B, C, rotation point X, Y, Z.
  QLineEdit* Koordinatenfeld(int i) const { return m_koordinaten[static_cast<std::size_t>(i)]; }

 private:
  QLineEdit* m_bezeichnung = nullptr;
  std::array<QLineEdit*, 9> m_koordinaten = {};
};
