// Record texts are Windows-1252 bytes; the panes, captions and tree items
// that show them must show the letters, not replacement characters.
#include <QDockWidget>
#include <QStatusBar>

#include "SzenenfensterSupport.h"
#include "model/Utilities.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/View.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/ui/SimulationStructure.h"
#include "simwindow/ui/StructureTreeCtrl.h"

namespace {

// "Förderband", "Drehteller Süß" and "Schweißer" as the files hold them.
constexpr const char* Koerpername = "F\xF6rderband";
constexpr const char* Komponentenname = "Drehteller S\xFC\xDF";
// The split ends the escape before "e", which is a hexadecimal digit and would otherwise be read
// into it. The two names above need none.
constexpr const char* Robotername =
    "Schwei\xDF"
    "er";

// Mixes two encodings on purpose: the station name is given as UTF-8, while the body, component
// and robot names are Windows-1252 bytes. Both kinds must come out as the same readable letters.
TEST_F(Szenenfenster, UmlautsOfTheRecordsReachPaneCaptionsAndTreeAsLetters) {
  Stationstabelle[0].Stationname = "S1: Prüfstraße";
  std::snprintf(Koerper(0, 0)->Name, ElementnameLaenge, "%s", Koerpername);
  std::snprintf(Komponente(0, 0)->Texte[2], KomponententextLaenge, "%s", Komponentenname);
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetWindowText(), "Demo - Simulation von S1: Prüfstraße");

  CSimulationView* v = View();
  v->AktiveBasis = 0;
  // The panes are written by the idle update, so it has to run after each change of the active
  // base.
  frame->OnUpdateCmdUI();
  EXPECT_EQ(f->Statusleiste().GetPaneText(3), "Aktiv: Förderband");
  // With KomponentenBit set, the number 0 refers to the first component instead of the first body.
  v->AktiveBasis = KomponentenBit | 0;
  frame->OnUpdateCmdUI();
  EXPECT_EQ(f->Statusleiste().GetPaneText(3), "Aktiv: Drehteller Süß");

  auto* struktur = dynamic_cast<CSimulationStructure*>(frame->Strukturbalken()->widget());
  ASSERT_NE(struktur, nullptr);
  // The station list is refreshed before an index is chosen, and the tree is rebuilt last, when
  // the station is settled.
  Struktur::AktualisiereStationen();
  struktur->Auswahl()->setCurrentIndex(0);
  Struktur::ErzeugeEintraege();
  std::vector<std::string> texte;
  for (int i = 0; i < struktur->Baum()->Inhalt().Anzahl; ++i)
    texte.push_back(struktur->Baum()->ItemVon(i)->text(0).toStdString());
  // Only these two names matter; the station may hold more elements, and their order is not
  // checked here.
  EXPECT_THAT(texte, testing::IsSupersetOf({"Förderband", "Drehteller Süß"}));
  EXPECT_EQ(struktur->Auswahl()->itemText(0).toStdString(), "S1: Prüfstraße");

  KopiereText(Robotertabelle[0].Roboter[0].Name, Robotername);
  ASSERT_TRUE(StationWindows::OeffneRoboterEditor(0, 0));
  StationDoc* doc = StationWindows::FindeRoboterDokument(0, 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Roboter-Editor von Schweißer");
  SpeichereSzenenbild(f->Fenster(), "umlaute_szene.png");
}

}  // namespace
