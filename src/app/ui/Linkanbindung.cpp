#include "app/ui/Linkanbindung.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <memory>

#include "app/SimulationReset.h"
#include "app/ui/StationWindows.h"
#include "plclinks/Linkumgebung.h"

namespace {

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

 private:
  QPointer<QComboBox> m_kombi;
};

std::unique_ptr<Linkanbindung> anbindung;

}  // namespace

void InstalliereLinkanbindung(QComboBox* kombi) {
  anbindung = std::make_unique<Linkanbindung>(kombi);
  linkdienste::SetzeUmgebung(anbindung.get());
}

void EntferneLinkanbindung() {
  if (anbindung && linkdienste::UmgebungInstalliert()) linkdienste::SetzeUmgebung(nullptr);
  anbindung.reset();
}
