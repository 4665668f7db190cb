/*
 * Opens and closes the teach list window of one robot slot and carries the robot's move kind into
 * the window and back. Oeffne sets the dialog's fields before it calls Create; Schliesse turns the
 * dialog's interpolation back into a move kind, stores it in the robot record and gives the window
 * up. Erzeuge and Zerstoere wrap these two with the values the robot record already holds.
 */
#include "robotops/ui/Teachlistplatz.h"

#include <QWidget>

#include "model/Globals.h"
#include "robotops/RobotDlg.h"
#include "robotops/Teachliste.h"
#include "simwindow/SceneWindowService.h"

Teachlistplatz::Teachlistplatz(SzenenAnsicht& besitzer, int roboter) : m_besitzer(besitzer), m_roboter(roboter) {}

Teachlistplatz::~Teachlistplatz() = default;

bool Teachlistplatz::HatFenster() const { return m_dlg != nullptr && m_dlg->IsOpen(); }

bool Teachlistplatz::Erzeuge(int station) {
  if (!StationGueltig(station) || m_roboter < 0 || m_roboter >= MaxRoboter) return false;
  const Roboterdaten& r = Robotertabelle[station].Roboter[m_roboter];
  Oeffne(r.Koordinatensystem, r.Bewegungsart);
  return HatFenster();
}

void Teachlistplatz::Oeffne(int system, int bewegungsart) {
  const int station = m_besitzer.Station();
  if (HatFenster() || !StationGueltig(station) || m_roboter < 0 || m_roboter >= MaxRoboter) return;
  auto* ansicht = dynamic_cast<QWidget*>(&m_besitzer);
  m_dlg = std::make_unique<CTeachlistDlg>(ansicht != nullptr ? ansicht->window() : nullptr);
  CTeachlistDlg& d = *m_dlg;
  d.m_roboter = &Robotertabelle[station].Roboter[m_roboter];
  d.m_station = station;
  d.m_roboterindex = m_roboter;
  d.m_koordinatensystem = system;
  d.m_interpolation = InterpolationVon(bewegungsart);
  d.m_zeile = -1;
  d.m_stuetzpunkt = -1;
  // The close box closes the list of this slot's robot, as the panel's box does.
  d.Geschlossen = [this, station] {
    CRobotDlg& panel = theRobotDlg(station);
    panel.SchliesseTeachliste(m_roboter);
    if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
    // Closes the window only if the panel's call above has left it open.
    if (HatFenster()) Schliesse(m_dlg->m_roboter->Bewegungsart);
  };
  // A dialog that fails to create is dropped at once, so HatFenster reports false and Erzeuge
  // fails.
  if (!d.Create()) m_dlg.reset();
}

int Teachlistplatz::Schliesse(int bewegungsart) {
  // Without a window the caller's kind comes back unchanged; with one, the argument is not used
  // and the dialog's interpolation decides.
  if (!m_dlg) return bewegungsart;
  m_dlg->Schliessen();
  const int art = BewegungsartVon(m_dlg->m_interpolation);
  m_dlg->m_roboter->Bewegungsart = art;
  m_dlg->EndDialog(IDCANCEL);
  // The close box's handler may still be running on the window.
  m_dlg.release()->deleteLater();
  return art;
}

void Teachlistplatz::Zerstoere() {
  if (m_dlg) Schliesse(m_dlg->m_roboter->Bewegungsart);
}
