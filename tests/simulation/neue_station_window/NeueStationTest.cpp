// A station built from nothing in the running program on a real X display,
// as a trainee does it: a new project, a new station, its scene window,
// plate, belt module, light barrier, workpiece and lamp from the catalogue,
// the workpiece placed with the part bar, the receiver inverted in the
// property dialog, the wires drawn in the wiring dialog, the STL program
// typed into the editor, saved and started. The belt carries the workpiece
// into the beam, the receiver's input changes, the belt stops and the lamp
// lights; after Stop and reset the workpiece is back where it was placed,
// and the project saved, closed and opened again runs the same. With
// KORVANTA_SHOT_DIR set the pictures of the run go there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ProgrammTestSupport.h"
#include "app/FramePump.h"
#include "app/ui/AnpassenDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "app/ui/WireDlg.h"
#include "catalog/Eigenschaftsvokabular.h"
#include "catalog/ui/EigenschaftenDlg.h"
#include "catalog/ui/KoerperKatalog.h"
#include "catalog/ui/KoerperParametrierenDlg.h"
#include "catalog/ui/KoerperTreeCtrl.h"
#include "catalog/ui/KomponenteParametrierenDlg.h"
#include "model/Globals.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/QtServices.h"
#include "plclinks/ui/StationParametrierenDlg.h"
#include "project/ui/DialogOeffnenDlg.h"
#include "project/ui/NewProjectDlg.h"
#include "resources/CommandIds.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/KoerperToolBar.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Projekt = "Bandstation";

// Where the workpiece is put with the part bar: on the belt's left end.
constexpr float Teilort[3] = {-400.0f, 200.0f, 0.0f};

// The receiver is inverted: E 0.0 is 1 while the beam is broken.
const char* const Programm =
    "***** OB 1 *****\n"
    "UN E 0.0\n"
    "= A 0.0\n"
    "U E 0.0\n"
    "= A 0.1\n"
    "BE\n";

// The program's own timers, so that the soft PLC cycles while the scene runs.
class NeueStation : public AufDemoordner {
 protected:
  void SetUp() override {
    AufDemoordner::SetUp();
    vorherTimer = services::SetTimers(&timer);
    vorherDateien = services::SetFileChooser(&dateien);
    boxen.AnswerAlways(ID::No);
    if (const char* o = std::getenv("KORVANTA_SHOT_DIR")) bilder = o;
  }
  void TearDown() override {
    AufDemoordner::TearDown();
    services::SetTimers(vorherTimer);
    services::SetFileChooser(vorherDateien);
  }

  CMainFrame* Frame() { return app->MainFrame(); }
  CSimulationView* View() { return dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0)); }
  Stationsdaten& St() { return Stationstabelle[0]; }
  std::string Meldungen() const {
    std::string t;
    for (const auto& c : boxen.Calls()) t += c.text + " | ";
    return t;
  }

  // Runs a modal dialog the command opens: `bediene` works it once it shows.
  template <class D>
  void MitDialog(const std::function<void()>& befehl, const std::function<void(D&)>& bediene) {
    bool gesehen = false;
    std::function<void()> warte;
    int versuche = 0;
    warte = [&] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (d == nullptr && ++versuche < 200) {
        QTimer::singleShot(10, warte);
        return;
      }
      ASSERT_NE(d, nullptr) << typeid(D).name();
      gesehen = true;
      bediene(*d);
    };
    QTimer::singleShot(0, warte);
    befehl();
    EXPECT_TRUE(gesehen) << typeid(D).name() << " " << Meldungen();
  }
  void Befehl(int id) {
    Frame()->OnUpdateCmdUI();
    QAction* a = Frame()->Aktion(id);
    ASSERT_NE(a, nullptr) << id;
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
  }
  static void Ersetze(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Qt's key simulation knows ASCII only: the rest comes as typed text.
    for (const QChar c : text) {
      if (c.unicode() < 0x80)
        QTest::keyClicks(e, QString(c));
      else
        e->insert(QString(c));
    }
  }
  void BildVon(QWidget* w, const QString& name) {
    if (bilder.empty()) return;
    QApplication::processEvents();
    w->grab().save(QString::fromStdString(bilder + "/") + name + ".png");
  }
  void Bild(const QString& name) {
    if (bilder.empty()) return;
    QApplication::processEvents();
    Frame()->Fenster()->grab().save(QString::fromStdString(bilder + "/") + name + ".png");
  }
  void Pumpe(int mal, int warten = 10) {
    for (int i = 0; i < mal; ++i) {
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      if (CSimulationView* v = View(); v && v->Rahmen()) v->Rahmen()->OnIdleUpdateCmdUI();
      QTest::qWait(warten);
    }
  }

  int Koerper(const char* utf8) {
    const std::string name = text::Utf8ToCp1252(utf8);
    for (int i = 0; i < St().Koerperanzahl; ++i)
      if (name == St().Koerperliste[i].Name) return i;
    return -1;
  }
  float Mitte(int k, int achse) {
    const Koerperdaten& b = St().Koerperliste[k];
    return (b.Weltbox[achse] + b.Weltbox[achse + 3]) / 2.0f;
  }
  float MinAchse(int k, int achse) {
    const Koerperdaten& b = St().Koerperliste[k];
    return std::min(b.Weltbox[achse], b.Weltbox[achse + 3]);
  }
  // The pixel of a world point in the scene's GL widget.
  QPoint Bildpunkt(const D3DXVECTOR3& p) {
    CD3DrawSystem& s = View()->System();
    SzenenGlWidget* gl = View()->Zeichenflaeche();
    D3DXMATRIX v, pr, m;
    const D3DXVECTOR3 oben(0, s.KameraOben, 0);
    D3DXMatrixLookAtLH(&v, &s.Augpunkt, &s.Zielpunkt, &oben);
    D3DXMatrixPerspectiveFovLH(&pr, D3DX_PI / 4, static_cast<float>(gl->width()) / gl->height(), 1.0f, 10000.0f);
    D3DXMatrixMultiply(&m, &v, &pr);
    D3DXVECTOR4 c;
    D3DXVec3Transform(&c, &p, &m);
    return {static_cast<int>((c.x / c.w + 1.0f) * 0.5f * gl->width()),
            static_cast<int>((1.0f - c.y / c.w) * 0.5f * gl->height())};
  }
  // Sum of the channels around the lamp's dome in the scene's picture.
  int Leuchtenhelligkeit() {
    const int l = Koerper("Leuchtkörper");
    const QImage b = View()->Zeichenflaeche()->grabFramebuffer();
    const QPoint p = Bildpunkt({Mitte(l, 0), Mitte(l, 1), Mitte(l, 2)});
    const double skala = b.width() / static_cast<double>(View()->Zeichenflaeche()->width());
    long summe = 0;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QPoint q(static_cast<int>((p.x() + dx) * skala), static_cast<int>((p.y() + dy) * skala));
        if (!b.rect().contains(q)) continue;
        const QRgb c = b.pixel(q);
        summe += qRed(c) + qGreen(c) + qBlue(c);
        ++n;
      }
    return n > 0 ? static_cast<int>(summe / n) : -1;
  }

  // Double-clicks an entry of the catalogue bar's tree and works the
  // dialog it shows.
  template <class D>
  void Katalogeintrag(const char* wurzel, const char* gruppe, const char* eintrag, std::function<void(D&)> bediene) {
    QDockWidget* balken = Frame()->Katalogbalken();
    ASSERT_NE(balken, nullptr);
    balken->show();
    auto* leiste = dynamic_cast<CKoerperKatalog*>(balken->widget());
    ASSERT_NE(leiste, nullptr);
    CKoerperTreeCtrl* baum = leiste->Baum();
    ASSERT_TRUE(baum->SelektiereEintrag(wurzel, gruppe, eintrag)) << eintrag;
    QTreeWidgetItem* i = baum->currentItem();
    ASSERT_NE(i, nullptr);
    baum->scrollToItem(i);
    const QRect r = baum->visualItemRect(i);
    const int vorher = St().Koerperanzahl;
    MitDialog<D>([&] { QTest::mouseDClick(baum->viewport(), Qt::LeftButton, {}, r.center()); }, bediene);
    EXPECT_GT(St().Koerperanzahl, vorher) << eintrag << " " << Meldungen();
    Pumpe(2);
  }
  void Komponente(const char* gruppe, const char* eintrag, float x, float y, float z) {
    Katalogeintrag<CKomponenteParametrierenDlg>("Komponenten", gruppe, eintrag, [&](CKomponenteParametrierenDlg& d) {
      const float ort[3] = {x, y, z};
      for (int i = 0; i < 3; ++i) Ersetze(d.Koordinatenfeld(i), QString::number(ort[i], 'f', 2));
      BildVon(&d, QStringLiteral("komponente_%1").arg(QString::fromUtf8(eintrag).left(8)));
      d.OnOK();
    });
  }

  // The run: Start, the frame pump and the soft PLC until the lamp lights.
  struct Lauf {
    bool unterbrochen = false, bandAus = false, leuchtet = false;
    float halt = 0.0f;
    int hellAus = 0, hellAn = 0;
  };
  Lauf Laufe(const char* bildname) {
    Lauf l;
    const int teil = Koerper("Werkstück"), leuchte = Koerper("Leuchtkörper");
    EXPECT_GE(teil, 0);
    EXPECT_GE(leuchte, 0);
    if (teil < 0 || leuchte < 0) return l;
    Pumpe(3);
    l.hellAus = Leuchtenhelligkeit();
    Befehl(Cmd::StartenKnopf);
    QTest::qWait(50);
    EXPECT_NE(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0) << Meldungen();
    int bild = 0;
    for (int i = 0; i < 600 && !l.leuchtet; ++i) {
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QTest::qWait(33);  // a frame at 30 per second; the soft PLC's 100 ms cycle runs on its timer meanwhile
      l.unterbrochen = l.unterbrochen || (St().BildDE[0] & 1) != 0;
      l.leuchtet = St().Koerperliste[leuchte].Leuchtet != 0 && (St().BildDA[0] & 2) != 0;
      if (!bilder.empty() && i % 8 == 0)
        View()->Zeichenflaeche()->grabFramebuffer().save(QString::fromStdString(bilder + "/") + bildname +
                                                         QStringLiteral("_%1.png").arg(bild++, 2, 10, QChar('0')));
    }
    // A few cycles more: the belt has stopped and the lamp stays lit.
    for (int i = 0; i < 30; ++i) {
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QTest::qWait(10);
    }
    l.bandAus = (St().BildDA[0] & 1) == 0;
    l.halt = MinAchse(teil, 0);
    Pumpe(2);
    l.hellAn = Leuchtenhelligkeit();
    if (!bilder.empty())
      View()->Zeichenflaeche()->grabFramebuffer().save(QString::fromStdString(bilder + "/") + bildname +
                                                       QStringLiteral("_ende.png"));
    Bild(QString::fromLatin1(bildname) + QStringLiteral("_fenster"));
    Befehl(Cmd::AnhaltenKnopf);
    QTest::qWait(50);
    return l;
  }
  void PruefeLauf(const Lauf& l) {
    EXPECT_TRUE(l.unterbrochen) << "the receiver's input never changed";
    EXPECT_TRUE(l.leuchtet) << "the lamp never lit";
    EXPECT_TRUE(l.bandAus) << "the belt kept running";
    // Stopped in the beam: the barrier stands at x = 200, the part is 80 wide.
    EXPECT_GT(l.halt, 200.0f - 80.0f - 20.0f);
    EXPECT_LT(l.halt, 200.0f);
    EXPECT_GT(l.hellAn, l.hellAus + 60) << "unlit " << l.hellAus << ", lit " << l.hellAn;
  }

  QtTimers timer;
  ITimerService* vorherTimer = nullptr;
  QtFileChooser dateien;
  IFileChooser* vorherDateien = nullptr;
  std::string bilder;
};

TEST_F(NeueStation, WirdImProgrammGebautGespeichertGestartetUndWiederGeoeffnet) {
  // A clean program folder: the trainee's project takes the shipped example's name.
  for (const auto& e : fs::directory_iterator(Ordner() / "Projects"))
    if (e.path().filename().string().rfind(Projekt, 0) == 0) fs::remove_all(e.path());
  ASSERT_TRUE(Starte());
  Frame()->Fenster()->showNormal();
  Frame()->Fenster()->resize(1280, 1000);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()->Fenster()));

  // "Neues Projekt ..." with its name.
  MitDialog<CNewProjectDlg>([&] { Befehl(Cmd::NeuesProjekt); },
                            [&](CNewProjectDlg& d) {
                              Ersetze(d.Namensfeld(), QString::fromLatin1(Projekt));
                              BildVon(&d, QStringLiteral("01_neues_projekt"));
                              d.OkKnopf()->click();
                            });
  ASSERT_EQ(Anwendungsdaten.Projektname, Projekt) << Meldungen();
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);

  // "Station einfügen ...": a soft PLC with its simulation.
  MitDialog<CStationParametrierenDlg>([&] { Befehl(Cmd::StationEinfuegen); },
                                      [&](CStationParametrierenDlg& d) {
                                        Ersetze(d.Name(), QString::fromUtf8("Förderstrecke"));
                                        auto waehle = [](QComboBox* box, const char* text) {
                                          const int i = box->findText(QString::fromUtf8(text));
                                          ASSERT_GE(i, 0) << text;
                                          box->setCurrentIndex(i);
                                          emit box->activated(i);
                                          QApplication::processEvents();
                                        };
                                        waehle(d.Interfacetyp(), "Tirrabel V2.0");
                                        waehle(d.Simulation(), "SoftSPS");
                                        ASSERT_TRUE(d.Modus(3)->isEnabled());
                                        d.Modus(3)->click();
                                        BildVon(&d, QStringLiteral("02_station"));
                                        d.OK()->click();
                                      });
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 1) << Meldungen();

  // Its scene window through "Öffne Dialog ...".
  if (View() == nullptr) {
    MitDialog<CDialogOeffnenDlg>([&] { Befehl(Cmd::DialogeWaehlen); },
                                 [&](CDialogOeffnenDlg& d) {
                                   QCheckBox* k = d.Kasten(projekt::Stationsfensterwahl::Simulation);
                                   if (!k->isChecked()) k->click();
                                   BildVon(&d, QStringLiteral("02b_fenster"));
                                   d.OkKnopf()->click();
                                 });
  }
  ASSERT_NE(View(), nullptr) << Meldungen();
  SzenenGlWidget* gl = View()->Zeichenflaeche();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
  Pumpe(4);
  ASSERT_TRUE(gl->Bereit());

  // The plate, then the components.
  Katalogeintrag<CKoerperParametrierenDlg>("Teile", "Grundkörper", "Quader", [&](CKoerperParametrierenDlg& d) {
    Ersetze(d.Bezeichnungsfeld(), QStringLiteral("Grundplatte"));
    const std::vector<QLineEdit*>& f = d.Geometriefelder();
    ASSERT_GE(f.size(), 3u);
    Ersetze(f[0], QStringLiteral("1400"));
    Ersetze(f[1], QStringLiteral("900"));
    Ersetze(f[2], QStringLiteral("20"));
    const float ort[3] = {0, -10, 100};
    for (int i = 0; i < 3; ++i) Ersetze(d.Koordinatenfeld(i), QString::number(ort[i], 'f', 2));
    d.OkKnopf()->click();
  });
  Komponente("Transportieren", "Förderbandmodul", -500, 0, 0);
  Komponente("Sensoren", "Lichtschranke", 200, 215, 0);
  Komponente("Werkstücke", "Werkstück rot", 0, 0, -300);
  Komponente("Anzeigen", "Meldeleuchte", 300, 0, 330);
  // The whole station in view: "Ansicht von vorne".
  ASSERT_NE(View()->Rahmen()->Knopf(32805), nullptr);
  View()->Rahmen()->Knopf(32805)->trigger();
  Pumpe(3);
  Bild(QStringLiteral("03_eingefuegt"));
  const int teil = Koerper("Werkstück"), empfaenger = Koerper("Empfänger"), band = Koerper("Band"),
            leuchte = Koerper("Leuchtkörper");
  ASSERT_GE(teil, 0);
  ASSERT_GE(empfaenger, 0);
  ASSERT_GE(band, 0);
  ASSERT_GE(leuchte, 0);

  // The workpiece picked in the view and placed by the part bar, with
  // "Simulation editieren" on.
  if (Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] == 0) Befehl(Cmd::SimulationEditieren);
  ASSERT_NE(Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren], 0);
  CSimulationFrm* rahmen = View()->Rahmen();
  ASSERT_NE(rahmen, nullptr);
  const QPoint wo = Bildpunkt({Mitte(teil, 0), Mitte(teil, 1), Mitte(teil, 2)});
  QTest::mouseDClick(gl, Qt::LeftButton, {}, wo);
  Pumpe(3);
  ASSERT_EQ(View()->Auswahl.GewaehlterKoerper, teil) << "picked at " << wo.x() << ", " << wo.y();
  CKoerperToolBar* leiste = rahmen->Teileleistenobjekt();
  ASSERT_NE(leiste, nullptr);
  const int felder[3] = {32815, 32817, 32818};
  for (int i = 0; i < 3; ++i) {
    CEdit* e = leiste->FeldMitKennung(felder[i]);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isEnabled());
    Ersetze(e, QString::number(Teilort[i], 'f', 0));
    Pumpe(1);
  }
  leiste->FeldMitKennung(felder[0])->setFocus();
  Pumpe(3);
  Bild(QStringLiteral("04_teileleiste"));
  EXPECT_NEAR(MinAchse(teil, 0), Teilort[0] - 40.0f, 0.5f);
  // The scene runs on while the part is placed: a free part may settle onto the belt below it.
  EXPECT_LE(MinAchse(teil, 1), Teilort[1] + 0.5f);
  EXPECT_GE(MinAchse(teil, 1), Teilort[1] - 10.5f);

  // The receiver inverted in the property dialog of its context menu.
  // From the front the sender hides the receiver: the barrier is picked by
  // its sender and the receiver chosen in the dialog's tree.
  const int sender = Koerper("Sender");
  ASSERT_GE(sender, 0);
  const QPoint schranke = Bildpunkt({Mitte(sender, 0), Mitte(sender, 1), Mitte(sender, 2)});
  QTest::mouseDClick(gl, Qt::LeftButton, {}, schranke);
  Pumpe(2);
  ASSERT_EQ(View()->Auswahl.GewaehlterKoerper, sender) << "picked at " << schranke.x() << ", " << schranke.y();
  View()->ExecuteCommand(SzenenCmd::Eigenschaften);
  CEigenschaftenDlg* eig = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* d = dynamic_cast<CEigenschaftenDlg*>(w); d != nullptr && d->isVisible()) eig = d;
  ASSERT_NE(eig, nullptr);
  for (QTreeWidgetItemIterator it(eig->Baum()); *it != nullptr; ++it)
    if (eig->Modell().Baum[(*it)->data(0, Qt::UserRole).toInt()].Element == empfaenger) {
      QTest::mouseClick(eig->Baum()->viewport(), Qt::LeftButton, {}, eig->Baum()->visualItemRect(*it).center());
      QApplication::processEvents();
    }
  ASSERT_EQ(eig->Modell().z.Element, empfaenger);
  QComboBox* kategorie = eig->Kombination(CEigenschaftenDlg::IdKategorie);
  kategorie->setCurrentIndex(kategorie->findText(QString::fromStdString(Kategorietext(KategorieSensor))));
  emit kategorie->activated(kategorie->currentIndex());
  QApplication::processEvents();
  QTreeWidget* liste = eig->Liste();
  ASSERT_GE(liste->topLevelItemCount(), 1);
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->topLevelItem(0)).center());
  QApplication::processEvents();
  QComboBox* ausgabe = eig->Kombination(CEigenschaftenDlg::IdListe123);
  ASSERT_NE(ausgabe, nullptr);
  const int inv = ausgabe->findText(QString::fromUtf8("Invertierter Eingang SPS"));
  ASSERT_GE(inv, 0);
  ausgabe->setCurrentIndex(inv);
  emit ausgabe->activated(inv);
  QApplication::processEvents();
  BildVon(eig, QStringLiteral("05_eigenschaften"));
  QTest::mouseClick(eig->Element(CEigenschaftenDlg::IdUebernehmen), Qt::LeftButton);
  QApplication::processEvents();
  qobject_cast<QPushButton*>(eig->Element(IDCANCEL))->click();
  QApplication::processEvents();
  EXPECT_EQ(St().Koerperliste[empfaenger].Eigenschaften[0].Signalausgabe, SignalausgabeInvertierterEingangSPS);

  // The wires: B1 to E 0.0, M1 to A 0.0, H1 to A 0.1.
  MitDialog<CWireDlg>([&] { Befehl(Cmd::Verdrahtung); },
                      [&](CWireDlg& d) {
                        // The row of a symbol, the column scrolled down by its arrows until it shows.
                        auto zeile = [&](int spalte, const std::string& symbol) {
                          QSpinBox* pfeile = spalte == 0 ? d.scroll1 : d.scroll2;
                          std::string alle;
                          for (int runde = 0; runde < 64; ++runde) {
                            const auto& z = d.Modell().Zeilen(spalte);
                            for (std::size_t i = 0; i < z.size(); ++i)
                              if (z[i].symbol == symbol) return static_cast<int>(i);
                            if (runde == 0)
                              for (const auto& r : z) alle += "'" + r.symbol + "' ";
                            pfeile->stepUp();
                            QApplication::processEvents();
                          }
                          ADD_FAILURE() << "no row " << symbol << " in column " << spalte << ": " << alle;
                          return -1;
                        };
                        auto ziehe = [&](const std::string& von, const std::string& nach) {
                          const int b = zeile(1, nach), a = zeile(0, von);
                          if (a < 0 || b < 0) return;
                          const QPoint quelle = d.Markermitte(0, a), ziel = d.Markermitte(1, b);
                          QTest::mousePress(&d, Qt::LeftButton, {}, quelle);
                          QMouseEvent ueber(QEvent::MouseMove, QPointF(ziel), QPointF(d.mapToGlobal(ziel)),
                                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                          QApplication::sendEvent(&d, &ueber);
                          QTest::mouseRelease(&d, Qt::LeftButton, {}, ziel);
                        };
                        ziehe("B1", "DE0.0");
                        ziehe("M1", "DA0.0");
                        ziehe("H1", "DA0.1");
                        BildVon(&d, QStringLiteral("06_verdrahtung"));
                        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
                      });
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3) << Meldungen();
  // The dialog's reset leaves the workpiece where it was placed.
  Pumpe(2);
  EXPECT_NEAR(MinAchse(teil, 0), Teilort[0] - 40.0f, 0.5f);

  // The STL program typed into the station's editor.
  MitDialog<CDialogOeffnenDlg>([&] { Befehl(Cmd::DialogeWaehlen); },
                               [&](CDialogOeffnenDlg& d) {
                                 QCheckBox* k = d.Kasten(projekt::Stationsfensterwahl::Editor);
                                 if (!k->isChecked()) k->click();
                                 d.OkKnopf()->click();
                               });
  auto* doc = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
  ASSERT_NE(doc, nullptr);
  auto* editor = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->Feld(), nullptr);
  editor->Feld()->setFocus();
  QTest::keyClick(editor->Feld(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor->Feld(), Qt::Key_Delete);
  for (const char* z = Programm; *z; ++z) {
    if (*z == '\n')
      QTest::keyClick(editor->Feld(), Qt::Key_Return);
    else
      QTest::keyClicks(editor->Feld(), QString(QChar(*z)));
  }
  QApplication::processEvents();
  EXPECT_TRUE(editor->Feld()->toPlainText().contains(QStringLiteral("= A 0.1").replace(' ', '\t')))
      << editor->Feld()->toPlainText().toStdString();
  BildVon(editor->Feld()->window(), QStringLiteral("07_programm"));

  // At 100 % a belt carries 100 mm a frame, past a beam between two PLC
  // cycles: "Anpassen ..." slows the simulation to 10 %.
  MitDialog<CAnpassenDlg>([&] { Befehl(Cmd::Anpassen); },
                          [&](CAnpassenDlg& d) {
                            d.simulation->setValue(1);
                            BildVon(&d, QStringLiteral("07b_anpassen"));
                            d.findChild<QPushButton*>(QStringLiteral("1"))->click();
                          });
  EXPECT_EQ(Anwendungsdaten.ExecVelocity, 10.0f);

  Befehl(Cmd::ProjektSpeichern);
  EXPECT_TRUE(fs::exists(Ordner() / "Projects" / (std::string(Projekt) + ".prj")));

  // Start: the belt carries the part into the beam, the belt stops, the lamp lights.
  const Lauf erster = Laufe("08_lauf");
  PruefeLauf(erster);

  // Reset: the workpiece is back where it was placed.
  Befehl(Cmd::Zuruecksetzen);
  Pumpe(3);
  EXPECT_NEAR(MinAchse(teil, 0), Teilort[0] - 40.0f, 0.5f);
  EXPECT_NEAR(MinAchse(teil, 1), Teilort[1], 0.5f);
  EXPECT_EQ(St().Koerperliste[leuchte].Leuchtet, 0);
  Bild(QStringLiteral("09_zurueckgesetzt"));

  // Save, close, open again with "Projekt öffnen ...", and run once more.
  Befehl(Cmd::ProjektSpeichern);
  Befehl(Cmd::ProjektSchliessen);
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  MitDialog<QFileDialog>([&] { Befehl(Cmd::ProjektOeffnen); },
                         [&](QFileDialog& d) {
                           auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                           ASSERT_NE(name, nullptr);
                           Ersetze(name, QString::fromLatin1(Projekt) + QStringLiteral(".prj"));
                           BildVon(&d, QStringLiteral("09b_oeffnen"));
                           QTest::keyClick(name, Qt::Key_Return);
                         });
  ASSERT_EQ(Anwendungsdaten.Projektname, Projekt) << Meldungen();
  if (View() == nullptr) {
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  }
  ASSERT_NE(View(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(View()->Zeichenflaeche()->window()));
  Pumpe(4);
  const int wieder = Koerper("Werkstück");
  ASSERT_GE(wieder, 0);
  EXPECT_NEAR(MinAchse(wieder, 0), Teilort[0] - 40.0f, 0.5f);
  EXPECT_EQ(St().Koerperliste[Koerper("Empfänger")].Eigenschaften[0].Signalausgabe,
            SignalausgabeInvertierterEingangSPS);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
  Bild(QStringLiteral("10_wieder_geoeffnet"));
  const Lauf zweiter = Laufe("11_lauf");
  PruefeLauf(zweiter);

  // With KORVANTA_WRITE_EXAMPLE set, the saved project becomes the shipped example.
  if (std::getenv("KORVANTA_WRITE_EXAMPLE") != nullptr) {
    Befehl(Cmd::Zuruecksetzen);
    Pumpe(2);
    Befehl(Cmd::ProjektSpeichern);
    const fs::path von = Ordner() / "Projects", nach = fs::path(KORVANTA_DATA) / "Projects";
    for (const auto& e : fs::directory_iterator(von)) {
      const std::string n = e.path().filename().string();
      // The layout of the bars stays the program's default, as with the demo.
      if (n.rfind(Projekt, 0) != 0 || e.path().extension() == ".lock" || n.find("Bak") != std::string::npos ||
          n.find("BarState") != std::string::npos)
        continue;
      fs::remove_all(nach / n);
      fs::copy(e.path(), nach / n, fs::copy_options::recursive);
    }
    // git keeps no empty folder: the project's texture folder holds a mark.
    std::ofstream(nach / Projekt / "Texture" / ".keep");
  }
}

// The shipped example project, opened at start as scripts/run opens it
// when asked for it by name, runs as the station built above.
TEST_F(NeueStation, MitgeliefertesBeispielLaeuftNachDemStart) {
  {
    std::ofstream f(Ordner() / "Surface.dat", std::ios::binary | std::ios::trunc);
    f << "[START]\r\nLastProject=" << Projekt << "\r\nLastProjectPath=" << (Ordner() / "Projects").string()
      << "/\r\n[SCREEN]\r\nLogPixelX=96.00\r\n";
  }
  ASSERT_TRUE(Starte());
  ASSERT_EQ(Anwendungsdaten.Projektname, Projekt) << Meldungen();
  EXPECT_TRUE(boxen.Calls().empty()) << Meldungen();
  Frame()->Fenster()->showNormal();
  Frame()->Fenster()->resize(1280, 1000);
  ASSERT_NE(View(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(View()->Zeichenflaeche()->window()));
  Pumpe(4);
  View()->Rahmen()->Knopf(32805)->trigger();
  Pumpe(3);
  const int teil = Koerper("Werkstück");
  ASSERT_GE(teil, 0);
  EXPECT_NEAR(MinAchse(teil, 0), Teilort[0] - 40.0f, 0.5f);
  EXPECT_EQ(Anwendungsdaten.ExecVelocity, 10.0f);
  PruefeLauf(Laufe("12_beispiel"));
  Befehl(Cmd::Zuruecksetzen);
  Pumpe(2);
  EXPECT_NEAR(MinAchse(teil, 0), Teilort[0] - 40.0f, 0.5f);
}

}  // namespace
