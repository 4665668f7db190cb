/*
 * Answers the insertion's requests by running the real parameter dialogs: each one receives the
 * caller's data, is shown, gets ort typed into X and Z, is confirmed, and hands its data back. The
 * other queries pass straight on to ProgrammKatalog(). Set ort before the first insertion,
 * otherwise elements land at 0, 0; the counters tell a test how many dialogs of each kind ran.
 */
#pragma once
// The insertion's dialogs as the program shows them, each confirmed with
// what it shows (the coordinates X and Z typed in first).
#include <QApplication>
#include <QLineEdit>

#include "Programmaufbau.h"
#include "catalog/ui/KoerperParametrierenDlg.h"
#include "catalog/ui/KomponenteParametrierenDlg.h"

class BestaetigteDialoge final : public Katalogdialoge {
 public:
  bool TeilParametrieren(TeilParametrierenAngaben& a) override {
    CKoerperParametrierenDlg dlg;
    dlg.Angaben = a;
    if (!dlg.OnInitDialog()) return false;
    dlg.show();
    QApplication::processEvents();
    Tippe(dlg.Koordinatenfeld(0), dlg.Koordinatenfeld(2));
    dlg.OnOK();
    if (dlg.result() != IDOK) return false;
    a = dlg.Angaben;
    ++teile;
    return true;
  }
  bool KomponenteParametrieren(KomponenteParametrierenAngaben& a) override {
    CKomponenteParametrierenDlg dlg;
    dlg.Angaben = a;
    if (!dlg.OnInitDialog()) return false;
    dlg.show();
    QApplication::processEvents();
    Tippe(dlg.Koordinatenfeld(0), dlg.Koordinatenfeld(2));
    dlg.OnOK();
    a = dlg.Angaben;
    ++komponenten;
    return dlg.result() == IDOK;
  }
  bool EigenschaftsdialogOffen(int station) override { return ProgrammKatalog().EigenschaftsdialogOffen(station); }
  bool AktiveBasis(int station, EinfuegebasisSatz& b) override { return ProgrammKatalog().AktiveBasis(station, b); }
  void AktualisiereStrukturbaum() override { ProgrammKatalog().AktualisiereStrukturbaum(); }
  int teile = 0, komponenten = 0;
  float ort[2] = {0.0f, 0.0f};

 private:
  void Tippe(QLineEdit* x, QLineEdit* z) const {
    // The fields take a decimal comma, so 12.5 is typed as "12,50". setText doesn't emit
    // editingFinished, so it is emitted by hand.
    x->setText(QString::number(ort[0], 'f', 2).replace('.', ','));
    emit x->editingFinished();
    z->setText(QString::number(ort[1], 'f', 2).replace('.', ','));
    emit z->editingFinished();
  }
};
