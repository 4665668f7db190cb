#pragma once
// The I/O monitor bar's content: paints the bar's elements (our own LED,
// logo and button pictures), keeps an edit box per settable analog value and
// passes the mouse to the model. The 16 bars of the program are reached by
// the hardware exchange and the links through InstalliereIOMonitorbalken.
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plclinks/Interfaceanzeige.h"

class CInterfaceDlg : public QWidget {
 public:
  explicit CInterfaceDlg(int station, QWidget* parent = nullptr);
  ~CInterfaceDlg() override;

  Interfaceanzeige& Modell() { return m_modell; }
  int Station() const { return m_modell.Station(); }
  void LeseStationsdaten();
  void SchreibeStationsdaten();
  void AktualisiereAnzeige();
  // Re-reads the station and lays the bar out anew.
  void AktualisiereStation();
  QLineEdit* Eingabe(int kanal, bool eingang) const;

  // Where the bar's open windows are asked about (tests set them).
  static std::function<bool(int station)> SzeneOffen;
  // Marks the element wired to a signal in the station's scene view.
  static std::function<void(Signalkennung)> ZeigeSignalInSzene;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void BaueEingaben();
  void EntferneEingaben();
  void ZeichneGeaendertes();
  bool Laeuft() const;
  bool SzeneIstOffen() const;

  Interfaceanzeige m_modell;
  std::map<std::pair<int, bool>, QLineEdit*> m_eingaben;
  struct Gezeigt {
    bool an = false, gedrueckt = false;
    std::string text;
  };
  std::vector<Gezeigt> m_gezeigt;
};

// Makes the bars made so far and later the exchange's I/O monitor bars.
void InstalliereIOMonitorbalken();
CInterfaceDlg* IOMonitorbalkenVon(int station);
