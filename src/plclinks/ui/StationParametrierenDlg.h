#pragma once
// "Station parametrieren ...": name, interface type with its I/O layout,
// addresses and presets, AS-i bus, PLC mode and link of one station.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/Dialog.h"
#include "plclinks/Stationsparameter.h"

class CStationParametrierenDlg : public CDialog {
 public:
  explicit CStationParametrierenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  // The interface-table row of the selected type, -1 when none.
  int GewaehltesInterface() const;

  // Set by the caller before the dialog runs.
  int m_station = 0;

  // One row of the preset group: the entry list, its address and preset.
  struct Zeile {
    QComboBox* Liste = nullptr;
    QLineEdit* Adresse = nullptr;
    QLineEdit* Vorbelegung = nullptr;
  };

  QLineEdit* Name() const { return m_name; }
  QComboBox* Interfacetyp() const { return m_typ; }
  QLabel* Beschreibung() const { return m_beschreibung; }
  QComboBox* Simulation() const { return m_link; }
  QPushButton* Einstellungen() const { return m_einstellungen; }
  const Zeile& Reihe(Ioart art) const { return m_zeilen[static_cast<int>(art)]; }
  QCheckBox* ASi() const { return m_asi; }
  QLineEdit* ASiAdresse() const { return m_asiAdresse; }
  QLineEdit* ASiKnoten() const { return m_asiKnoten; }
  QRadioButton* Modus(int m) const { return m_modus[m]; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

  void OnInterfaceGewaehlt();
  void OnLinkGewaehlt();
  void OnEintragGewaehlt(Ioart art);
  void OnModus(int m);
  void OnASi();
  void OnEinstellungen();
  void VerlasseName();
  void VerlasseAdresse(Ioart art);
  void VerlasseVorbelegung(Ioart art);
  void VerlasseASiKnoten();
  void VerlasseASiAdresse();

 private:
  void ZeigeEintrag(Ioart art, int typ, int eintrag);
  void FuelleReihe(Ioart art, int anzahl, const char* format, int typ);
  void SetzeVorbelegungen(bool ein, bool aus, int typ);
  int Eintrag(Ioart art) const;

  Stationsparameter m_daten;
  QLineEdit* m_name = nullptr;
  QComboBox* m_typ = nullptr;
  QLabel* m_beschreibung = nullptr;
  QComboBox* m_link = nullptr;
  QPushButton* m_einstellungen = nullptr;
  Zeile m_zeilen[4];
  QCheckBox* m_asi = nullptr;
  QLineEdit* m_asiAdresse = nullptr;
  QLineEdit* m_asiKnoten = nullptr;
  QRadioButton* m_modus[4] = {};
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};

// Runs the dialog for the station; true for OK.
bool ParametriereStationImDialog(int station, QWidget* eltern);
