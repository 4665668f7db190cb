#pragma once
// The catalogue tree: roots "Teile", "Komponenten" and "CAD-Files", their
// groups and entries. Items carry no data; everything is found again by
// the texts along an item's path (catalog/Katalogbaum decides).
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

class CKoerperTreeCtrl : public QTreeWidget {
 public:
  explicit CKoerperTreeCtrl(QWidget* parent = nullptr);

  void FuelleBaum();
  void SortiereBaum();
  std::vector<std::string> Pfad(const QTreeWidgetItem* item) const;
  int ErmittleEintragsart(const QTreeWidgetItem* item, bool alsGruppe, bool alsEintrag) const;
  // Root, group and entry texts of the selection ("" for missing levels).
  void ErmittleAuswahlpfad(std::string& wurzel, std::string& gruppe, std::string& eintrag) const;
  // Selects the entry when it is in the tree; false when not.
  bool SelektiereEintrag(const std::string& wurzel, const std::string& gruppe, const std::string& eintrag);
  QTreeWidgetItem* FindeEintrag(const std::string& wurzel, const std::string& gruppe, const std::string& eintrag) const;
  // The menu items enabled for an item, built as the context menu shows them.
  QMenu* ErzeugeKontextmenue(const QTreeWidgetItem* item, QWidget* eltern) const;

  // Set by the bar just before a double click is handled.
  int Zielstation = -1;
  // The bar's preview: called with the selected item's group and entry, or
  // with empty texts to blank it.
  std::function<void(const std::string& gruppe, const std::string& eintrag)> Vorschau;
  // Before the double click is handled (the bar sets the target station).
  std::function<void()> VorDoppelklick;

  // The double click's insertion for an item (tests call it directly).
  void FuegeEin(QTreeWidgetItem* item);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions actions) override;

 private:
  void OnSelChanged();
};
