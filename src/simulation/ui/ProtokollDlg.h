#pragma once
// "Protokollierung": the modeless collision log of a scene view. It lists
// re-mountings and linear moves, newest first, while it is open; the motion
// operations write their rows into its model while ProtokollOffen is set.
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "model/CollisionLog.h"
#include "platform/ui/Dialog.h"

class Elementbeziehungen;

// What the log needs of the scene view that owns it.
class Protokollbesitzer {
 public:
  virtual ~Protokollbesitzer() = default;
  // The view's scene relations, for the position and orientation columns.
  virtual Elementbeziehungen* Szene() = 0;
  // Message 1031 with parameter 2: the view destroys the log window and
  // clears ProtokollOffen and BreakpointMerker.
  virtual void SchliesseProtokoll() = 0;
};

class CProtokollDlg : public CDialog {
 public:
  explicit CProtokollDlg(Protokollbesitzer* besitzer = nullptr, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnBreakpointAktiv();

  void FuegeEintragHinzu(int art, Elementverweis haupt, Elementverweis objekt, float abstand, const float richtung[3]);
  // Shows the rows the model gained since the last call (the motion
  // operations write into the model directly).
  void Aktualisiere();
  // The columns, after removing any there are.
  void RichteSpaltenEin();

  Protokollmodell& Modell() { return modell_; }
  // The open scene view of a station, or none; installed by the scene window.
  static std::function<Protokollbesitzer*(int station)> ErmittleSimulationView;

  int Station = 0;
  int Einfuegeposition = 0;
  Protokollbesitzer* Besitzer = nullptr;

  QTreeWidget* liste = nullptr;
  QCheckBox* breakpoint = nullptr;

 private:
  void Aufbauen();
  void ZeileEinfuegen(const Protokollzeile& z);
  void Schliessen(int ergebnis);
  Protokollmodell modell_;
  std::size_t gezeigt_ = 0;
  QTimer abgleich_;
  bool aufgebaut_ = false;
};

// The view's key command: opens the log when none is open (stores the
// station, creates the window when it has none, sets ProtokollOffen and
// clears BreakpointMerker).
void OeffneProtokoll(CProtokollDlg& dlg, int station);
