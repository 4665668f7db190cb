/*
 * Shows the tables of parts, components and CAD files as one sorted tree and turns menu commands,
 * keys, in-place edits and drags into changes of the component and CAD tables. A change goes to
 * the table first; the tree follows, by a new label, a moved item, GleicheAn or a full FuelleBaum.
 * In-place renaming runs from edit through OnBeginLabelEdit and the delegate's editor to
 * OnEndLabelEdit, with m_bezeichnungVorher carrying the old label, which is the key into the
 * table. A drag runs from mousePressEvent through mouseMoveEvent and OnBeginDrag to
 * mouseReleaseEvent, and m_zieht tells these handlers whether one is under way.
 */
#include "catalog/ui/KoerperTreeCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>

#include "catalog/Katalogbaum.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogpflege.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/ui/BezeichnungAendernDlg.h"
#include "catalog/ui/GruppennameAendernDlg.h"
#include "catalog/ui/Katalogsymbolbilder.h"
#include "catalog/ui/SymbolWaehlenDlg.h"
#include "model/Globals.h"
#include "model/Meldung.h"

namespace {

constexpr int SymbolTeile = 0, SymbolKomponenten = 1, SymbolCad = 13, SymbolTeil = 2, SymbolKomponente = 17;

QTreeWidgetItem* Neu(QTreeWidgetItem* eltern, const std::string& text, int symbol) {
  auto* i = new QTreeWidgetItem(eltern, QStringList(QString::fromStdString(text)));
  i->setIcon(0, Katalogsymbolicon(symbol));
  // The flag goes to built-in parts and their groups as well; OnBeginLabelEdit is what keeps those
  // from being renamed. The roots are made without Neu and so do not get it here.
  i->setFlags(i->flags() | Qt::ItemIsEditable);
  return i;
}

// Takes a null parent and returns null for it, so that FindeEintrag can nest two calls without
// checking the group in between. Among children of equal text the first one wins.
QTreeWidgetItem* Kind(const QTreeWidgetItem* eltern, const std::string& text) {
  for (int i = 0; eltern != nullptr && i < eltern->childCount(); ++i)
    if (eltern->child(i)->text(0).toStdString() == text) return eltern->child(i);
  return nullptr;
}

// The in-place editor: at most 127 characters; what it ends with goes to
// the tree, which decides whether the item takes it.
class Beschriftungseditor : public QStyledItemDelegate {
 public:
  using Ende = std::function<void(const QModelIndex&, const QString&)>;
  Beschriftungseditor(QObject* eltern, Ende ende) : QStyledItemDelegate(eltern), m_ende(std::move(ende)) {}
  QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* e = QStyledItemDelegate::createEditor(eltern, option, index);
    if (auto* zeile = qobject_cast<QLineEdit*>(e)) zeile->setMaxLength(127);
    return e;
  }
  // Writes nothing to the model, unlike the base class. The item keeps its old text until
  // OnEndLabelEdit has renamed the table entry and sets the new one itself, so a refused name
  // needs no undoing.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (auto* zeile = qobject_cast<QLineEdit*>(editor)) m_ende(index, zeile->text());
  }

 private:
  Ende m_ende;
};

std::string Text(const QTreeWidgetItem* item) { return item->text(0).toStdString(); }

// Everything but 1 becomes CadFiles, so the caller must have ruled out kinds other than 1 and 2
// before.
Katalogart ArtVon(int art) { return art == 1 ? Katalogart::Komponenten : Katalogart::CadFiles; }

}  // namespace

CKoerperTreeCtrl::CKoerperTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setItemDelegate(new Beschriftungseditor(
      this, [this](const QModelIndex& index, const QString& text) { OnEndLabelEdit(itemFromIndex(index), text); }));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Entries are dragged into other groups by the tree itself.
  setDragEnabled(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setIconSize(QSize(16, 16));
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelChanged(); });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The commands act on the selection and not on the item under the pointer, so the clicked item
    // has to be selected first. A click on empty space keeps the selection, and the menu is then
    // the one for that item.
    if (QTreeWidgetItem* i = itemAt(p)) setCurrentItem(i);
    // One menu per click, at the pointer.
    QMenu* menue = ErzeugeKontextmenue(Auswahl(), this);
    if (menue == nullptr) return;
    menue->exec(viewport()->mapToGlobal(p));
    // exec returns only after the menu has closed. The tree is the menu's parent, so without this
    // each click would leave another menu behind until the tree itself goes.
    delete menue;
  });
  FuelleBaum();
}

// The drag picture is a window without a parent, so Qt does not delete it along with the tree. The
// QPointer is null when no picture exists, and deleting null does nothing.
CKoerperTreeCtrl::~CKoerperTreeCtrl() { delete m_ziehbild; }

// Rebuilds the whole tree from the three tables. clear() destroys every item, so a caller must
// carry texts and not item pointers across this call, as OnCadFileImportieren does.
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
  // After sorting, an item's position no longer matches its index in the table. This is why the
  // other methods look up the table index by name.
  SortiereBaum();
}

void CKoerperTreeCtrl::SortiereBaum() {
  for (int r = 0; r < topLevelItemCount(); ++r) {
    QTreeWidgetItem* wurzel = topLevelItem(r);
    wurzel->sortChildren(0, Qt::AscendingOrder);
    for (int g = 0; g < wurzel->childCount(); ++g) wurzel->child(g)->sortChildren(0, Qt::AscendingOrder);
  }
}

// Walks up from the item and puts each text in front, so the root comes first: an entry "Rad" in a
// group "Antrieb" below "Komponenten" gives {"Komponenten", "Antrieb", "Rad"}. A null item gives
// an empty path.
std::vector<std::string> CKoerperTreeCtrl::Pfad(const QTreeWidgetItem* item) const {
  std::vector<std::string> pfad;
  for (const QTreeWidgetItem* i = item; i != nullptr; i = i->parent())
    pfad.insert(pfad.begin(), i->text(0).toStdString());
  return pfad;
}

// The two flags say whether the item may count as a group, as an entry or as either. In this class
// 1 stands for the component catalogue, 2 for the CAD files and -1 for no match. The leading :: is
// needed because the member hides the free function of the same name.
int CKoerperTreeCtrl::ErmittleEintragsart(const QTreeWidgetItem* item, bool alsGruppe, bool alsEintrag) const {
  if (item == nullptr) return -1;
  return ::ErmittleEintragsart(Pfad(item), item->childCount() > 0, alsGruppe, alsEintrag);
}

void CKoerperTreeCtrl::ErmittleAuswahlpfad(std::string& wurzel, std::string& gruppe, std::string& eintrag) const {
  // Cleared before the early return, so that without a selection the caller does not go on with
  // texts from an earlier call.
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

QTreeWidgetItem* CKoerperTreeCtrl::FindeGruppe(const std::string& wurzel, const std::string& gruppe) const {
  for (int r = 0; r < topLevelItemCount(); ++r)
    if (topLevelItem(r)->text(0).toStdString() == wurzel) return Kind(topLevelItem(r), gruppe);
  return nullptr;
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
  // Making the item current also selects it, which brings up its preview through OnSelChanged.
  setCurrentItem(i);
  return true;
}

QMenu* CKoerperTreeCtrl::ErzeugeKontextmenue(const QTreeWidgetItem* item, QWidget* eltern) {
  // The item is judged twice, once as a group and once as an entry, because the commands differ
  // for the two. A command that does not fit is greyed out, not left out, so an opened menu has
  // the same five lines each time.
  const Kontextmenue m =
      ::ErmittleKontextmenue(ErmittleEintragsart(item, true, false), ErmittleEintragsart(item, false, true));
  if (!m.Oeffnet) return nullptr;
  auto* menue = new QMenu(eltern);
  auto eintrag = [this, menue](const char* text, bool an, void (CKoerperTreeCtrl::*befehl)()) {
    QAction* a = menue->addAction(QString::fromUtf8(text));
    a->setEnabled(an);
    connect(a, &QAction::triggered, this, befehl);
  };
  eintrag("Umbenennen", m.Umbenennen, &CKoerperTreeCtrl::OnUmbenennen);
  eintrag("Symbol ändern", m.SymbolAendern, &CKoerperTreeCtrl::OnSymbolAendern);
  eintrag("Entfernen", m.Entfernen, &CKoerperTreeCtrl::OnEntfernen);
  eintrag("In neue Gruppe verschieben ...", m.Verschieben, &CKoerperTreeCtrl::OnInNeueGruppeVerschieben);
  eintrag("CAD-Files importieren", m.CadImportieren, &CKoerperTreeCtrl::OnCadFileImportieren);
  return menue;
}

void CKoerperTreeCtrl::OnSelChanged() {
  if (!Vorschau) return;
  const QList<QTreeWidgetItem*> auswahl = selectedItems();
  QTreeWidgetItem* i = auswahl.isEmpty() ? nullptr : auswahl.front();
  // Roots, groups and an empty selection blank the preview, so it does not go on showing the entry
  // selected before.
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
  // The click before it must not open the editor afterwards.
  m_doppelklick = std::chrono::steady_clock::now();
  // This must run before Zielstation is read, both in the check for the open property dialog and
  // in FuegeEin, since the hook is what sets the target station.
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

QTreeWidgetItem* CKoerperTreeCtrl::Auswahl() const {
  const QList<QTreeWidgetItem*> auswahl = selectedItems();
  // An item can be current without being selected, for instance after the selection was cleared.
  // The selection has priority, and the result is null when there is neither.
  return auswahl.isEmpty() ? currentItem() : auswahl.front();
}

// Changes only the table; the caller sets the item's text when the result is 1.
// m_bezeichnungVorher must hold the old label before the call, which OnUmbenennen and
// OnBeginLabelEdit see to. An item with children is renamed as a group, one without as an entry of
// its parent's group.
int CKoerperTreeCtrl::BenenneUm(const std::string& neu, QTreeWidgetItem* item) {
  if (item == nullptr) return -1;
  const int art = ErmittleEintragsart(item, true, true);
  const bool gruppe = item->childCount() > 0;
  const std::string eltern = item->parent() != nullptr ? Text(item->parent()) : std::string();
  if (art == 1)
    return gruppe ? BenenneKomponentengruppeUm(m_bezeichnungVorher, neu)
                  : BenenneKomponenteUm(eltern, m_bezeichnungVorher, neu);
  if (art == 2)
    return gruppe ? BenenneCadGruppeUm(m_bezeichnungVorher, neu) : BenenneCadFileUm(eltern, m_bezeichnungVorher, neu);
  return -1;
}

void CKoerperTreeCtrl::OnUmbenennen() {
  QTreeWidgetItem* item = Auswahl();
  if (item == nullptr) return;
  CBezeichnungAendernDlg dlg;
  dlg.Bezeichnung = Text(item);
  m_bezeichnungVorher = dlg.Bezeichnung;
  if (dlg.DoModal() != IDOK) return;
  // The item takes the trimmed name, not the text as typed, because later lookups compare the
  // item's text with the name in the table.
  if (BenenneUm(dlg.Bezeichnung, item) == 1)
    item->setText(0, QString::fromStdString(TrimmeKatalogname(dlg.Bezeichnung)));
}

void CKoerperTreeCtrl::OnSymbolAendern() {
  QTreeWidgetItem* item = Auswahl();
  if (item == nullptr || ErmittleEintragsart(item, true, false) != 1) return;
  const KomponententabelleSatz& t = Komponententabelle;
  int g = 0;
  while (g < t.Gruppenanzahl && t.Gruppenname[g] != Text(item)) ++g;
  if (g == t.Gruppenanzahl) return;
  CSymbolWaehlenDlg dlg;
  dlg.Symbol = t.Symbol[g];
  if (dlg.DoModal() != IDOK) return;
  if (AendereGruppensymbol(Text(item), dlg.Symbol) == 1) item->setIcon(0, Katalogsymbolicon(dlg.Symbol));
}

void CKoerperTreeCtrl::OnEntfernen() { LoescheEintrag(Auswahl(), Meldungsart::JaNein, Antwort::Ja); }

// fragestil chooses the buttons and jaAntwort is the one answer that deletes; with any other
// answer nothing happens. The two must fit together, as Yes/No with Ja or OK/Cancel with Ok.
void CKoerperTreeCtrl::LoescheEintrag(QTreeWidgetItem* item, int fragestil, int jaAntwort) {
  // Groups do not count.
  if (item == nullptr || item->childCount() > 0 || item->parent() == nullptr) return;
  const int art = ErmittleEintragsart(item, false, true);
  if (art != 1 && art != 2) return;
  const std::string gruppe = Text(item->parent()), name = Text(item);
  const std::string frage = art == 1 ? LoeschfrageKomponente(name) : LoeschfrageCadFile(name);
  if (ZeigeMeldung(frage, fragestil | Meldungsart::Warnung) != jaAntwort) return;
  if (art == 1)
    LoescheKomponente(gruppe, name);
  else
    LoescheCadFile(gruppe, name);
  // The results of the deletions are not needed, since the tree is compared with what the tables
  // now hold. The item may be destroyed by this call and must not be used after it.
  GleicheAn();
}

// Only removes items and adds none, so new entries need FuelleBaum or an item of their own. The
// root of the built-in parts is passed over.
void CKoerperTreeCtrl::GleicheAn() {
  for (int r = 0; r < topLevelItemCount(); ++r) {
    QTreeWidgetItem* wurzel = topLevelItem(r);
    const bool komponenten = Text(wurzel) == WurzelKomponenten;
    if (!komponenten && Text(wurzel) != WurzelCadFiles) continue;
    // Runs backwards because deleting a group moves the later ones up by one, which would make a
    // forward loop skip a group.
    for (int i = wurzel->childCount() - 1; i >= 0; --i) {
      QTreeWidgetItem* gruppe = wurzel->child(i);
      const int anzahl = komponenten ? Komponententabelle.Gruppenanzahl : CadDateitabelle.Gruppenanzahl;
      const std::string* namen = komponenten ? Komponententabelle.Gruppenname : CadDateitabelle.Gruppenname;
      int g = 0;
      while (g < anzahl && namen[g] != Text(gruppe)) ++g;
      if (g == anzahl) {
        delete gruppe;
        continue;
      }
      // Counts how often each name is still in the table, so that equal names are matched one for
      // one. If the table holds "A" twice and the tree three times, the first two items use up the
      // count and the third is deleted. A name the table lacks starts at 0 and goes at once.
      std::map<std::string, int> offen;
      for (int e = 0; e < (komponenten ? Komponententabelle.Eintragsanzahl[g] : CadDateitabelle.Eintragsanzahl[g]); ++e)
        ++offen[komponenten ? Komponententabelle.Bezeichnung[g][e] : CadDateitabelle.Eintrag[g][e]];
      for (int c = 0; c < gruppe->childCount();) {
        int& n = offen[Text(gruppe->child(c))];
        if (n > 0) {
          --n;
          ++c;
        } else {
          // c stays as it is here, because the next child moves into the freed place.
          delete gruppe->child(c);
        }
      }
    }
  }
}

void CKoerperTreeCtrl::OnInNeueGruppeVerschieben() {
  QTreeWidgetItem* item = Auswahl();
  if (item == nullptr || item->childCount() > 0 || item->parent() == nullptr) return;
  const int art = ErmittleEintragsart(item, false, true);
  if (art != 1 && art != 2) return;
  CGruppennameAendernDlg dlg;
  dlg.Gruppenname = Text(item->parent());
  if (dlg.DoModal() != IDOK) return;
  // The table is changed before the tree. From here on the target's name is taken from the result
  // and not from the dialog, and NeueGruppe tells whether its item has still to be made or can be
  // found.
  const Gruppenwechsel w = VerschiebeInNeueGruppe(ArtVon(art), Text(item->parent()), Text(item), dlg.Gruppenname);
  const char* wurzel = art == 1 ? WurzelKomponenten : WurzelCadFiles;
  QTreeWidgetItem* ziel = nullptr;
  if (w.NeueGruppe) {
    QTreeWidgetItem* w0 = nullptr;
    for (int r = 0; r < topLevelItemCount(); ++r)
      if (Text(topLevelItem(r)) == wurzel) w0 = topLevelItem(r);
    if (w0 == nullptr) return;
    ziel = Neu(w0, w.Zielgruppe, art == 1 ? NeueKomponentengruppeSymbol : CadGruppensymbol);
  } else {
    ziel = FindeGruppe(wurzel, w.Zielgruppe);
  }
  if (w.Ergebnis == 1 && ziel != nullptr) VerschiebeItem(item, ziel);
}

void CKoerperTreeCtrl::OnCadFileImportieren() {
  QTreeWidgetItem* item = Auswahl();
  if (item == nullptr || ErmittleEintragsart(item, true, false) != 2) return;
  // Copied now because FuelleBaum destroys the item before the name is needed for the selection.
  const std::string gruppe = Text(item);
  const std::optional<std::string> pfad = services::FileChooser().Choose(CadImportAnfrage());
  if (!pfad) return;
  if (ImportiereCadFile(gruppe, *pfad) != 1) return;
  FuelleBaum();
  // The entry is looked up by the file name without folder and extension: "daten/Rad.stp" is
  // looked for as "Rad". If no entry has that text, the selection is left alone.
  SelektiereEintrag(WurzelCadFiles, gruppe, std::filesystem::path(*pfad).stem().string());
}

QTreeWidgetItem* CKoerperTreeCtrl::CopyBranch(QTreeWidgetItem* item, QTreeWidgetItem* eltern) {
  // clone also copies the children, the icon and the flags, so the copy can be edited like the
  // item it came from.
  QTreeWidgetItem* kopie = item->clone();
  eltern->addChild(kopie);
  return kopie;
}

void CKoerperTreeCtrl::VerschiebeItem(QTreeWidgetItem* item, QTreeWidgetItem* gruppe) {
  expandItem(gruppe);
  QTreeWidgetItem* kopie = CopyBranch(item, gruppe);
  // The old group has to be read before the item is deleted. It goes too once it is empty, because
  // an item without children is taken for an entry in much of this class.
  QTreeWidgetItem* alt = item->parent();
  delete item;
  if (alt != nullptr && alt->childCount() == 0) delete alt;
  setCurrentItem(kopie);
}

bool CKoerperTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* item) {
  // Built-in parts have no name of their own to change.
  const int art = ErmittleEintragsart(item, true, true);
  if (item == nullptr || (art != 1 && art != 2)) return false;
  m_bezeichnungVorher = Text(item);
  m_editiert = true;
  return true;
}

bool CKoerperTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
  // A message box during the rename takes the focus from the editor, which
  // then ends once more.
  if (!m_editiert || item == nullptr) return false;
  // Reset before BenenneUm, because the box can appear during that call. Resetting it afterwards
  // would let the second end of the editor start another rename.
  m_editiert = false;
  const std::string neu = TrimmeKatalogname(text.toStdString());
  if (neu.empty() || neu == m_bezeichnungVorher) return false;
  if (BenenneUm(neu, item) != 1) return false;
  item->setText(0, QString::fromStdString(neu));
  return true;
}

// Stands in front of Qt's own edit so that OnBeginLabelEdit can refuse an item and note its label.
// A trigger that is not enabled, or a call while an editor is open, goes straight to the base
// class and leaves both m_editiert and the old label untouched.
bool CKoerperTreeCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool startet = trigger == AllEditTriggers || (editTriggers() & trigger);
  if (!startet || state() == EditingState) return QTreeWidget::edit(index, trigger, event);
  // The delayed edit of a click that turned out to start a double click.
  if (trigger == AllEditTriggers && event == nullptr &&
      std::chrono::steady_clock::now() - m_doppelklick <
          2 * std::chrono::milliseconds(QApplication::doubleClickInterval()))
    return false;
  if (!OnBeginLabelEdit(itemFromIndex(index))) return false;
  const bool ok = QTreeWidget::edit(index, trigger, event);
  if (!ok) m_editiert = false;
  return ok;
}

void CKoerperTreeCtrl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) LoescheEintrag(Auswahl(), Meldungsart::OkCancel, Antwort::Ok);
  QTreeWidget::keyPressEvent(event);
}

void CKoerperTreeCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Null when the press hits empty space, and then no drag can start from it. The point is kept
    // to measure how far the pointer has moved since.
    m_gedrueckt = itemAt(event->pos());
    m_druckpunkt = event->pos();
  }
  QTreeWidget::mousePressEvent(event);
}

void CKoerperTreeCtrl::OnBeginDrag(QTreeWidgetItem* item, const QPoint& globalPos) {
  m_gezogen = item;
  m_ablageziel = nullptr;
  m_gezogeneArt = ErmittleEintragsart(item, false, true);
  // Leaves m_zieht false, and by that mouseMoveEvent knows that no drag began and hands the move
  // on to the base class.
  if (!IstZiehbar(m_gezogeneArt) || item->childCount() > 0) return;
  delete m_ziehbild;
  m_ziehbild = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  m_ziehbild->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_ziehbild->setPixmap(viewport()->grab(visualItemRect(item)));
  // The picture hangs 15 pixels right of and below the pointer.
  m_ziehbild->move(globalPos + QPoint(15, 15));
  m_ziehbild->show();
  // With the mouse grabbed, the moves and the release arrive here even when the pointer has left
  // the tree. BeendeZiehen must give it back.
  viewport()->grabMouse();
  m_zieht = true;
}

void CKoerperTreeCtrl::MarkiereAblageziel(QTreeWidgetItem* item) {
  if (item == m_ablageziel) return;
  if (m_ablageziel != nullptr) {
    // An empty QVariant removes the item's own colour, so it is drawn in the normal colours of the
    // tree again.
    m_ablageziel->setData(0, Qt::BackgroundRole, QVariant());
    m_ablageziel->setData(0, Qt::ForegroundRole, QVariant());
  }
  if (item != nullptr) {
    item->setBackground(0, palette().highlight());
    item->setForeground(0, palette().highlightedText());
    m_ablageziel = item;
  }
}

void CKoerperTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (m_zieht) {
    if (m_ziehbild != nullptr) m_ziehbild->move(event->globalPosition().toPoint() + QPoint(15, 15));
    QTreeWidgetItem* unter = itemAt(event->pos());
    // Only a group of the dragged entry's own catalogue is a target: a component, kind 1, finds
    // none among the CAD groups, kind 2. Elsewhere the picture is hidden, but the last fitting
    // group stays marked and remains the target.
    const bool gruppe = unter != nullptr && ErmittleEintragsart(unter, true, false) == m_gezogeneArt;
    if (gruppe) MarkiereAblageziel(unter);
    if (m_ziehbild != nullptr) m_ziehbild->setVisible(gruppe);
    return;
  }
  // A drag begins only after the pointer has moved far enough, so that a slightly shaky click
  // still selects. With a start distance of 10, a move of 6 across and 4 down is just enough.
  if ((event->buttons() & Qt::LeftButton) && m_gedrueckt != nullptr && state() != EditingState &&
      (event->pos() - m_druckpunkt).manhattanLength() >= QApplication::startDragDistance() &&
      m_gedrueckt->childCount() == 0 && IstZiehbar(ErmittleEintragsart(m_gedrueckt, false, true))) {
    OnBeginDrag(m_gedrueckt, event->globalPosition().toPoint());
    if (m_zieht) return;
  }
  QTreeWidget::mouseMoveEvent(event);
}

void CKoerperTreeCtrl::BeendeZiehen() {
  m_zieht = false;
  viewport()->releaseMouse();
  delete m_ziehbild;
  QTreeWidgetItem* ziel = m_ablageziel;
  MarkiereAblageziel(nullptr);
  if (ziel != nullptr) {
    ziel->setData(0, Qt::BackgroundRole, QVariant());
    ziel->setData(0, Qt::ForegroundRole, QVariant());
  }
  m_gedrueckt = nullptr;
}

void CKoerperTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_zieht) {
    m_gedrueckt = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
    return;
  }
  // Kept in locals so that the members can be cleared before the move, which deletes the dragged
  // item and perhaps its old group.
  QTreeWidgetItem* gezogen = m_gezogen;
  QTreeWidgetItem* ziel = m_ablageziel;
  const int art = m_gezogeneArt;
  BeendeZiehen();
  m_ablageziel = nullptr;
  m_gezogen = nullptr;
  // The last group highlighted, wherever the button goes up.
  if (ziel == nullptr || ErmittleEintragsart(ziel, true, false) != art || ziel == gezogen) return;
  const std::string quelle = Text(gezogen->parent()), name = Text(gezogen), gruppe = Text(ziel);
  if (quelle == gruppe) return;
  const int ergebnis = art == 1 ? VerschiebeKomponente(quelle, name, gruppe) : VerschiebeCadFile(quelle, name, gruppe);
  // The item moves only when the table has accepted the change; otherwise the tree stays as it
  // was.
  if (ergebnis == 1) VerschiebeItem(gezogen, ziel);
}
