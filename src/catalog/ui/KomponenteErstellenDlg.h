#pragma once
// "Komponente erstellen": name, catalogue group with its symbol, label and
// whether the component is local. The decisions are the core's
// (catalog/Komponentenangaben); the dialog shows its fields.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "catalog/Komponentenangaben.h"
#include "platform/ui/Dialog.h"

class CKomponenteErstellenDlg : public CDialog {
 public:
  explicit CKomponenteErstellenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  KomponenteErstellenAngaben Angaben;

  QLineEdit* Namensfeld() const { return m_name; }
  QLineEdit* Bezeichnungsfeld() const { return m_bezeichnung; }
  QComboBox* Gruppenfeld() const { return m_gruppe; }
  QRadioButton* LokalKnopf() const { return m_lokal; }
  QRadioButton* KomponenteKnopf() const { return m_komponente; }
  QPushButton* AendernKnopf() const { return m_aendern; }
  QLabel* Symbolfeld() const { return m_symbol; }

 private:
  void BewerteGruppentext(const QString& text);
  void ZeigeSymbol();
  void OnLokal();
  void OnKomponente();
  void OnAendern();

  QLineEdit* m_name = nullptr;
  QLineEdit* m_bezeichnung = nullptr;
  QComboBox* m_gruppe = nullptr;
  QRadioButton* m_komponente = nullptr;
  QRadioButton* m_lokal = nullptr;
  QPushButton* m_aendern = nullptr;
  QLabel* m_symbol = nullptr;
};
