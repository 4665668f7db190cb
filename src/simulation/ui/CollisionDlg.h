#pragma once
// "Kollision ...": the three collision settings (general epsilon, the
// barycentric margin of algorithm 1, the relative tolerance of algorithm 2).
// Keeps the scenes running through timer 5 while it is open.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "platform/ui/Dialog.h"

struct Kollisionseinstellungen;

class CCollisionDlg : public CDialog {
 public:
  explicit CCollisionDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // "Default": proposes the standard values and shows them.
  void OnDefault();

  // Filled by the caller before the dialog runs, read after OK.
  float Bary = 0.0f;       // edit 1318
  float Allgemein = 0.0f;  // edit 1317
  float Konvex = 0.0f;     // edit 1319

  QLineEdit* bary = nullptr;
  QLineEdit* allgemein = nullptr;
  QLineEdit* konvex = nullptr;
  QPushButton* standard = nullptr;

 private:
  void Aufbauen();
  void Anzeigen();
  bool Uebernehmen();
  bool aufgebaut_ = false;
};

// The edits' text of a value: six significant digits, C locale.
std::string Kollisionswerttext(float wert);
// Reads a value as the dialog does; false for text that is not a number.
bool LeseKollisionswert(const std::string& text, float& wert);

// The command "&Kollision ...": runs the dialog on the settings of the
// application state; on OK stores them there and hands them to verteile,
// which copies them into the collision detection of every ready scene view.
void FuehreKollisionAus(QWidget* parent, const std::function<void(const Kollisionseinstellungen&)>& verteile);
