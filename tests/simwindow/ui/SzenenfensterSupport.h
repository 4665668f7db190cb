/*
 * Replaces the process-wide state (globals, profile folder, working folder, message box service),
 * starts the application on top of it and fills station 0 with known geometry, so that a derived
 * test begins with a live main frame. The order in SetUp matters: the replacements stand before
 * InitInstance runs, and the scene fields exist before BaueStation writes into them. TearDown ends
 * the application first and then puts the earlier service and folder back. No scene window is open
 * after SetUp; a test opens one through StationWindows and then reaches it with View and Rahmen.
 */
#pragma once
// A running program with a two-station project in a folder of its own, and
// a station of a few bodies and a component for the scene windows.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Programmaufbau.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "simwindow/ui/SimulationDoc.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"

// Screenshots only when KORVANTA_SHOT_DIR names a folder.
inline void SpeichereSzenenbild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  if (ordner == nullptr || w == nullptr) return;
  // Pending layout and paint events run first, so that the grab shows the current state of the
  // widget.
  QApplication::processEvents();
  w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

struct Szenenfenster : testing::Test {
  void SetUp() override {
    ResetGlobals();
    RegistriereFenster();
    ASSERT_TRUE(profil.isValid());
    ASSERT_TRUE(programm.isValid());
    ASSERT_TRUE(projekt.isValid());
    UserProfile::SetFolderOverride(profil.path().toStdString());
    vorherOrdner = std::filesystem::current_path();
    std::filesystem::current_path(programm.path().toStdString());
    vorher = services::SetMessageBoxes(&boxen);
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    // Starting up may already have reported something; tests count the boxes from here on.
    boxen.ForgetCalls();
    // The slash belongs to the value, because the project name is appended to it directly below.
    Anwendungsdaten.Projektordner = projekt.path().toStdString() + "/";
    Anwendungsdaten.Projektname = "Demo";
    std::filesystem::create_directories(Anwendungsdaten.Projektordner + "Demo");
    Anwendungsdaten.Stationsanzahl = 2;
    Stationstabelle[0].Stationname = "S1: Presse";
    Stationstabelle[1].Stationname = "S2: Band";
    for (int s = 0; s < 2; ++s) ASSERT_EQ(LegeSzenenfelderAn(s), 0);
    Anwendungsdaten.BackgroundColorR = 175;
    Anwendungsdaten.BackgroundColorG = 181;
    Anwendungsdaten.BackgroundColorB = 207;
    BaueStation();
  }
  void TearDown() override {
    // The application goes while the recorder and the temporary folders are still in place, as its
    // shutdown may still use them.
    app.reset();
    services::SetMessageBoxes(vorher);
    std::filesystem::current_path(vorherOrdner);
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
  }

  // Station 0: a free box at (300, 0, 0), a component of two boxes at
  // (-400, 0, 200), camera from (0, 500, -2000) at the origin.
  void BaueStation() {
    Stationsdaten& st = Stationstabelle[0];
    st.Koerperanzahl = 3;
    for (int k = 0; k < 3; ++k) {
      Koerperdaten& b = st.Koerperliste[k];
      b.Index = k;
      b.Form = 0x00000000;
      b.Parameteranzahl = 3;
      b.Parameter[0] = b.Parameter[1] = b.Parameter[2] = 100;
      b.Farbe = static_cast<std::int32_t>(0xFF4060A0u);
    }
    st.Koerperliste[0].Position[0] = 300;
    // Membership is stored on both sides: the bodies name component 0 as their parent, and its
    // member list below names bodies 1 and 2. Both must agree.
    st.Koerperliste[1].Mutter = st.Koerperliste[2].Mutter = KomponentenBit | 0;
    st.Koerperliste[2].Position[1] = 100;
    st.Komponentenanzahl = 1;
    Komponentendaten& c = st.Komponentenliste[0];
    ASSERT_TRUE(c.Mitglieder.Anlegen(2));
    c.Mitgliederanzahl = 2;
    c.Mitglieder[0] = 1;
    c.Mitglieder[1] = 2;
    c.Position[0] = -400;
    c.Position[2] = 200;
    std::snprintf(c.Texte[2], sizeof c.Texte[2], "%s", "Greifer");
    st.ViewportX = 0;
    st.ViewportY = 500;
    st.ViewportZ = -2000;
    st.Sign = 1;
  }

  CSimulationView* View(int station = 0) {
    return dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(station));
  }
  CSimulationFrm* Rahmen(int station = 0) {
    CSimulationView* v = View(station);
    return v != nullptr ? v->Rahmen() : nullptr;
  }

  // Qt deletes these folders with the fixture, which is after TearDown has left them as the
  // working folder.
  QTemporaryDir profil, programm, projekt;
  std::filesystem::path vorherOrdner;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  std::unique_ptr<CTessarundApp> app;
  // Belongs to the application and must not be used once app is reset.
  CMainFrame* frame = nullptr;
};
