#pragma once
// The whole program started on a copy of the shipped program folder (the
// current directory at start), with recorded message boxes.
#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "Programmaufbau.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/ui/QtServices.h"

struct AufDemoordner : testing::Test {
  void SetUp() override {
    ResetGlobals();
    RegistriereFenster();
    ASSERT_TRUE(profil.isValid());
    ASSERT_TRUE(programm.isValid());
    UserProfile::SetFolderOverride(profil.path().toStdString());
    std::filesystem::copy(KORVANTA_DATA, programm.path().toStdString(), std::filesystem::copy_options::recursive);
    vorherOrdner = std::filesystem::current_path();
    std::filesystem::current_path(programm.path().toStdString());
    vorher = services::SetMessageBoxes(&boxen);
  }
  void TearDown() override {
    app.reset();
    services::SetMessageBoxes(vorher);
    std::filesystem::current_path(vorherOrdner);
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
    ResetGlobals();
    RegistriereFenster();
  }
  // Starts the program as main() does, without the info box.
  bool Starte() {
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    return app->InitInstance();
  }
  std::filesystem::path Ordner() const { return programm.path().toStdString(); }

  QTemporaryDir profil, programm;
  std::filesystem::path vorherOrdner;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  std::unique_ptr<CTessarundApp> app;
};

// The same with the program's own timers, so that the soft PLC cycles every
// 100 ms while a test pumps the scene.
struct AufDemoordnerMitTimern : AufDemoordner {
  void SetUp() override {
    AufDemoordner::SetUp();
    vorherTimer = services::SetTimers(&timer);
  }
  void TearDown() override {
    AufDemoordner::TearDown();
    services::SetTimers(vorherTimer);
  }
  QtTimers timer;
  ITimerService* vorherTimer = nullptr;
};
