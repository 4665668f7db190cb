#pragma once
// The catalogue tree: roots "Teile", "Komponenten" and "CAD-Files", their
// groups and entries. Items carry no data; everything is found again by
// the texts along an item's path (catalog/Katalogbaum decides). The context
// menu, the Delete key, in-place editing and dragging an entry into another
// group keep the catalogue's files in order (catalog/Katalogpflege).
#include <QPointer>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class QLabel;

class CKoerperTreeCtrl : public QTreeWidget {
 public:
  explicit CKoerperTreeCtrl(QWidget* parent = nullptr);
  ~CKoerperTreeCtrl() override;

  void FuelleBaum();
  void SortiereBaum();
  std::vector<std::string> Pfad(const QTreeWidgetItem* item) const;
  int ErmittleEintragsart(const QTreeWidgetItem* item, bool alsGruppe, bool alsEintrag) const;
  // Root, group and entry texts of the selection ("" for missing levels).
  void ErmittleAuswahlpfad(std::string& wurzel, std::string& gruppe, std::string& eintrag) const;
  // Selects the entry when it is in the tree; false when not.
  bool SelektiereEintrag(const std::string& wurzel, const std::string& gruppe, const std::string& eintrag);
  QTreeWidgetItem* FindeEintrag(const std::string& wurzel, const std::string& gruppe, const std::string& eintrag) const;
  QTreeWidgetItem* FindeGruppe(const std::string& wurzel, const std::string& gruppe) const;
  // The menu for an item, its commands acting on the selected item.
  QMenu* ErzeugeKontextmenue(const QTreeWidgetItem* item, QWidget* eltern);

  // The context menu's commands on the selected item.
  void OnUmbenennen();               // 32842
  void OnSymbolAendern();            // 32843
  void OnEntfernen();                // 32844
  void OnInNeueGruppeVerschieben();  // 32845
  void OnCadFileImportieren();       // 32849

  // Renames the group or entry of either catalogue: 1 done, 0 refused, -1
  // an item of no catalogue. The label before editing names the table entry.
  int BenenneUm(const std::string& neu, QTreeWidgetItem* item);
  // A copy of the item with its children as the last child of eltern.
  QTreeWidgetItem* CopyBranch(QTreeWidgetItem* item, QTreeWidgetItem* eltern);

  // In-place editing, as the editor starts and ends.
  bool OnBeginLabelEdit(QTreeWidgetItem* item);
  bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);
  bool Editiert() const { return m_editiert; }

  // Dragging an entry into another group.
  bool Zieht() const { return m_zieht; }
  QTreeWidgetItem* Ablageziel() const { return m_ablageziel; }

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
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  void OnSelChanged();
  void OnBeginDrag(QTreeWidgetItem* item, const QPoint& globalPos);
  void BeendeZiehen();
  void MarkiereAblageziel(QTreeWidgetItem* item);
  // After the entry went into the group: moves its item there, removes an
  // emptied old group item and selects the copy.
  void VerschiebeItem(QTreeWidgetItem* item, QTreeWidgetItem* gruppe);
  // Asks and deletes the entry (the menu asks Yes/No, the key OK/Cancel).
  void LoescheEintrag(QTreeWidgetItem* item, int fragestil, int jaAntwort);
  // Drops the items whose groups or entries the tables no longer hold.
  void GleicheAn();
  QTreeWidgetItem* Auswahl() const;

  std::string m_bezeichnungVorher;
  bool m_editiert = false;
  bool m_zieht = false;
  QPointer<QLabel> m_ziehbild;
  QTreeWidgetItem* m_gezogen = nullptr;
  QTreeWidgetItem* m_ablageziel = nullptr;
  int m_gezogeneArt = -1;
  QTreeWidgetItem* m_gedrueckt = nullptr;
  QPoint m_druckpunkt;
  std::chrono::steady_clock::time_point m_doppelklick{};
};
