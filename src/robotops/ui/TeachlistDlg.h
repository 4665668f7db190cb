#pragma once
// "Teachlist": the teach points of one robot; teaching from the robot's
// axes, moving to a point, editing, deleting and printing points. Modeless;
// the station's scene view owns one per robot slot.
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "model/Roboterdaten.h"
#include "platform/ui/Dialog.h"
#include "robotops/Teachlistfile.h"

class QPrinter;

class CTeachlistDlg : public CDialog {
 public:
  explicit CTeachlistDlg(QWidget* parent = nullptr);
  ~CTeachlistDlg() override;

  // Set by the opener before the window is created.
  Roboterdaten* m_roboter = nullptr;
  int m_station = 0;
  int m_roboterindex = 0;
  int m_koordinatensystem = 0;
  int m_interpolation = 0;
  int m_zeile = -1;
  int m_stuetzpunkt = -1;
  int m_druckspalten = 0;                 // list columns the printout covers
  Teachkinematik* m_kinematik = nullptr;  // none: the robot assembly's
  // The owning view's closing; none: the close box just closes.
  std::function<void()> Geschlossen;
  // The print dialog on the landscape printer; false for cancel.
  static std::function<bool(QPrinter& drucker, QWidget* eltern)> Druckdialog;

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void Schliessen();
  void FuelleListe();
  void FuelleStuetzpunkte();

  void OnTeachen();
  void OnAnfahren();
  void OnEditieren();
  void OnLoeschen();
  void OnDrucken();
  void OnKoordinatensystem();
  void OnInterpolation();
  void OnStuetzpunkt();
  void OnAuswahlGeaendert();
  // Prints the list on a printer that is set up; the pages printed, 0 when
  // the printer could not be started.
  int Drucke(QPrinter& drucker);

  QTableWidget* Liste() const { return m_liste; }
  QComboBox* Koordinaten() const { return m_koordinaten; }
  QComboBox* Interpolationen() const { return m_interpolationen; }
  QComboBox* Stuetzpunkte() const { return m_stuetzpunkte; }
  QPushButton* Teachen() const { return m_teachen; }
  QPushButton* Anfahren() const { return m_anfahren; }
  QPushButton* Editieren() const { return m_editieren; }
  QPushButton* Loeschen() const { return m_loeschen; }
  QPushButton* Drucken() const { return m_drucken; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Baue();
  Teachkinematik& Kinematik();
  void SchreibeZeile(int i);
  void Waehle(int zeile);
  void SchalteKnoepfe();
  void LiesAchswerte(float werte[8]);
  void SetzeAchsen(const float werte[8]);

  QTableWidget* m_liste = nullptr;
  QComboBox* m_koordinaten = nullptr;
  QComboBox* m_interpolationen = nullptr;
  QComboBox* m_stuetzpunkte = nullptr;
  QPushButton* m_teachen = nullptr;
  QPushButton* m_anfahren = nullptr;
  QPushButton* m_editieren = nullptr;
  QPushButton* m_loeschen = nullptr;
  QPushButton* m_drucken = nullptr;
  bool m_fuellt = false;
};

// Rows a printed page holds on the printer, and the pages of n rows.
int TeachlistZeilenProSeite(QPrinter& drucker);
int Teachlistseiten(int zeilen, int zeilenProSeite);
