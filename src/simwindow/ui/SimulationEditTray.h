#pragma once
// The positioning tray "Werkzeuge": the floating measuring palette of all
// scene windows. It shows the two slots of its focus station, the placement
// mode, the plane, angle and radius, and sends "Anwenden" (command 145) to
// the focus station's scene view. Its fields live in Werkzeugpalette().
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

class CSimulationEditTray : public QWidget {
 public:
  explicit CSimulationEditTray(QWidget* parent = nullptr);
  ~CSimulationEditTray() override;

  // Creates the controls from the tray's fields; -1 when one cannot be had.
  int ErzeugeSteuerelemente();
  // Notes the controls' states, creates them anew and restores the states.
  void ErneuereSteuerelemente();

  void OnModusGewaehlt();
  void OnEbene(int ebene);
  void OnWinkelGeaendert();
  void OnRadiusGeaendert();
  void OnAnwenden();

  QRadioButton* SlotKnopf(int i) const { return i == 0 ? m_slotP.data() : m_slotR.data(); }
  QLabel* Slotname(int i) const { return i == 0 ? m_nameP.data() : m_nameR.data(); }
  QComboBox* Modusauswahl() const { return m_modus; }
  QRadioButton* Ebenenknopf(int i) const { return i >= 0 && i < 3 ? m_ebene[i].data() : nullptr; }
  QComboBox* Winkelauswahl() const { return m_winkel; }
  QComboBox* Radiusauswahl() const { return m_radius; }
  QPushButton* Anwenden() const { return m_anwenden; }
  QLabel* Fokus() const { return m_fokus; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The scenes mark the slots and draw A to B only while the tray is shown.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Anordnen(int breite);

  QPointer<QRadioButton> m_slotP, m_slotR;
  QPointer<QLabel> m_nameP, m_nameR, m_fokus, m_radiustext;
  QPointer<QComboBox> m_modus, m_winkel, m_radius;
  QPointer<QRadioButton> m_ebene[3];
  QPointer<QPushButton> m_anwenden;
  QPointer<QWidget> m_linie[2];
  QPointer<QButtonGroup> m_slots, m_ebenen;
  std::vector<QPointer<QWidget>> m_steuerelemente;
};
