#pragma once
// "Roboter parametrieren ...": home position, I/O groups, tool frames,
// editor and link kind, serial line and program files of one robot. The
// dialog edits a copy of the robot and compares it with an unchanged one;
// the caller takes the copy over after OK.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "model/Roboterdaten.h"
#include "platform/ui/Dialog.h"

namespace projekt {
class Dateiauswahl;
}

class CRoboterParametrierenDlg : public CDialog {
 public:
  CRoboterParametrierenDlg(Roboterdaten& kopie, const Roboterdaten& referenz, QWidget* parent = nullptr);
  ~CRoboterParametrierenDlg() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The program file picker; none set: nothing is picked.
  static std::function<void(projekt::Dateiauswahl& auswahl, QWidget* eltern)> WaehleDatei;

  void VerlasseTyp();
  void VerlasseHome(int achse);
  void VerlasseGruppenzahl();
  void OnBreite();
  void OnGruppe(bool eingang);
  void VerlasseAdresse(bool eingang);
  void VerlasseVorbelegung(bool eingang);
  void OnWerkzeug();
  void VerlasseWerkzeug(int feld);
  void OnExtern();
  void OnExternerEditor();
  void OnInternerEditor();
  void OnCom();
  void OnProgramm();
  void VerlasseDatei();
  void OnSuchen();
  void OnParameter();

  QLabel* Name() const { return m_name; }
  QLineEdit* Typ() const { return m_typ; }
  QLineEdit* Home(int achse) const { return m_home[achse]; }
  QLineEdit* Gruppenzahl() const { return m_gruppen; }
  QComboBox* Breite() const { return m_breite; }
  QComboBox* Gruppen(bool eingang) const { return m_liste[eingang ? 0 : 1]; }
  QLineEdit* Adresse(bool eingang) const { return m_adresse[eingang ? 0 : 1]; }
  QLineEdit* Vorbelegung(bool eingang) const { return m_vorbelegung[eingang ? 0 : 1]; }
  QComboBox* Werkzeug() const { return m_werkzeug; }
  QLineEdit* Werkzeugfeld(int feld) const { return m_tool[feld]; }  // XT..CT, 6: Offset
  QComboBox* InternerEditor() const { return m_intern; }
  QCheckBox* Extern() const { return m_extern; }
  QComboBox* ExternerEditor() const { return m_externListe; }
  QComboBox* Com() const { return m_com; }
  QComboBox* Seriell(int i) const { return m_seriell[i]; }  // Baud, Datenbits, Parität, Stopbits, Fluss., Timeout
  QComboBox* Programm() const { return m_programm; }
  QLineEdit* Datei() const { return m_datei; }
  QPushButton* Suchen() const { return m_suchen; }
  QPushButton* Parameter() const { return m_parameter; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

 private:
  void Baue();
  void ZeigeGruppen();
  void ZeigeGruppe(bool eingang, int gruppe);
  void ZeigeWerkzeug();
  void SetzeSeriell(bool aktiv);
  void SchalteEditorwahl();
  bool MelfaDatei() const;
  int Gruppe(bool eingang) const;

  Roboterdaten& m_kopie;
  const Roboterdaten& m_referenz;
  int m_projektGeaendert = 0;
  QLabel* m_name = nullptr;
  QLineEdit* m_typ = nullptr;
  QLineEdit* m_home[8] = {};
  QLineEdit* m_gruppen = nullptr;
  QComboBox* m_breite = nullptr;
  QComboBox* m_liste[2] = {};
  QLineEdit* m_adresse[2] = {};
  QLineEdit* m_vorbelegung[2] = {};
  QComboBox* m_werkzeug = nullptr;
  QLineEdit* m_tool[7] = {};
  QComboBox* m_intern = nullptr;
  QCheckBox* m_extern = nullptr;
  QComboBox* m_externListe = nullptr;
  QComboBox* m_com = nullptr;
  QComboBox* m_seriell[6] = {};
  QComboBox* m_programm = nullptr;
  QLineEdit* m_datei = nullptr;
  QPushButton* m_suchen = nullptr;
  QPushButton* m_parameter = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};

// Runs the dialog on the copy; true for OK.
bool ParametriereRoboterImDialog(Roboterdaten& kopie, QWidget* eltern);
