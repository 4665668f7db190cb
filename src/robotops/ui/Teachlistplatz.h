#pragma once
// One robot slot's teach list in a station's scene view: the view holds
// eight of these from its creation; each makes its window when the robot
// panel opens the list and destroys it when the panel closes it.
#include <memory>

#include "robotops/Teachlistfenster.h"
#include "robotops/ui/TeachlistDlg.h"
#include "simwindow/Fensterhaken.h"

class Teachlistplatz final : public Szenendialog, public Teachlistfenster {
 public:
  Teachlistplatz(SzenenAnsicht& besitzer, int roboter);
  ~Teachlistplatz() override;

  bool HatFenster() const override;
  // Opens with the robot's own system and move kind.
  bool Erzeuge(int station) override;
  void Zerstoere() override;

  bool Offen() const override { return HatFenster(); }
  void Oeffne(int system, int bewegungsart) override;
  int Schliesse(int bewegungsart) override;

  CTeachlistDlg* Dialog() const { return m_dlg.get(); }

 private:
  SzenenAnsicht& m_besitzer;
  int m_roboter;
  std::unique_ptr<CTeachlistDlg> m_dlg;
};
