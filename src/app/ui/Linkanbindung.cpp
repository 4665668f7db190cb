#include "app/ui/Linkanbindung.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <algorithm>
#include <memory>

#include "app/SimulationReset.h"
#include "app/ui/ProgressDlg.h"
#include "app/ui/StationWindows.h"
#include "model/Globals.h"
#include "plclinks/Linkumgebung.h"
#include "robotops/RobotService.h"
#include "robotops/Roboterumgebung.h"

namespace {

int Roboterzahl(int s) { return StationGueltig(s) ? std::clamp(Robotertabelle[s].Roboteranzahl, 0, MaxRoboter) : 0; }

// A station whose first robot is linked to OfficeLite or RT ToolBox runs its
// robots there: no program editors, no program run here.
bool RoboterAussenGefuehrt(int s) {
  const Roboterdaten& r = Robotertabelle[s].Roboter[0];
  return r.ExternerEditorAktiv != 0 && (r.ExternerEditorNr == 3 || r.ExternerEditorNr == 4);
}

class Linkanbindung final : public Linkumgebung {
 public:
  explicit Linkanbindung(QComboBox* kombi) : m_kombi(kombi) {}

  bool KombiVorhanden() override { return m_kombi != nullptr; }
  bool KombiAufgeklappt() override { return m_kombi != nullptr && m_kombi->view()->isVisible(); }
  std::string Kombitext() override { return m_kombi != nullptr ? m_kombi->currentText().toStdString() : std::string(); }
  std::vector<std::string> Kombieintraege() override {
    std::vector<std::string> r;
    if (m_kombi != nullptr)
      for (int i = 0; i < m_kombi->count(); ++i) r.push_back(m_kombi->itemText(i).toStdString());
    return r;
  }
  void AktiviereKombi(bool ein) override {
    if (m_kombi != nullptr) m_kombi->setEnabled(ein);
  }
  void OeffneSPSEditor(int s) override { StationWindows::OeffneSPSEditor(s); }
  void MinimiereSPSEditor(int s) override { StationWindows::MinimiereSPSEditor(s); }
  // The save question comes with the editor's own close (verwerfen 0).
  void SchliesseSPSEditor(int s, int frage) override { StationWindows::SchliesseSPSEditor(s, frage != 0 ? 0 : 1); }
  void OeffneSimulation(int s) override { StationWindows::OeffneSimulation(s); }
  void MinimiereSimulation(int s) override { StationWindows::MinimiereSimulation(s); }
  void SetzeSimulationZurueck(int neu) override { ::SetzeSimulationZurueck(neu); }
  void HebePauseAuf() override { ::HebePauseAuf(); }
  void LoescheProzessabbilder(int eingaenge) override { ::LoescheProzessabbilder(eingaenge); }

  void OeffneRoboterEditoren(int s) override {
    if (Roboterzahl(s) == 0 || RoboterAussenGefuehrt(s)) return;
    // Through the panel's editor opener, which binds the editor to its robot.
    for (int r = 0; r < Roboterzahl(s); ++r) {
      if (StationWindows::FindeRoboterDokument(s, r) != nullptr) continue;
      robotops::Umgebung().OeffneRoboterEditor(s, r);
      if (StationWindows::FindeRoboterDokument(s, r) == nullptr) StationWindows::OeffneRoboterEditor(s, r);
    }
  }
  // Through the station's robot panel, which also sets its check boxes.
  void SchalteProgrammlauf(int s, int ein) override {
    // A station run by its outside controller is not switched here.
    if (!RoboterAussenGefuehrt(s)) RobotService::SchalteProgrammlauf(s, ein);
    // A stopped station's robots are not left half-way through a move.
    if (ein == 0)
      for (int r = 0; r < Roboterzahl(s); ++r) Robotertabelle[s].Roboter[r].Fahrauftrag = -1;
  }

  // One progress window per station while its OPC server connects.
  void ZeigeVerbindungsfortschritt(int s, const std::string& text) override {
    if (!StationGueltig(s)) return;
    auto& dlg = m_fortschritt[s];
    dlg = std::make_unique<CProgressDlg>();
    dlg->caption = text;
    QWidget* eltern = m_kombi != nullptr ? m_kombi->window() : nullptr;
    if (!dlg->CreateModeless(eltern)) {
      dlg.reset();
      return;
    }
    dlg->SetStep(100);
  }
  void SchreiteVerbindungsfortschrittFort(int s) override {
    if (StationGueltig(s) && m_fortschritt[s]) m_fortschritt[s]->Step();
  }
  void SchliesseVerbindungsfortschritt(int s) override {
    if (!StationGueltig(s) || !m_fortschritt[s]) return;
    m_fortschritt[s]->DestroyWindow();
    m_fortschritt[s].reset();
  }
  CProgressDlg* Verbindungsfortschritt(int s) const { return StationGueltig(s) ? m_fortschritt[s].get() : nullptr; }

 private:
  QPointer<QComboBox> m_kombi;
  std::unique_ptr<CProgressDlg> m_fortschritt[MaxStationen];
};

std::unique_ptr<Linkanbindung> anbindung;

}  // namespace

void InstalliereLinkanbindung(QComboBox* kombi) {
  anbindung = std::make_unique<Linkanbindung>(kombi);
  linkdienste::SetzeUmgebung(anbindung.get());
}

CProgressDlg* Verbindungsfortschritt(int station) {
  return anbindung ? anbindung->Verbindungsfortschritt(station) : nullptr;
}

void EntferneLinkanbindung() {
  if (anbindung && linkdienste::UmgebungInstalliert()) linkdienste::SetzeUmgebung(nullptr);
  anbindung.reset();
}
