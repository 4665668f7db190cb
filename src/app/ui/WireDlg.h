#pragma once
// The wiring dialog "Verdrahtung ...": drag a signal of column 1 onto a
// signal of column 2 to wire them, double-click a wired marker to remove
// its wire. Rows and wires are painted by the dialog itself.
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/WiringDialogModel.h"
#include "platform/ui/Dialog.h"

class CWireDlg : public CDialog {
 public:
  explicit CWireDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;

  WireDlgModell& Modell() { return m_modell; }
  const WireLayout& Layout() const { return m_l; }
  // Centre of a row's marker in column 0 or 1.
  QPoint Markermitte(int spalte, int zeile) const;

  QComboBox* partner1 = nullptr;
  QComboBox* partner2 = nullptr;
  QComboBox* typ = nullptr;
  QSpinBox* scroll1 = nullptr;
  QSpinBox* scroll2 = nullptr;
  QRadioButton* sortBmk = nullptr;
  QRadioButton* sortEingaenge = nullptr;
  QPushButton* listeDrucken = nullptr;
  QPushButton* schemaDrucken = nullptr;

  // Printing, set by the program (the printouts); tests leave it empty.
  std::function<void(CWireDlg&, int modus)> drucken;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  int ZeileBei(int y) const;
  bool AufMarker(int spalte, QPoint p, int& zeile) const;
  void Aktualisiere();
  void Partnerwechsel(int spalte);
  void Blaettere(int spalte, int delta);
  void ZeichneLinie(QPainter& p, QPoint start, QPoint ende) const;

  WireDlgModell m_modell;
  WireLayout m_l;
  QPoint m_start, m_maus;
  bool m_hover = false;
  QPoint m_hoverStart, m_hoverEnde;
  QElapsedTimer m_autoscroll;
  int m_scrollAlt[2] = {0, 0};
};

// The command "Verdrahtung ...": the dialog, then reset and clear the images.
void FuehreVerdrahtungAus(QWidget* parent);
