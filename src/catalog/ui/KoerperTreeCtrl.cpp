#include "catalog/ui/KoerperTreeCtrl.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "catalog/Katalogbaum.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/ui/Katalogsymbolbilder.h"
#include "model/Globals.h"

namespace {

constexpr int SymbolTeile = 0, SymbolKomponenten = 1, SymbolCad = 13, SymbolTeil = 2, SymbolKomponente = 17;

QTreeWidgetItem* Neu(QTreeWidgetItem* eltern, const std::string& text, int symbol) {
  auto* i = new QTreeWidgetItem(eltern, QStringList(QString::fromStdString(text)));
  i->setIcon(0, Katalogsymbolicon(symbol));
  i->setFlags(i->flags() | Qt::ItemIsEditable);
  return i;
}

QTreeWidgetItem* Kind(const QTreeWidgetItem* eltern, const std::string& text) {
  for (int i = 0; eltern != nullptr && i < eltern->childCount(); ++i)
    if (eltern->child(i)->text(0).toStdString() == text) return eltern->child(i);
  return nullptr;
}

}  // namespace

CKoerperTreeCtrl::CKoerperTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setIconSize(QSize(16, 16));
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelChanged(); });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // One menu per click, at the pointer.
    QMenu* menue = ErzeugeKontextmenue(itemAt(p), this);
    if (menue == nullptr) return;
    menue->exec(viewport()->mapToGlobal(p));
    delete menue;
  });
  FuelleBaum();
}

void CKoerperTreeCtrl::FuelleBaum() {
  clear();
  auto* teile = new QTreeWidgetItem(this, QStringList(QString::fromUtf8(WurzelTeile)));
  teile->setIcon(0, Katalogsymbolicon(SymbolTeile));
  for (int g = 0; g < Teiletabelle.Gruppenanzahl && g < MaxTeilegruppen; ++g) {
    QTreeWidgetItem* gruppe = Neu(teile, Teiletabelle.Gruppenname[g], Teiletabelle.Gruppenbild[g]);
    for (int t = 0; t < Teiletabelle.Teileanzahl[g] && t < TeileProGruppe; ++t)
      Neu(gruppe, Teiletabelle.Teilname[TeilIndex(g, t)], SymbolTeil);
  }
  auto* komponenten = new QTreeWidgetItem(this, QStringList(QString::fromUtf8(WurzelKomponenten)));
  komponenten->setIcon(0, Katalogsymbolicon(SymbolKomponenten));
  const KomponententabelleSatz& k = Komponententabelle;
  for (int g = 0; g < k.Gruppenanzahl; ++g) {
    QTreeWidgetItem* gruppe = Neu(komponenten, k.Gruppenname[g], k.Symbol[g]);
    for (int e = 0; e < k.Eintragsanzahl[g]; ++e) Neu(gruppe, k.Bezeichnung[g][e], SymbolKomponente);
  }
  auto* cad = new QTreeWidgetItem(this, QStringList(QString::fromUtf8(WurzelCadFiles)));
  cad->setIcon(0, Katalogsymbolicon(SymbolCad));
  const CadDateitabelleSatz& c = CadDateitabelle;
  for (int g = 0; g < c.Gruppenanzahl; ++g) {
    QTreeWidgetItem* gruppe = Neu(cad, c.Gruppenname[g], CadGruppensymbol);
    for (int e = 0; e < c.Eintragsanzahl[g]; ++e) Neu(gruppe, c.Eintrag[g][e], SymbolTeil);
  }
  SortiereBaum();
}

void CKoerperTreeCtrl::SortiereBaum() {
  for (int r = 0; r < topLevelItemCount(); ++r) {
    QTreeWidgetItem* wurzel = topLevelItem(r);
    wurzel->sortChildren(0, Qt::AscendingOrder);
    for (int g = 0; g < wurzel->childCount(); ++g) wurzel->child(g)->sortChildren(0, Qt::AscendingOrder);
  }
}

std::vector<std::string> CKoerperTreeCtrl::Pfad(const QTreeWidgetItem* item) const {
  std::vector<std::string> pfad;
  for (const QTreeWidgetItem* i = item; i != nullptr; i = i->parent())
    pfad.insert(pfad.begin(), i->text(0).toStdString());
  return pfad;
}

int CKoerperTreeCtrl::ErmittleEintragsart(const QTreeWidgetItem* item, bool alsGruppe, bool alsEintrag) const {
  if (item == nullptr) return -1;
  return ::ErmittleEintragsart(Pfad(item), item->childCount() > 0, alsGruppe, alsEintrag);
}

void CKoerperTreeCtrl::ErmittleAuswahlpfad(std::string& wurzel, std::string& gruppe, std::string& eintrag) const {
  wurzel.clear();
  gruppe.clear();
  eintrag.clear();
  const QList<QTreeWidgetItem*> auswahl = selectedItems();
  if (auswahl.isEmpty()) return;
  const std::vector<std::string> p = Pfad(auswahl.front());
  if (p.size() > 0) wurzel = p[0];
  if (p.size() > 1) gruppe = p[1];
  if (p.size() > 2) eintrag = p[2];
}

QTreeWidgetItem* CKoerperTreeCtrl::FindeEintrag(const std::string& wurzel, const std::string& gruppe,
                                                const std::string& eintrag) const {
  for (int r = 0; r < topLevelItemCount(); ++r)
    if (topLevelItem(r)->text(0).toStdString() == wurzel) return Kind(Kind(topLevelItem(r), gruppe), eintrag);
  return nullptr;
}

bool CKoerperTreeCtrl::SelektiereEintrag(const std::string& wurzel, const std::string& gruppe,
                                         const std::string& eintrag) {
  QTreeWidgetItem* i = FindeEintrag(wurzel, gruppe, eintrag);
  if (i == nullptr) return false;
  scrollToItem(i);
  setCurrentItem(i);
  return true;
}

QMenu* CKoerperTreeCtrl::ErzeugeKontextmenue(const QTreeWidgetItem* item, QWidget* eltern) const {
  const Kontextmenue m =
      ::ErmittleKontextmenue(ErmittleEintragsart(item, true, false), ErmittleEintragsart(item, false, true));
  if (!m.Oeffnet) return nullptr;
  auto* menue = new QMenu(eltern);
  auto eintrag = [menue](const char* text, bool an) { menue->addAction(QString::fromUtf8(text))->setEnabled(an); };
  eintrag("Umbenennen", m.Umbenennen);
  eintrag("Symbol ändern", m.SymbolAendern);
  eintrag("Entfernen", m.Entfernen);
  eintrag("In neue Gruppe verschieben ...", m.Verschieben);
  eintrag("CAD-Files importieren", m.CadImportieren);
  return menue;
}

void CKoerperTreeCtrl::OnSelChanged() {
  if (!Vorschau) return;
  const QList<QTreeWidgetItem*> auswahl = selectedItems();
  QTreeWidgetItem* i = auswahl.isEmpty() ? nullptr : auswahl.front();
  if (i == nullptr || i->parent() == nullptr || ErmittleEintragsart(i, false, true) == -1) {
    Vorschau({}, {});
    return;
  }
  Vorschau(i->parent()->text(0).toStdString(), i->text(0).toStdString());
}

void CKoerperTreeCtrl::FuegeEin(QTreeWidgetItem* item) {
  if (item == nullptr || item->childCount() > 0 || item->parent() == nullptr) return;
  FuegeKatalogeintragEin(Zielstation, item->parent()->text(0).toStdString(), item->text(0).toStdString());
}

void CKoerperTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (VorDoppelklick) VorDoppelklick();
  QTreeWidgetItem* item = itemAt(event->pos());
  // While the station's property dialog is open nothing happens at all.
  if (KatalogOberflaeche().EigenschaftsdialogOffen(Zielstation)) return;
  if (item != nullptr && item->childCount() == 0) {
    FuegeEin(item);
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

void CKoerperTreeCtrl::startDrag(Qt::DropActions actions) {
  QTreeWidgetItem* i = currentItem();
  // Entries of every kind can be dropped into a scene window.
  if (i == nullptr || i->childCount() > 0 || i->parent() == nullptr || i->parent()->parent() == nullptr) return;
  auto* daten = new QMimeData;
  daten->setData(QString::fromUtf8(KatalogMimeTyp), QByteArray::fromStdString(KodiereZiehdaten(
                                                        i->parent()->text(0).toStdString(), i->text(0).toStdString())));
  auto* drag = new QDrag(this);
  drag->setMimeData(daten);
  drag->setPixmap(i->icon(0).pixmap(16, 16));
  drag->setHotSpot(QPoint(-15, -15));
  drag->exec(actions, Qt::CopyAction);
}
