#pragma once
// The fixture stations of the editing tests, built in code. Station 0:
//   0 Tisch (free-standing)   1 Oben (on Tisch)   2 Dritter (on Oben, a wired sensor)
//   3 Armteil, 4 Handteil in Roboterarm { Armteil, Hand { Handteil } }, a robot on Roboterarm
//   5 Werkstueck (free, in the pile on 6 AUFLAGE)   6 AUFLAGE
//   7 Vorlage (hidden producer template)   8 its clone
//   9, 10 two bodies of the mesh file "Motor"   11 a body with a face texture
//   12 Senkenteil in Senke { Senkenteil }: a sink whose partner is station 1's source
// Station 1: 0 Quellenteil in Quelle { Quellenteil }, the partner source.
// Each station has a scene window (a registered view with its editing).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/Szenenbearbeitung.h"

namespace bearbeitungstest {

constexpr int kTisch = 0, kOben = 1, kDritter = 2, kArmteil = 3, kHandteil = 4, kWerkstueck = 5, kAuflage = 6,
              kVorlage = 7, kKlon = 8, kMotor1 = 9, kMotor2 = 10, kTextur = 11, kSenkenteil = 12, kKoerper = 13;
inline const Elementverweis kArm = KomponentenVerweis(0);
inline const Elementverweis kHand = KomponentenVerweis(1);
inline const Elementverweis kSenke = KomponentenVerweis(2);
constexpr int kKomponenten = 3;
inline const Elementverweis kQuelle = KomponentenVerweis(0);  // station 1

// What the editing asked of its window.
class Umgebungsprotokoll : public Bearbeitungsumgebung {
 public:
  void BaueMesh(int koerper) override;
  void GibMeshFrei(int koerper) override;
  void AktualisiereSzene() override { ++szenen; }
  void AktualisiereRoboter(int station) override { roboter.push_back(station); }
  void ZeigeLage(const float p[3], const float* d) override;
  void ZeigeAuswahlname(const std::string& n) override { name = n; }
  void TransformiereAuswahl() override { ++transformiert; }
  bool KomponenteErstellen(KomponenteErstellenAngaben& a) override;
  int WaehleStation(int ohne) override {
    gefragtOhne = ohne;
    return station;
  }
  bool WaehleFarbe(std::uint8_t rgb[3]) override;
  std::optional<std::string> WaehleBitmap(const std::string& ordner) override {
    bitmapOrdner = ordner;
    return bitmap;
  }
  void LadeProjekttextur(const std::string& n) override { geladen.push_back(n); }
  void ZeigeImKatalog(const std::string& g, const std::string& n) override { katalog = {g, n}; }

  int stationsindex = 0;
  int szenen = 0, transformiert = 0;
  std::vector<int> roboter, meshes, freigegeben;
  float lage[6] = {};
  std::string name;
  // The component dialog: its answer and what it was shown.
  bool dialogOk = true;
  KomponenteErstellenAngaben antwort, gezeigt;
  int dialoge = 0;
  int station = -1, gefragtOhne = -2;
  bool farbeOk = true;
  std::uint8_t farbe[3] = {10, 20, 30};
  std::optional<std::string> bitmap;
  std::string bitmapOrdner;
  std::vector<std::string> geladen;
  std::vector<std::string> katalog;
};

// A scene window of a station: its view as the shell sees it, the scene
// object and the editing state.
class Testfenster : public SzenenAnsicht {
 public:
  explicit Testfenster(int station);
  ~Testfenster() override;
  int Station() const override { return station_; }
  bool Szenenbereit() const override { return true; }
  void SetzeSzenenbereit(bool) override {}
  void SetzeStationsindex(int) override {}
  void AktualisiereSimulation() override {}
  void DrawScene() override {}
  void SetzeGeschwindigkeiten(float, float, float) override {}
  void SetzeAktualisierungsfreigabe(bool) override {}
  void LoescheAuswahl() override { auswahl.LoescheAuswahl(); }
  void SelektiereElement(Elementverweis e) override { auswahl.SelektiereElement(e); }
  void VerschiebeInZielstation(Elementverweis) override {}
  void AktualisiereAuswahl(Elementverweis) override {}
  void EntferneAuswahl() override;
  void ErzeugeSzene() override {}
  bool WeltboxKoerper(int, float[3], float[3]) override { return false; }
  bool WeltlageKomponente(int, float[3], float[3], float[3]) override { return false; }
  Szenenbearbeitung* Bearbeitung() override { return &bearbeitung; }

  // Selects the element as a double click would (replacing the selection).
  void Waehle(Elementverweis element);
  void WaehleDazu(Elementverweis element);

  CD3DrawSystem szene;
  ::Auswahl auswahl;
  Elementverweis aktiveBasis = KeinVerweis;
  std::string basisname = "Weltkoordinaten";
  GesicherteAuswahl gesichert;
  bool felderGeladen = true;
  Umgebungsprotokoll umgebung;
  Szenenbearbeitung bearbeitung;

 private:
  int station_;
};

// A box body of the station: size, position relative to its base.
void Quader(int station, int i, const char* name, float sx, float sy, float sz, float px, float py, float pz);
void Komponente(int station, int c, const char* name, std::initializer_list<Elementverweis> mitglieder);
// A property of the element; returns it.
Eigenschaft& NeueEigenschaft(int station, Elementverweis element, int kategorie, int art);
// Station 0 and 1 as above, their meshes and world boxes built, and both
// scene windows open.
void BaueFixtur();
// World meshes and boxes of every body of the station anew.
void Weltlagen(int station);
D3DXVECTOR3 Weltposition(int station, Elementverweis element);
std::string Name(int station, Elementverweis element);

class Bearbeitung : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Testfenster& F(int station = 0) { return *fenster[station]; }
  RecordingMessageBoxes boxen;
  std::unique_ptr<ScopedService<IMessageBoxService>> meldungen;
  std::unique_ptr<Testfenster> fenster[2];
};

}  // namespace bearbeitungstest
