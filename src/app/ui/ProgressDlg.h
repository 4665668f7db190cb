#pragma once
// The modeless progress window of long operations on the user-interface
// thread: a bar, its percentage and a cancel button; it disables its owner
// while shown and pumps messages whenever it is advanced or polled.
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <string>

#include "app/Progress.h"
#include "platform/ui/Dialog.h"

class CProgressDlg : public CDialog {
 public:
  CProgressDlg();
  ~CProgressDlg() override;

  std::string caption;
  bool CreateModeless(QWidget* parent);
  void SetStep(int step);
  int Step();
  bool IsCancelled();
  void DestroyWindow();

  bool OnInitDialog() override;
  void OnOK() override {}  // Enter does nothing
  void OnCancel() override { m_modell.Abbrechen(); }

  QProgressBar* balken = nullptr;
  QLabel* prozent = nullptr;
  QPushButton* abbrechen = nullptr;

 private:
  void PumpMessages();
  void ShowPercent();
  Fortschritt m_modell;
  QPointer<QWidget> m_owner;
  bool m_ownerDisabled = false;
  bool m_created = false;
};
