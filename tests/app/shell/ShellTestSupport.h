/*
 * Gives shell tests a scene view without a window. A TestAnsicht registers with SceneWindowService
 * when built and signs off when destroyed, so the code under test finds it there for exactly its
 * lifetime. Calls from that code are counted or stored in public fields, which the test reads
 * afterwards. In the other direction, the test fills the box vectors and the ready state, and the
 * view answers queries from them.
 */
#pragma once
// Recording message boxes and a scripted scene view for the shell tests.
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "simwindow/SceneWindowService.h"

// A scene view whose bodies sit at given world boxes.
class TestAnsicht : public SzenenAnsicht {
 public:
  explicit TestAnsicht(int station, bool bereit = true) : m_station(station), m_bereit(bereit) {
    SceneWindowService::Melde(this);
  }
  ~TestAnsicht() override { SceneWindowService::Abmelde(this); }
  int Station() const override { return m_station; }
  bool Szenenbereit() const override { return m_bereit; }
  void SetzeSzenenbereit(bool b) override { m_bereit = b; }
  void SetzeStationsindex(int s) override { stationsindex = s; }
  void AktualisiereSimulation() override { ++schritte; }
  void DrawScene() override { ++bilder; }
  void SetzeGeschwindigkeiten(float l, float r, float f) override {
    linear = l;
    rotation = r;
    fuehrung = f;
  }
  void SetzeAktualisierungsfreigabe(bool f) override { freigabe = f; }
  void LoescheAuswahl() override { ++auswahlGeloescht; }
  void SelektiereElement(Elementverweis) override {}
  void VerschiebeInZielstation(Elementverweis) override {}
  void AktualisiereAuswahl(Elementverweis e) override { auswahl = e; }
  // Records the element last passed to AktualisiereAuswahl, so that call has to come first;
  // otherwise -1 is stored.
  void EntferneAuswahl() override { entfernt.push_back(auswahl); }
  void ErzeugeSzene() override { ++szenenAufgebaut; }
  bool WeltboxKoerper(int k, float mn[3], float mx[3]) override {
    // An index without a box returns false and leaves the outputs untouched. A stored box needs
    // six values: the three minima, then the three maxima.
    if (k < 0 || k >= static_cast<int>(boxen.size())) return false;
    for (int d = 0; d < 3; ++d) {
      mn[d] = boxen[k][d];
      mx[d] = boxen[k][3 + d];
    }
    return true;
  }
  bool WeltlageKomponente(int k, float pos[3], float mn[3], float mx[3]) override {
    if (k < 0 || k >= static_cast<int>(komponentenboxen.size())) return false;
    for (int d = 0; d < 3; ++d) {
      mn[d] = komponentenboxen[k][d];
      mx[d] = komponentenboxen[k][3 + d];
      // The position is the middle of the box, so 0 to 4 gives 2.
      pos[d] = (mn[d] + mx[d]) / 2;
    }
    return true;
  }

  std::vector<std::vector<float>> boxen;
  std::vector<std::vector<float>> komponentenboxen;
  int stationsindex = -1, schritte = 0, bilder = 0, auswahlGeloescht = 0, szenenAufgebaut = 0;
  // -1 means no speed was ever sent, which differs from the 0 of a pause.
  float linear = -1, rotation = -1, fuehrung = -1;
  bool freigabe = true;
  Elementverweis auswahl = -1;
  std::vector<Elementverweis> entfernt;

 private:
  int m_station;
  bool m_bereit;
};
