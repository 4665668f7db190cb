#pragma once
// A dialog on QDialog with MFC's shape: OnInitDialog, OnOK, OnCancel,
// DoModal for modal use, Create for modeless use, timers by id. Dialogs
// that keep the scene running start timer 5 (50 ms), which runs the frame
// pump, and stop it when they close.
#include <QDialog>
#include <QLineEdit>
#include <functional>

#include "platform/ui/TimerHost.h"

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int PumpTimer = 5;
inline constexpr int PumpTimerPeriode = 50;

class CDialog : public QDialog, public CTimerHost {
 public:
  explicit CDialog(QWidget* parent = nullptr);
  ~CDialog() override;

  int DoModal();
  // Modeless: shows the dialog and returns at once; false when it cannot.
  bool Create(QWidget* parent = nullptr);
  void EndDialog(int result);
  bool IsOpen() const { return m_open; }

  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() {
    KillTimer(PumpTimer);
    EndDialog(IDOK);
  }
  virtual void OnCancel() {
    KillTimer(PumpTimer);
    EndDialog(IDCANCEL);
  }
  void OnTimer(int id) override;

  void StartePumpe() { SetTimer(PumpTimer, PumpTimerPeriode); }

  // What timer 5 of every dialog runs (the program sets the frame pump).
  static void SetzePumpe(std::function<void()> pumpe);
  static void Pumpe();

 protected:
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 private:
  bool m_open = false;
  bool m_modal = false;
};

// Numeric fields take digits only (and, for decimals, one point as the C
// locale writes it); a letter typed into them is refused.
void Zahlenfeld(QLineEdit* feld, int minimum, int maximum);
void Dezimalfeld(QLineEdit* feld, double minimum, double maximum, int stellen);
