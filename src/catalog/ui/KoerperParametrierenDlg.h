#pragma once
// "Teil parametrieren": label, placement, material, colour and geometry of
// one body. The geometry fields are made at opening from the parts table;
// the decisions are the core's (catalog/Teilangaben).
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <vector>

#include "catalog/Teilangaben.h"
#include "platform/ui/Dialog.h"

class CKoerperParametrierenDlg : public CDialog {
 public:
  explicit CKoerperParametrierenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  TeilParametrierenAngaben Angaben;
  // The colour dialog; the program shows the system's, a test answers.
  std::function<bool(std::uint32_t& farbe)> WaehleFarbe;

  QLineEdit* Bezeichnungsfeld() const { return m_bezeichnung; }
  QLineEdit* Koordinatenfeld(int i) const { return m_koordinaten[static_cast<std::size_t>(i)]; }
  QComboBox* Materialfeld() const { return m_material; }
  QPushButton* AendernKnopf() const { return m_aendern; }
  QLabel* Farbtextfeld() const { return m_farbtext; }
  QLabel* Farbfeld() const { return m_farbe; }
  QGroupBox* Geometrierahmen() const { return m_geometrie; }
  const std::vector<QLineEdit*>& Geometriefelder() const { return m_felder; }
  const std::vector<QLabel*>& Geometriebeschriftungen() const { return m_beschriftungen; }
  QPushButton* OkKnopf() const { return m_ok; }
  QPushButton* AbbrechenKnopf() const { return m_abbrechen; }

 private:
  int ErzeugeGeometriefelder(const std::vector<Geometriefeld>& felder);
  void ZeigeFarbe(std::uint32_t farbe);
  void OnMaterial(const QString& name);
  void OnAendern();

  QLineEdit* m_bezeichnung = nullptr;
  std::array<QLineEdit*, 9> m_koordinaten = {};
  QComboBox* m_material = nullptr;
  QPushButton* m_aendern = nullptr;
  QLabel* m_farbtext = nullptr;
  QLabel* m_farbe = nullptr;
  QGroupBox* m_geometrie = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
  std::vector<QLineEdit*> m_felder;
  std::vector<QLabel*> m_beschriftungen;
};
