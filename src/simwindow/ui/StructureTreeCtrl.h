#pragma once
// The structure tree of the bar "Aufbau der Stationen": the mounting
// hierarchy of one station's scene, a second way to select elements, to
// open the element context menu, to delete elements and to mount an element
// on another by drag and drop. Every command goes to the station's view.
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "simwindow/Strukturbaum.h"

class QMenu;

class CStructureTreeCtrl : public QTreeWidget {
 public:
  explicit CStructureTreeCtrl(QWidget* parent = nullptr);

  static constexpr int Kennung = 130;

  void SetzeStation(int station) { m_station = station; }
  int Station() const { return m_station; }

  // Rebuilds every item; the item of the view's current element is selected.
  void CreateItems();
  // The view of the tree's station while its window is open, else none.
  Leistenansicht* ErmittleSimulationView();
  void SelektiereAktuellesElement();
  // The element's item selected, the view left as it is; -1 clears.
  void WaehleElement(Elementverweis element);

  // How the tree finds the view of a station (tests put a stand-in here).
  using Ansichtssuche = std::function<Leistenansicht*(int station)>;
  void SetzeAnsichtssuche(Ansichtssuche suche) { m_suche = std::move(suche); }

  const Strukturinhalt& Inhalt() const { return m_inhalt; }
  int GewaehlterEintrag() const { return m_gewaehlt; }
  QTreeWidgetItem* ItemVon(int eintrag) const;
  int EintragVon(const QTreeWidgetItem* item) const;

  // The context menu for the selected entry; null when none is offered.
  // rechteTaste: opened by the right button.
  QMenu* ErzeugeKontextmenue(bool rechteTaste, QWidget* eltern);
  // Drops the dragged item on the target: the element is mounted on the
  // target's element and the tree rebuilt. False when nothing changed.
  bool LegeAb(QTreeWidgetItem* gezogen, QTreeWidgetItem* ziel);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void Auswahlwechsel();
  void ZeigeKontextmenue(bool rechteTaste, const QPoint& global);

  int m_station = -1;
  Strukturinhalt m_inhalt;
  std::vector<QTreeWidgetItem*> m_items;
  int m_gewaehlt = -1;
  bool m_baut = false;
  QTreeWidgetItem* m_gezogen = nullptr;
  QTreeWidgetItem* m_ziel = nullptr;
  Ansichtssuche m_suche;
};
