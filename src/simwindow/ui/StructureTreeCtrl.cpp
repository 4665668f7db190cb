/*
 * Shows one station's mounting hierarchy as tree items and hands selection, menu commands,
 * deletion and drops on to that station's view. CreateItems refills m_inhalt and makes one item
 * per entry, so an entry's index, its place in m_items and the number stored in the item are the
 * same. m_gewaehlt holds the index of the selected entry, -1 for none. The view is looked up anew
 * through m_suche whenever it is needed and may be null. Changes made by the tree itself block its
 * signals, so only the user's selections reach the view.
 */
#include "simwindow/ui/StructureTreeCtrl.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "model/Globals.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/Szenensymbole.h"

namespace {

// The four pictures are drawn once; items share them.
const QIcon& Bild(int bild) {
  // The second pixmap is stored under the Selected mode, so Qt swaps the picture when a row is
  // selected and no code here has to change icons.
  static const QIcon welt = [] {
    QIcon icon = Baumsymbol(StrukturbildWelt);
    icon.addPixmap(Baumsymbol(StrukturbildGewaehlt).pixmap(16, 16), QIcon::Selected);
    return icon;
  }();
  static const QIcon koerper = [] {
    QIcon icon = Baumsymbol(StrukturbildKoerper);
    icon.addPixmap(Baumsymbol(StrukturbildGewaehlt).pixmap(16, 16), QIcon::Selected);
    return icon;
  }();
  static const QIcon komponente = [] {
    QIcon icon = Baumsymbol(StrukturbildKomponente);
    icon.addPixmap(Baumsymbol(StrukturbildGewaehlt).pixmap(16, 16), QIcon::Selected);
    return icon;
  }();
  // A picture number that is neither body nor component falls back to the world picture.
  return bild == StrukturbildKoerper ? koerper : bild == StrukturbildKomponente ? komponente : welt;
}

}  // namespace

CStructureTreeCtrl::CStructureTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("Feld%1").arg(Kennung));
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setItemsExpandable(true);
  setUniformRowHeights(true);
  setMouseTracking(true);  // hot tracking
  setIconSize(QSize(16, 16));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  // The default search goes from the station's registered view to its frame and the frame's
  // Anbindung. A null at any step ends in null, so callers treat a closed window like a station
  // without a view.
  m_suche = [](int station) -> Leistenansicht* {
    auto* v = dynamic_cast<CSimulationView*>(SceneWindowService::FindeSimulationView(station));
    CSimulationFrm* rahmen = v != nullptr ? v->Rahmen() : nullptr;
    return rahmen != nullptr ? rahmen->Anbindung() : nullptr;
  };
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { Auswahlwechsel(); });
  // A project already loaded gets its items at once.
  if (Anwendungsdaten.ProjektGeladen()) CreateItems();
}

Leistenansicht* CStructureTreeCtrl::ErmittleSimulationView() { return m_suche ? m_suche(m_station) : nullptr; }

void CStructureTreeCtrl::CreateItems() {
  // A rebuild shows the view's selection; it does not change it.
  m_baut = true;
  const QSignalBlocker sperre(this);
  setUpdatesEnabled(false);
  // clear() deletes the items, so the pointers in m_items dangle until the vector is emptied as
  // well; the two calls belong together.
  clear();
  m_items.clear();
  m_gewaehlt = -1;
  Leistenansicht* ansicht = ErmittleSimulationView();
  // Without entries the tree stays empty with nothing selected. This early way out has to undo the
  // update lock and m_baut itself, or the tree would neither repaint nor report selections again.
  if (!ErzeugeStruktureintraege(m_station, ansicht, m_inhalt)) {
    setUpdatesEnabled(true);
    m_baut = false;
    return;
  }
  m_items.reserve(static_cast<std::size_t>(m_inhalt.Anzahl));
  QList<QTreeWidgetItem*> wurzeln;
  for (int i = 0; i < m_inhalt.Anzahl; ++i) {
    const Struktureintrag& e = m_inhalt[i];
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(Eintragstext(m_station, e)));
    item->setIcon(0, Bild(e.Bild));
    item->setData(0, Qt::UserRole, i);
    // A parent must stand before its children in m_inhalt: an entry 3 with Eltern 1 is hung under
    // m_items[1], which exists only because entry 1 was pushed two rounds earlier.
    if (e.Eltern < 0)
      wurzeln.push_back(item);
    else
      m_items[static_cast<std::size_t>(e.Eltern)]->addChild(item);
    m_items.push_back(item);
  }
  // The root is no drop source.
  if (!m_items.empty()) m_items.front()->setFlags(m_items.front()->flags() & ~Qt::ItemIsDragEnabled);
  addTopLevelItems(wurzeln);
  expandAll();
  // Entry 0 is the root, so an Auswahl of 0 or less leaves no item selected and m_gewaehlt at -1.
  if (m_inhalt.Auswahl > 0) {
    setCurrentItem(m_items[static_cast<std::size_t>(m_inhalt.Auswahl)]);
    m_gewaehlt = m_inhalt.Auswahl;
  }
  setUpdatesEnabled(true);
  m_baut = false;
}

QTreeWidgetItem* CStructureTreeCtrl::ItemVon(int eintrag) const {
  return eintrag >= 0 && eintrag < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(eintrag)]
                                                                    : nullptr;
}

// The stored number counts only if m_items holds this very item at that place. An item carrying 2
// that is not m_items[2] gives -1, as does a null item.
int CStructureTreeCtrl::EintragVon(const QTreeWidgetItem* item) const {
  if (item == nullptr) return -1;
  bool ok = false;
  const int i = item->data(0, Qt::UserRole).toInt(&ok);
  return ok && ItemVon(i) == item ? i : -1;
}

void CStructureTreeCtrl::SelektiereAktuellesElement() {
  Leistenansicht* v = ErmittleSimulationView();
  WaehleElement(v != nullptr && v->GewaehlterKoerper() != KeinVerweis ? v->AktuellesElement() : KeinVerweis);
}

// The search starts at 1 because the root stands for no element to select. An element without an
// entry clears the selection, just like KeinVerweis. With signals blocked Auswahlwechsel does not
// run, so m_gewaehlt is set here by hand.
void CStructureTreeCtrl::WaehleElement(Elementverweis e) {
  const QSignalBlocker sperre(this);
  if (e != KeinVerweis)
    for (int i = 1; i < m_inhalt.Anzahl; ++i)
      if (m_inhalt[i].Verweis == e) {
        setCurrentItem(m_items[static_cast<std::size_t>(i)]);
        m_gewaehlt = i;
        return;
      }
  clearSelection();
  setCurrentItem(nullptr);
  m_gewaehlt = -1;
}

void CStructureTreeCtrl::Auswahlwechsel() {
  if (m_baut) return;
  const QList<QTreeWidgetItem*> gewaehlt = selectedItems();
  const int neu = gewaehlt.isEmpty() ? -1 : EintragVon(gewaehlt.front());
  // The new index goes in beside m_gewaehlt, which still holds the previous selection at this
  // point.
  WaehleEintrag(m_station, m_inhalt, neu, ErmittleSimulationView(), m_gewaehlt);
}

QMenu* CStructureTreeCtrl::ErzeugeKontextmenue(bool rechteTaste, QWidget* eltern) {
  const Kontextmenue m = ErmittleStrukturmenue(m_station, ErmittleSimulationView(), m_gewaehlt, rechteTaste);
  if (m.Menue == 0) return nullptr;
  auto* menue = new QMenu(eltern);
  menue->setObjectName(QStringLiteral("Menue%1").arg(m.Menue));
  // Its commands come back to the tree, which passes them to the view.
  auto punkt = [this](QMenu* in, const Menueeintrag& e, auto&& selbst) -> void {
    // A lambda cannot call itself by name, so it receives itself as the last argument; submenus
    // may thus nest to any depth.
    if (!e.Untermenue.empty()) {
      QMenu* unter = in->addMenu(QString::fromStdString(e.Text));
      unter->setEnabled(e.Aktiv);
      for (const Menueeintrag& u : e.Untermenue) selbst(unter, u, selbst);
      return;
    }
    // "Entfernen\tEntf": Qt shows the part after the tab as the key.
    QAction* a = in->addAction(QString::fromStdString(e.Text));
    a->setEnabled(e.Aktiv);
    // The number is copied because the menu description is local and gone by the time the action
    // fires.
    const int befehl = e.Id;
    connect(a, &QAction::triggered, this, [this, befehl] {
      if (Leistenansicht* v = ErmittleSimulationView()) v->FuehreBefehlAus(befehl);
    });
  };
  for (const Menueeintrag& e : m.Eintraege) punkt(menue, e, punkt);
  return menue;
}

void CStructureTreeCtrl::ZeigeKontextmenue(bool rechteTaste, const QPoint& global) {
  QMenu* menue = ErzeugeKontextmenue(rechteTaste, this);
  if (menue == nullptr) return;
  // popup() returns at once, so the menu has to delete itself when it closes.
  menue->setAttribute(Qt::WA_DeleteOnClose);
  menue->popup(global);
}

void CStructureTreeCtrl::mousePressEvent(QMouseEvent* e) {
  // The press is not passed to the base class, so the selection stays as it is and the menu
  // applies to the selected entry, not to the row under the mouse.
  if (e->button() == Qt::RightButton) {
    ZeigeKontextmenue(true, e->globalPosition().toPoint());
    e->accept();
    return;
  }
  QTreeWidget::mousePressEvent(e);
}

void CStructureTreeCtrl::contextMenuEvent(QContextMenuEvent* e) {
  // The right button opened it already as it went down.
  if (e->reason() != QContextMenuEvent::Mouse) ZeigeKontextmenue(false, e->globalPos());
  e->accept();
}

void CStructureTreeCtrl::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    if (QTreeWidgetItem* item = currentItem())
      ::LoescheEintrag(item->text(0).toStdString(), ErmittleSimulationView(), m_gewaehlt);
  }
  QTreeWidget::keyPressEvent(e);
}

void CStructureTreeCtrl::dragEnterEvent(QDragEnterEvent* e) {
  // Pressing a row makes it current before the drag starts, so the current item is the one being
  // dragged.
  m_gezogen = currentItem();
  m_ziel = nullptr;
  QTreeWidget::dragEnterEvent(e);
}

void CStructureTreeCtrl::dragMoveEvent(QDragMoveEvent* e) {
  // Over empty space the last row passed stays the target.
  if (QTreeWidgetItem* item = itemAt(e->position().toPoint())) m_ziel = item;
  QTreeWidget::dragMoveEvent(e);
  // Accepting after the base class overrides a refusal it may have set for this position.
  e->acceptProposedAction();
}

void CStructureTreeCtrl::dropEvent(QDropEvent* e) {
  if (QTreeWidgetItem* item = itemAt(e->position().toPoint())) m_ziel = item;
  // The tree rebuilds itself from the records; Qt moves no rows.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  LegeAb(m_gezogen, m_ziel);
  // A successful drop has rebuilt the tree and deleted both items, so the pointers must not
  // survive it.
  m_gezogen = m_ziel = nullptr;
}

// Both items are turned into entry indexes first. After a return of true the passed pointers are
// invalid, because CreateItems has deleted the old items.
bool CStructureTreeCtrl::LegeAb(QTreeWidgetItem* gezogen, QTreeWidgetItem* ziel) {
  const int von = EintragVon(gezogen), nach = EintragVon(ziel);
  if (von < 0 || nach < 0) return false;
  if (!::LegeAb(m_inhalt, von, nach, ErmittleSimulationView())) return false;
  CreateItems();
  return true;
}
