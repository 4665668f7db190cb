// The property dialog of a real scene window of the running program: the
// view's command opens it on the picked structure, "Beenden" reaches the
// view as its message, and the view then destroys the window.
#include <gtest/gtest.h>

#include <QTest>

#include "../../../simwindow/ui/SzenenfensterSupport.h"
#include "catalog/ui/EigenschaftenDlg.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbefehle.h"

namespace {

std::vector<CEigenschaftenDlg*> OffeneDialoge() {
  std::vector<CEigenschaftenDlg*> r;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* d = dynamic_cast<CEigenschaftenDlg*>(w); d != nullptr && d->isVisible()) r.push_back(d);
  return r;
}

struct EigenschaftenImSzenenfenster : Szenenfenster {};

struct ZaehlendeStruktur final : Strukturanzeige {
  int Neuaufbauten = 0;
  void ErzeugeEintraege() override { ++Neuaufbauten; }
  void AktualisiereStationen() override {}
  void SelektiereAktuellesElement() override {}
  void WaehleElement(Elementverweis) override {}
};

// Freeing an element in the dialog changes the tree: the dialog's rebuild reaches the structure bar.
TEST_F(EigenschaftenImSzenenfenster, NeuaufbauDesDialogsErreichtDenStrukturbaum) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  ASSERT_NE(v, nullptr);
  v->ExecuteCommand(SzenenCmd::Eigenschaften);
  auto* besitzer = dynamic_cast<Eigenschaftsbesitzer*>(v->Eigenschaftsdialog());
  ASSERT_NE(besitzer, nullptr);
  ZaehlendeStruktur baum;
  Struktur::Melde(&baum);
  besitzer->CreateItems();
  Struktur::Abmelde(&baum);
  EXPECT_EQ(baum.Neuaufbauten, 1);
}

// An insertion from the catalogue rebuilds the structure bar's tree too.
TEST_F(EigenschaftenImSzenenfenster, EinfuegenAusDemKatalogBautDenStrukturbaumNeu) {
  ZaehlendeStruktur baum;
  Struktur::Melde(&baum);
  ProgrammKatalog().AktualisiereStrukturbaum();
  Struktur::Abmelde(&baum);
  EXPECT_EQ(baum.Neuaufbauten, 1);
}

TEST_F(EigenschaftenImSzenenfenster, BefehlOeffnetUndNachricht1030Zerstoert) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  ASSERT_NE(v, nullptr);
  v->Auswahl.GewaehlterKoerper = 2;  // a body of the component
  v->ExecuteCommand(SzenenCmd::Eigenschaften);
  ASSERT_EQ(OffeneDialoge().size(), 1u);
  CEigenschaftenDlg* dlg = OffeneDialoge()[0];
  EXPECT_EQ(EigenschaftsdialogOffen, 1);
  EXPECT_EQ(v->System().Fallsperre, 1);
  EXPECT_EQ(dlg->Modell().z.Station, 0);
  ASSERT_EQ(dlg->Baum()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg->Baum()->topLevelItem(0)->text(0).toStdString(), "Greifer");
  EXPECT_EQ(dlg->Baum()->topLevelItem(0)->childCount(), 2);
  SpeichereSzenenbild(dlg, "eigenschaften-im-szenenfenster.png");
  // Choosing a member in the tree marks it in the view's scene.
  dlg->Baum()->setCurrentItem(dlg->Baum()->topLevelItem(0)->child(1));
  EXPECT_EQ(dlg->Modell().z.Element, 2);
  EXPECT_EQ(v->System().Zweitauswahl, 2);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[2].Nebenmarkiert, 1);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[1].Nebenmarkiert, 0);
  // A second command leaves the open dialog as it is.
  v->ExecuteCommand(SzenenCmd::Eigenschaften);
  EXPECT_EQ(OffeneDialoge().size(), 1u);

  QPointer<CEigenschaftenDlg> offen(dlg);
  QWidget* beenden = dlg->Element(IDCANCEL);
  ASSERT_NE(beenden, nullptr);
  EXPECT_TRUE(beenden->isEnabled());
  qobject_cast<QPushButton*>(beenden)->click();
  EXPECT_EQ(EigenschaftsdialogOffen, 0);
  EXPECT_EQ(v->System().Fallsperre, 0);
  EXPECT_EQ(v->System().Zweitauswahl, KeinVerweis);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[2].Nebenmarkiert, 0);
  ASSERT_TRUE(v->Eigenschaftsdialog() != nullptr);
  EXPECT_TRUE(v->Eigenschaftsdialog()->HatFenster());  // the message is served later
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(v->Eigenschaftsdialog()->HatFenster());
  EXPECT_TRUE(offen.isNull());
  // And it opens again.
  v->ExecuteCommand(SzenenCmd::Eigenschaften);
  EXPECT_EQ(OffeneDialoge().size(), 1u);
}

TEST_F(EigenschaftenImSzenenfenster, FensterSchliesstMitOffenemDialog) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  ASSERT_NE(v, nullptr);
  v->Auswahl.GewaehlterKoerper = 0;
  v->ExecuteCommand(SzenenCmd::Eigenschaften);
  ASSERT_EQ(OffeneDialoge().size(), 1u);
  StationWindows::SchliesseSimulation(0);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(OffeneDialoge().empty());
  EXPECT_EQ(EigenschaftsdialogOffen, 0);
}

}  // namespace
