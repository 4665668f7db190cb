#pragma once
// The robot program editor: the link and port combo boxes above its text.
#include <QComboBox>
#include <QPointer>

#include "platform/ui/StationView.h"
#include "robotops/Verbindungswahl.h"

class RoboterView : public StationView, public RoboterVerbindungsansicht {
 public:
  QWidget* CreateViewWidget() override;
  void ZeigeVerbindungswahl(const RoboterVerbindungswahl& wahl) override;
  bool LiesVerbindungswahl(std::string& verbindung, std::string& port) const override;
  QComboBox* Verbindungsauswahl() const { return m_verbindung; }
  QComboBox* Portauswahl() const { return m_port; }

 private:
  QPointer<QComboBox> m_verbindung;
  QPointer<QComboBox> m_port;
};
