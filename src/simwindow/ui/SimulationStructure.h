#pragma once
// The structure bar "Aufbau der Stationen" (the content of the main frame's
// docking bar 126, one for all stations): the station combo box and the
// station's structure tree.
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "simwindow/Strukturanzeige.h"
#include "simwindow/ui/StructureTreeCtrl.h"

class CSimulationStructure : public QWidget, public Strukturanzeige {
 public:
  explicit CSimulationStructure(QWidget* parent = nullptr);
  ~CSimulationStructure() override;

  static constexpr int Stationsauswahl = 129;
  static constexpr const char* Titel = "Aufbau der Stationen";

  // Every station in use with an open scene window into the combo box, the
  // first of them in station order selected and given to the tree; the
  // tree is not rebuilt.
  void AktualisiereStationen() override;
  // The station the combo box names; -1 none.
  int ErmittleStation() const;
  // The combo box chose a station: the tree shows it.
  void OnStationGewaehlt();

  void ErzeugeEintraege() override { m_baum->CreateItems(); }
  void SelektiereAktuellesElement() override { m_baum->SelektiereAktuellesElement(); }
  void WaehleElement(Elementverweis element) override { m_baum->WaehleElement(element); }

  CStructureTreeCtrl* Baum() const { return m_baum; }
  QComboBox* Auswahl() const { return m_auswahl; }
  // The bar is 280 pixels wide; its tree as tall as it was made.
  QSize sizeHint() const override { return {280, 372}; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QLabel* m_oben = nullptr;
  QComboBox* m_auswahl = nullptr;
  QLabel* m_mitte = nullptr;
  CStructureTreeCtrl* m_baum = nullptr;
};
