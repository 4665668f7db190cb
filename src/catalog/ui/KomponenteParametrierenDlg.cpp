/*
 * Shows station, name, group and basis of a component as fixed text and lets the label and nine
 * coordinates be edited. The coordinate fields are bound straight to the floats in Angaben, so a
 * value arrives there as soon as its field is left, whereas the label is taken over only in OnOK.
 * Angaben must be filled before OnInitDialog, which reads it once.
 */
#include "catalog/ui/KomponenteParametrierenDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "catalog/ui/Teilbilder.h"
#include "catalog/ui/Zahlenfelder.h"
#include "model/Globals.h"
#include "platform/ui/Dialogeinheiten.h"

CKomponenteParametrierenDlg::CKomponenteParametrierenDlg(QWidget* parent) : CDialog(parent) {}

bool CKomponenteParametrierenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Komponente parametrieren"));
  const Dialogeinheiten du(this);
  auto* rahmen = new QGroupBox(QStringLiteral("Allgemein"), this);
  du.Platziere(rahmen, 5, 5, 330, 150);
  auto beschriftung = [&](const char* text, int y) {
    du.Platziere(new QLabel(QString::fromUtf8(text), this), 12, y, 80, 8);
  };
  beschriftung("Stationsname", 20);
  beschriftung("Name der Komponente", 34);
  beschriftung("Gruppe", 48);
  beschriftung("Bezeichnung", 76);
  beschriftung("Position (XYZ)", 94);
  beschriftung("Orientierung (ABC)", 112);
  beschriftung("Kinem. Rot.-Punkt ", 130);
  const int st = StationGueltig(Angaben.Station) ? Angaben.Station : 0;
  du.Platziere(new QLabel(QString::fromStdString(Stationstabelle[st].Stationname), this), 95, 20, 140, 8);
  du.Platziere(new QLabel(QString::fromStdString(KomponentennameText(Angaben.Name)), this), 95, 34, 140, 8);
  du.Platziere(new QLabel(QString::fromStdString(KomponentengruppeText(Angaben.Gruppe)), this), 95, 48, 140, 8);
  du.Platziere(new QLabel(QString::fromStdString("Basis: " + Angaben.Basis), this), 12, 62, 200, 8);
  m_bezeichnung = new QLineEdit(QString::fromStdString(Angaben.Bezeichnung), this);
  du.Platziere(m_bezeichnung, 95, 74, 140, 12);
  // The order fixes both the grid position and the index used by Koordinatenfeld. The array is
  // local, but its pointers lead into the member Angaben and stay valid after this function.
  float* ziele[9] = {&Angaben.Position[0],     &Angaben.Position[1],     &Angaben.Position[2],
                     &Angaben.Orientierung[0], &Angaben.Orientierung[1], &Angaben.Orientierung[2],
                     &Angaben.Drehpunkt[0],    &Angaben.Drehpunkt[1],    &Angaben.Drehpunkt[2]};
  for (int i = 0; i < 9; ++i) {
    auto* feld = new QLineEdit(this);
    // Three fields per row: i = 5 gives column 2 and row 1, so x = 95 + 96 = 191 and y = 92 + 18 =
    // 110, beside the orientation caption.
    du.Platziere(feld, 95 + (i % 3) * 48, 92 + (i / 3) * 18, 45, 12);
    BindeZahlenfeld(feld, ziele[i]);
    m_koordinaten[static_cast<std::size_t>(i)] = feld;
  }
  auto* bild = new QLabel(this);
  bild->setPixmap(Teilbild(0x00000, 120));
  du.Platziere(bild, 250, 18, 80, 80);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 5, 162, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 65, 162, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 340, 182);
  m_bezeichnung->setFocus();
  StartePumpe();
  return true;
}

void CKomponenteParametrierenDlg::OnOK() {
  // A field that still has the focus may not have stored its text yet. Emitting the signal runs
  // the handler from BindeZahlenfeld for all nine, so Angaben is complete before the dialog
  // closes.
  for (QLineEdit* f : m_koordinaten) emit f->editingFinished();
  Angaben.Bezeichnung = KuerzeBezeichnung(m_bezeichnung->text().toStdString());
  CDialog::OnOK();
}
