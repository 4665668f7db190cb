/*
 * Shows the property page held by modell_ in Qt widgets and passes user actions back to it. A
 * typical action runs through Handle: Lies copies the widgets into modell_.z.Seite, the model
 * reacts, and Zeige writes the page back to the widgets. While Zeige works, zeigt_ is set, so the
 * signals its own changes raise do not reach the model. Some rows depend on the category and are
 * rebuilt when it changes; the others are built once. A small window class at the end owns one
 * dialog for each scene view.
 */
#include "catalog/ui/EigenschaftenDlg.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <memory>

#include "catalog/Eigenschaftsfenster.h"
#include "model/Globals.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Clicks beside the rows of the property list choose its last row.
class Listenklick : public QObject {
 public:
  // The list becomes the filter's QObject parent and deletes it, so the raw pointer to the list
  // stays valid for the filter's lifetime.
  Listenklick(QTreeWidget* liste, std::function<void()> daneben) : QObject(liste), liste_(liste), daneben_(daneben) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      // The filter sits on the viewport, so the mouse position is already in the coordinates
      // indexAt expects.
      if (!liste_->indexAt(m->position().toPoint()).isValid()) {
        daneben_();
        // The press is consumed: the callback may have cleared and refilled the list, and the
        // view's own handling could drop the row just selected.
        return true;
      }
    }
    return false;
  }

 private:
  QTreeWidget* liste_;
  std::function<void()> daneben_;
};

// The font of the dynamic controls: the system's GUI font at the 8 points
// the layout's pixel metrics were made for, else 8-point "Arial".
QFont DynamischeSchrift() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (f.family().isEmpty()) return QFont(QStringLiteral("Arial"), 8);
  f.setPointSize(8);
  return f;
}

}  // namespace

// Draws a 16 x 16 tree icon in code from the kind of entry. The body or component symbol comes
// first and the property mark last, so that the mark lies on top.
QIcon CEigenschaftenDlg::Baumbild(int bild) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  const QColor rand(40, 40, 40);
  // x and y are the upper left corner of the whole cube and a is the edge of its front face. Top
  // and side are set off by 2 pixels: Wuerfel(2, 3, 9, ...) has its front from x 2 to 11 and y 5
  // to 14, with the side reaching x 13.
  auto Wuerfel = [&](int x, int y, int a, QColor farbe) {
    // A small cube: front face, top and side in lighter and darker shades.
    g.setPen(rand);
    g.setBrush(farbe);
    g.drawRect(x, y + 2, a, a);
    const QPointF oben[] = {{double(x), double(y + 2)},
                            {double(x + 2), double(y)},
                            {double(x + a + 2), double(y)},
                            {double(x + a), double(y + 2)}};
    g.setBrush(farbe.lighter(140));
    g.drawPolygon(oben, 4);
    const QPointF seite[] = {{double(x + a), double(y + 2)},
                             {double(x + a + 2), double(y)},
                             {double(x + a + 2), double(y + a)},
                             {double(x + a), double(y + a + 2)}};
    g.setBrush(farbe.darker(140));
    g.drawPolygon(seite, 4);
  };
  switch (bild) {
    case BildKomponente:
    case BildKomponenteMitEigenschaften:
      // Three parts held together by a frame.
      g.setPen(QColor(0, 70, 160));
      g.setBrush(Qt::NoBrush);
      g.drawRect(0, 0, 15, 15);
      Wuerfel(2, 2, 4, QColor(70, 130, 220));
      Wuerfel(8, 2, 4, QColor(70, 130, 220));
      Wuerfel(5, 8, 4, QColor(70, 130, 220));
      break;
    case BildKoerper:
    case BildKoerperMitEigenschaften:
      Wuerfel(2, 3, 9, QColor(170, 170, 170));
      break;
    default:
      // The station itself: a floor plate.
      g.setPen(rand);
      g.setBrush(QColor(200, 180, 120));
      g.drawRect(1, 9, 14, 5);
      break;
  }
  if (bild == BildKomponenteMitEigenschaften || bild == BildKoerperMitEigenschaften) {
    // A green mark for "has properties".
    g.setPen(QColor(0, 90, 0));
    g.setBrush(QColor(40, 190, 60));
    g.drawEllipse(9, 9, 6, 6);
  }
  // Painting ends before the icon takes the pixmap.
  g.end();
  return QIcon(p);
}

// Sets just the titles here; the controls need measures and a font that OnInitDialog works out.
// The model keeps a pointer to the owner, so the owner must outlive the dialog.
CEigenschaftenDlg::CEigenschaftenDlg(Eigenschaftsbesitzer& besitzer, QWidget* parent)
    : CDialog(parent), modell_(&besitzer) {
  setWindowTitle(QStringLiteral("Eigenschaften festlegen"));
  setObjectName(QStringLiteral("Eigenschaften festlegen"));
}

CEigenschaftenDlg::~CEigenschaftenDlg() = default;

// The dialog owns the label. Qt does not show a child added to a window that is already visible,
// so labels made later need their own show().
QLabel* CEigenschaftenDlg::NeuerText(const QString& text, int links, int oben, int breite, int hoehe) {
  auto* l = new QLabel(text, this);
  l->setGeometry(links, oben, breite, hoehe);
  return l;
}

// Builds the fixed controls once. Positions are layout units scaled by masse_, which must
// therefore be set beforehand. Each control that is looked up later gets its id as object name,
// which is what Element searches for.
void CEigenschaftenDlg::Aufbauen() {
  const Seitenmasse& m = masse_;
  titel_ = NeuerText(QString(), m.X(10), m.Y(10), m.X(260), m.Y(16));
  titel_->setObjectName(QString::number(IdTitel));
  baum_ = new QTreeWidget(this);
  baum_->setObjectName(QString::number(IdBaum));
  baum_->setHeaderHidden(true);
  baum_->setGeometry(m.X(10), m.Y(30), m.X(258), m.Y(470));
  baum_->setIconSize(QSize(16, 16));

  NeuerText(QStringLiteral("Verfügbare Eigenschaften:"), m.X(278), m.Y(10), m.X(300), m.Y(16));
  kategorie_ = new QComboBox(this);
  kategorie_->setObjectName(QString::number(IdKategorie));
  kategorie_->setGeometry(m.X(278), m.Y(28), m.X(399), m.Y(22));
  // Entries are added in the order of the category values, so the index handed to
  // OnSelchangeKategorie counts from KategorieTranslation.
  for (int k = KategorieTranslation; k <= KategorieQuelleSenke; ++k) kategorie_->addItem(Q(Kategorietext(k)));
  NeuerText(QStringLiteral("Projektierte Eigenschaften (Anzeige) :"), m.X(278), m.Y(58), m.X(300), m.Y(16));
  liste_ = new QTreeWidget(this);
  liste_->setObjectName(QString::number(IdListe));
  liste_->setRootIsDecorated(false);
  liste_->setSelectionMode(QAbstractItemView::SingleSelection);
  liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
  liste_->setAllColumnsShowFocus(true);
  liste_->setGeometry(m.X(278), m.Y(76), m.X(399), m.Y(108));
  liste_->header()->setStretchLastSection(false);
  // Mouse presses go to the viewport of a Qt item view, not to the view itself, so the filter is
  // installed there.
  liste_->viewport()->installEventFilter(
      new Listenklick(liste_, [this] { Handle([this] { modell_.OnItemchangedListe(-1); }); }));

  NeuerText(QStringLiteral("Ausgew. Eigenschaft"), m.X(278), m.Y(194), m.X(200), m.Y(16));
  loeschen_ = new QPushButton(QStringLiteral("Eigenschaft löschen"), this);
  loeschen_->setObjectName(QString::number(IdLoeschen));
  loeschen_->setGeometry(m.X(537), m.Y(190), m.X(140), m.Y(24));

  // One caption with its input field. The caption sits 3 units lower to line up with the text in
  // the field: at oben = 218 the label starts at 221.
  auto Feld = [&](const QString& text, int id, int oben, int breite) {
    NeuerText(text, m.X(278), m.Y(oben + 3), m.X(113), m.Y(16));
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    e->setGeometry(m.X(413), m.Y(oben), m.X(breite), m.Y(22));
    return e;
  };
  bezeichnung_ = Feld(QStringLiteral("Bezeichnung"), IdBezeichnung, 218, 264);
  bmk_ = Feld(QStringLiteral("BMK"), IdBMK, 244, 120);
  NeuerText(QStringLiteral("(Max. 16 Zeichen)"), m.X(540), m.Y(247), m.X(137), m.Y(16));
  kommentar_ = Feld(QStringLiteral("Kommentar"), IdKommentar, 270, 264);

  // The widgets of this row and of the speed row below share the same place in the window. They
  // are collected in two lists so that Zeige can show or hide each row as a whole.
  schaltbewegung_.push_back(NeuerText(QStringLiteral("Schaltbewegung"), m.X(278), m.Y(299), m.X(113), m.Y(16)));
  schaltbewegung_.push_back(NeuerText(QStringLiteral(":"), m.X(398), m.Y(299), m.X(13), m.Y(16)));
  transl_ = new QRadioButton(QStringLiteral("Transl."), this);
  transl_->setObjectName(QString::number(IdTransl));
  transl_->setGeometry(m.X(413), m.Y(297), m.X(70), m.Y(20));
  rotat_ = new QRadioButton(QStringLiteral("Rotat."), this);
  rotat_->setObjectName(QString::number(IdRotat));
  rotat_->setGeometry(m.X(485), m.Y(297), m.X(70), m.Y(20));
  auto* gruppe = new QButtonGroup(this);
  gruppe->addButton(transl_);
  gruppe->addButton(rotat_);
  schaltweg_ = new QLineEdit(this);
  schaltweg_->setObjectName(QString::number(IdSchaltweg));
  schaltweg_->setGeometry(m.X(560), m.Y(296), m.X(70), m.Y(22));
  schaltbewegung_.insert(schaltbewegung_.end(), {transl_, rotat_, schaltweg_});
  schaltbewegung_.push_back(NeuerText(QStringLiteral("[mm/°]"), m.X(634), m.Y(299), m.X(43), m.Y(16)));

  geschwindigkeitszeile_.push_back(NeuerText(QStringLiteral("Geschwindigkeit"), m.X(278), m.Y(299), m.X(113), m.Y(16)));
  geschwindigkeitszeile_.push_back(NeuerText(QStringLiteral(":"), m.X(398), m.Y(299), m.X(13), m.Y(16)));
  geschwindigkeit_ = new QSlider(Qt::Horizontal, this);
  geschwindigkeit_->setObjectName(QString::number(IdGeschwindigkeit));
  geschwindigkeit_->setRange(0, 10);
  geschwindigkeit_->setPageStep(1);
  geschwindigkeit_->setTickPosition(QSlider::TicksBelow);
  geschwindigkeit_->setGeometry(m.X(413), m.Y(294), m.X(190), m.Y(28));
  prozent_ = NeuerText(QStringLiteral("100 %"), m.X(610), m.Y(299), m.X(67), m.Y(16));
  prozent_->setObjectName(QString::number(IdProzent));
  geschwindigkeitszeile_.insert(geschwindigkeitszeile_.end(), {geschwindigkeit_, prozent_});

  frei_ = new QCheckBox(QStringLiteral("Teil ist frei und unterliegt Gravitation"), this);
  frei_->setObjectName(QString::number(IdFrei));
  frei_->setGeometry(m.X(278), m.Y(440), m.X(399), m.Y(20));
  keineKollision_ = new QCheckBox(QStringLiteral("Unterliegt nicht der Kollisonskontrolle"), this);
  keineKollision_->setObjectName(QString::number(IdKeineKollision));
  keineKollision_->setGeometry(m.X(278), m.Y(462), m.X(399), m.Y(20));

  uebernehmen_ = new QPushButton(QStringLiteral("Eigenschaft übernehmen"), this);
  uebernehmen_->setObjectName(QString::number(IdUebernehmen));
  uebernehmen_->setGeometry(m.X(413), m.Y(490), m.X(150), m.Y(26));
  beenden_ = new QPushButton(QStringLiteral("Beenden"), this);
  beenden_->setObjectName(QString::number(IDCANCEL));
  beenden_->setGeometry(m.X(577), m.Y(490), m.X(100), m.Y(26));
  standard_ = new QPushButton(this);
  standard_->setObjectName(QString::number(IDOK));
  standard_->hide();
  // A focused auto-default button would take Return as a click; switched off, the key travels on
  // to keyPressEvent and means OK.
  for (QPushButton* b : {loeschen_, uebernehmen_, beenden_, standard_}) b->setAutoDefault(false);
  setFixedSize(m.X(690), m.Y(528));

  // Each item carries its index in modell_.Baum. Without a current item the model gets -1.
  connect(baum_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    Handle([&] { modell_.OnSelchangedTree(item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1); });
  });
  // activated is raised by the user's choice alone, not by setCurrentIndex, unlike the index
  // signals of the dynamic lists.
  connect(kategorie_, &QComboBox::activated, this,
          [this](int index) { Handle([&] { modell_.OnSelchangeKategorie(index); }); });
  connect(liste_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> gewaehlt = liste_->selectedItems();
    const int zeile = gewaehlt.isEmpty() ? -1 : liste_->indexOfTopLevelItem(gewaehlt.front());
    Handle([&] { modell_.OnItemchangedListe(zeile); });
  });
  connect(loeschen_, &QPushButton::clicked, this, [this] { Handle([this] { modell_.OnEigenschaftLoeschen(); }); });
  connect(uebernehmen_, &QPushButton::clicked, this, [this] { Handle([this] { modell_.OnPropsUebernehmen(); }); });
  connect(frei_, &QCheckBox::clicked, this, [this] { Handle([this] { modell_.OnFrei(); }); });
  connect(keineKollision_, &QCheckBox::clicked, this, [this] { Handle([this] { modell_.OnKeineKollision(); }); });
  connect(beenden_, &QPushButton::clicked, this, [this] { OnCancel(); });
  // The slider bypasses Handle, so dragging it does not redraw the whole page at each step. The
  // value is stored directly, unless Zeige itself is moving the slider.
  connect(geschwindigkeit_, &QSlider::valueChanged, this, [this](int wert) {
    prozent_->setText(Q(Geschwindigkeitstext(wert)));
    if (!zeigt_) modell_.z.Seite.Geschw = wert;
  });
}

// Enters the box in two places: dynamisch_, from which it is removed on the next rebuild, and
// listen_, where it is found by id.
QComboBox* CEigenschaftenDlg::NeueListe(int id, int links, int oben, int breite, bool editierbar) {
  auto* box = new QComboBox(this);
  box->setObjectName(QString::number(id));
  box->setEditable(editierbar);
  box->setFont(dynamischeSchrift_);
  box->setMaxVisibleItems(8);
  box->setGeometry(links, oben, breite, masse_.Zeilenhoehe);
  box->show();
  dynamisch_.push_back(box);
  listen_[id] = box;
  return box;
}

// Removes the rows of the previous category. A rebuild can start inside a signal of one of these
// boxes, so deletion is put off until control is back in the event loop. Hiding them at once keeps
// old and new rows from overlapping, and the emptied maps keep later lookups off the dying
// widgets.
void CEigenschaftenDlg::LeereDynamischeZeilen() {
  for (QWidget* w : dynamisch_) w->deleteLater();
  for (QWidget* w : dynamisch_) w->hide();
  dynamisch_.clear();
  listen_.clear();
  takten_ = nullptr;
}

void CEigenschaftenDlg::BaueDynamischeZeilen() {
  LeereDynamischeZeilen();
  const Eigenschaftsseite& s = modell_.z.Seite;
  // The template's column is too narrow for some captions in some fonts.
  const QFontMetrics schrift(dynamischeSchrift_);
  int breitester = 0;
  // The widest caption plus 2 pixels sets the caption column, measured in the font the labels will
  // really use.
  for (const std::string& t : s.Zeilentitel) breitester = std::max(breitester, schrift.horizontalAdvance(Q(t)) + 2);
  const Seitenmasse m = ZeilenFuerSchrift(masse_, breitester, schrift.height());
  // Remembered so that Zeige rebuilds the rows on a change of category and otherwise just refills
  // them.
  gebauteKategorie_ = s.Kategorie;
  // Row k takes its list from here and its id from the array below, so both must keep the same
  // order.
  const Seitenliste* listen[Seitenzeilen] = {&s.Art, &s.Liste123, &s.Liste124, &s.Liste125};
  const int ids[Seitenzeilen] = {IdArt, IdListe123, IdListe124, IdListe125};
  const int drittel = m.ListeBreite / 3;
  for (int k = 0; k < Seitenzeilen; ++k) {
    // An absent row leaves a gap: the others are placed by k and do not move up.
    if (!listen[k]->Vorhanden) continue;
    QLabel* titel = NeuerText(Q(s.Zeilentitel[k]), m.TitelLinks, m.TitelOben(k), m.TitelBreite, m.TitelHoehe);
    QLabel* punkt =
        NeuerText(QStringLiteral(":"), m.DoppelpunktLinks, m.TitelOben(k), m.DoppelpunktBreite, m.DoppelpunktHoehe);
    for (QLabel* l : {titel, punkt}) {
      l->setFont(dynamischeSchrift_);
      l->show();
      dynamisch_.push_back(l);
    }
    const int oben = m.ListenOben(k);
    // Checkbox and list share the row. With a width of 300 the checkbox gets 100, and the list
    // starts at 110 and is 190 wide, so it ends flush with the rows below.
    if (k == 0 && s.TaktenVorhanden) {
      takten_ = new QCheckBox(QStringLiteral("Takten"), this);
      takten_->setObjectName(QString::number(IdTakten));
      takten_->setFont(dynamischeSchrift_);
      takten_->setGeometry(m.ListeLinks, oben, drittel, m.Zeilenhoehe);
      takten_->show();
      dynamisch_.push_back(takten_);
      NeueListe(IdArt, m.ListeLinks + drittel + 10, oben, m.ListeBreite - drittel - 10, false);
    } else if (k == 3 && s.Liste126.Vorhanden) {
      // Two editable lists and a hint share this row. With a width of 300 the lists are 96 wide at
      // 0 and 100, and the hint takes 96 from 204 on.
      NeueListe(IdListe125, m.ListeLinks, oben, drittel - 4, true);
      NeueListe(IdListe126, m.ListeLinks + drittel, oben, drittel - 4, true);
      QLabel* hinweis = NeuerText(QStringLiteral("[neg,pos]"), m.ListeLinks + 2 * drittel + 4, oben + 3,
                                  m.ListeBreite - 2 * drittel - 4, m.TitelHoehe);
      hinweis->setFont(dynamischeSchrift_);
      hinweis->show();
      dynamisch_.push_back(hinweis);
    } else {
      NeueListe(ids[k], m.ListeLinks, oben, m.ListeBreite, false);
    }
  }
  // currentIndexChanged is also raised when Zeige fills the boxes; Handle drops those calls
  // because zeigt_ is set then. The connections vanish with the boxes, so each rebuild makes them
  // anew.
  connect(listen_[IdArt], &QComboBox::currentIndexChanged, this,
          [this] { Handle([this] { modell_.OnSelchangeArt(); }); });
  if (QComboBox* b = Kombination(IdListe123))
    connect(b, &QComboBox::currentIndexChanged, this, [this] { Handle([this] { modell_.OnSelchangeAusloesung(); }); });
}

// Looks among the dynamic lists first, then at the optional checkbox, and last among the child
// widgets by object name. Null means that the current page has no such control.
QWidget* CEigenschaftenDlg::Element(int id) const {
  auto it = listen_.find(id);
  if (it != listen_.end()) return it->second;
  if (id == IdTakten) return takten_;
  return findChild<QWidget*>(QString::number(id));
}

bool CEigenschaftenDlg::OnInitDialog() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the usual 96 dots per inch are assumed. Measures and font come before
  // Aufbauen, which lays out the controls with them.
  masse_ = BerechneSeitenmasse(screen != nullptr ? screen->logicalDotsPerInchX() : 96.0, Anwendungsdaten.LogPixelX);
  dynamischeSchrift_ = DynamischeSchrift();
  // The template's controls use the same font, so the fixed rows meet the dynamic ones.
  setFont(dynamischeSchrift_);
  // On a later opening the controls already exist and are reused; building them again would stack
  // a second set on top.
  if (titel_ == nullptr) Aufbauen();
  modell_.Initialisiere(modell_.Besitzer != nullptr ? modell_.Besitzer->Station() : 0);
  // Marks the dynamic rows as not built, so the Zeige below creates them for the freshly
  // initialised page.
  gebauteKategorie_ = -2;
  Zeige();
  StartePumpe();
  return true;
}

// Common path for user actions. Calls raised by the dialog's own display work, or after the model
// has closed, are ignored. The widgets are read before f runs, so the model decides on what the
// user currently sees. The closed state is tested again afterwards, because f may have closed the
// model and there is then nothing left to show.
template <class F>
void CEigenschaftenDlg::Handle(F&& f) {
  if (zeigt_ || modell_.Geschlossen()) return;
  Lies();
  f();
  if (!modell_.Geschlossen()) Zeige();
}

void CEigenschaftenDlg::Lies() {
  Eigenschaftsseite& s = modell_.z.Seite;
  s.Bezeichnung = bezeichnung_->text().toStdString();
  s.BMK = bmk_->text().toStdString();
  s.Kommentar = kommentar_->text().toStdString();
  s.Schaltweg = schaltweg_->text().toStdString();
  // Only the second button is asked, so the page stays on translation as long as "Rotat." is not
  // checked.
  s.Transl = !rotat_->isChecked();
  s.Geschw = geschwindigkeit_->value();
  // Without the checkbox the model's value is left as it was.
  if (takten_ != nullptr) s.Takten = takten_->isChecked();
  const std::pair<int, Seitenliste*> listen[] = {{IdArt, &s.Art},
                                                 {IdListe123, &s.Liste123},
                                                 {IdListe124, &s.Liste124},
                                                 {IdListe125, &s.Liste125},
                                                 {IdListe126, &s.Liste126}};
  for (const auto& [id, liste] : listen) {
    QComboBox* box = Kombination(id);
    // Lists the current category does not have keep their stored choice and text.
    if (box == nullptr) continue;
    liste->Auswahl = box->currentIndex();
    // In an editable list the text is read separately, since a typed value need not be one of the
    // entries.
    if (liste->Editierbar) liste->Text = box->currentText().toStdString();
  }
}

void CEigenschaftenDlg::ZeigeListe(QComboBox* box, const Seitenliste& l) {
  if (box == nullptr) return;
  box->clear();
  for (const std::string& e : l.Eintraege) box->addItem(Q(e));
  // Set even when it is -1, because Qt selects the first entry by itself once an empty box
  // receives one.
  box->setCurrentIndex(l.Auswahl);
  // Must follow the index, which overwrites the edit line: with the entries 10 and 20, index 0 and
  // the text 15, the box would otherwise show 10.
  if (l.Editierbar) box->setEditText(Q(l.Text));
  box->setEnabled(l.Aktiv);
}

// Brings the tree in line with modell_.Baum. It is rebuilt when the items no longer match the
// model's entries; otherwise they stay, and with them what the user has folded or scrolled.
void CEigenschaftenDlg::ZeigeBaum() {
  const std::vector<Baumeintrag>& b = modell_.Baum;
  bool gleich = baum_->topLevelItemCount() == (b.empty() ? 0 : 1);
  std::vector<QTreeWidgetItem*> items;
  if (gleich) {
    for (QTreeWidgetItemIterator it(baum_); *it != nullptr; ++it) items.push_back(*it);
    gleich = items.size() == b.size();
    // The iterator visits a parent before its children, from top to bottom. The stored indices
    // match this walk when the model lists its entries in the same order.
    for (std::size_t i = 0; gleich && i < b.size(); ++i) gleich = items[i]->data(0, Qt::UserRole).toInt() == int(i);
  }
  if (!gleich) {
    baum_->clear();
    items.clear();
    for (std::size_t i = 0; i < b.size(); ++i) {
      // A parent must come before its children in the model's list, as its item is taken from
      // those already created.
      QTreeWidgetItem* item = b[i].Eltern < 0 ? new QTreeWidgetItem(baum_)
                                              : new QTreeWidgetItem(items[static_cast<std::size_t>(b[i].Eltern)]);
      item->setText(0, Q(b[i].Text));
      item->setData(0, Qt::UserRole, static_cast<int>(i));
      items.push_back(item);
    }
    baum_->expandAll();
  }
  // Icons are renewed even if the tree stays, because an entry can gain or lose its property mark
  // without a change of structure.
  for (std::size_t i = 0; i < b.size(); ++i) items[i]->setIcon(0, Baumbild(b[i].Bild));
  if (modell_.Baumauswahl >= 0 && modell_.Baumauswahl < static_cast<int>(items.size()))
    baum_->setCurrentItem(items[static_cast<std::size_t>(modell_.Baumauswahl)]);
}

// Refills the property table from scratch, columns included, since these come from the page as
// well. The stored row is selected again when it exists; otherwise nothing is selected.
void CEigenschaftenDlg::ZeigeEigenschaftsliste() {
  const Eigenschaftsseite& s = modell_.z.Seite;
  QStringList titel;
  for (const Listenspalte& sp : s.Spalten) titel << Q(sp.Titel);
  liste_->clear();
  liste_->setColumnCount(static_cast<int>(s.Spalten.size()));
  liste_->setHeaderLabels(titel);
  for (std::size_t c = 0; c < s.Spalten.size(); ++c) liste_->setColumnWidth(static_cast<int>(c), s.Spalten[c].Breite);
  for (const std::vector<std::string>& zeile : s.Zeilen) {
    auto* item = new QTreeWidgetItem(liste_);
    for (std::size_t c = 0; c < zeile.size(); ++c) item->setText(static_cast<int>(c), Q(zeile[c]));
  }
  if (s.Zeilenauswahl >= 0 && s.Zeilenauswahl < liste_->topLevelItemCount())
    liste_->topLevelItem(s.Zeilenauswahl)->setSelected(true);
}

// Writes the whole page into the widgets. The flag stays set from the first change to the last,
// and every path must reset it, or the dialog would ignore its user from then on.
void CEigenschaftenDlg::Zeige() {
  zeigt_ = true;
  const Eigenschaftsseite& s = modell_.z.Seite;
  // Comes before the lists are filled, since the new category may have other boxes than the old
  // one.
  if (s.Kategorie != gebauteKategorie_) BaueDynamischeZeilen();
  titel_->setText(Q(modell_.Stationstitel));
  ZeigeBaum();
  kategorie_->setCurrentIndex(s.Kategorieauswahl);
  ZeigeEigenschaftsliste();
  bezeichnung_->setText(Q(s.Bezeichnung));
  bmk_->setText(Q(s.BMK));
  kommentar_->setText(Q(s.Kommentar));
  for (QLineEdit* e : {bezeichnung_, bmk_, kommentar_}) e->setEnabled(s.FelderAktiv);
  ZeigeListe(Kombination(IdArt), s.Art);
  ZeigeListe(Kombination(IdListe123), s.Liste123);
  ZeigeListe(Kombination(IdListe124), s.Liste124);
  ZeigeListe(Kombination(IdListe125), s.Liste125);
  ZeigeListe(Kombination(IdListe126), s.Liste126);
  if (takten_ != nullptr) {
    takten_->setChecked(s.Takten);
    takten_->setEnabled(s.TaktenAktiv);
  }
  for (QWidget* w : schaltbewegung_) w->setVisible(s.SchaltSichtbar);
  schaltweg_->setText(Q(s.Schaltweg));
  transl_->setChecked(s.Transl);
  // Qt does not let the checked button of an exclusive group be unchecked directly; it gives way
  // when the other is checked. Setting both covers either direction.
  rotat_->setChecked(!s.Transl);
  for (QWidget* w : geschwindigkeitszeile_) w->setVisible(s.GeschwSichtbar);
  geschwindigkeit_->setValue(s.Geschw);
  geschwindigkeit_->setEnabled(s.GeschwAktiv);
  // Set explicitly, because the slider raises no signal when its value stays the same.
  prozent_->setText(Q(Geschwindigkeitstext(s.Geschw)));
  frei_->setChecked(s.Frei);
  frei_->setEnabled(s.FreiAktiv);
  keineKollision_->setChecked(s.KeineKollision);
  keineKollision_->setEnabled(ElementVorhanden(modell_.z));
  uebernehmen_->setEnabled(s.UebernehmenAktiv);
  loeschen_->setEnabled(s.LoeschenAktiv);
  // From here on widget signals count as user input again.
  zeigt_ = false;
}

void CEigenschaftenDlg::keyPressEvent(QKeyEvent* e) {
  // Key_Return is the main key and Key_Enter the one on the number pad. Both are handled here and
  // not passed on to the base class.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnOK();
    return;
  }
  CDialog::keyPressEvent(e);
}

void CEigenschaftenDlg::OnOK() {
  if (zeigt_) return;
  // Reads the widgets a last time, so that text typed since the last action reaches the model
  // before it handles OK.
  Lies();
  modell_.OnOK();
  KillTimer(PumpTimer);
  hide();
}

// Does not call Lies: what was typed since the last handled action is left unread. Like OnOK, it
// hides the dialog and does not delete it.
void CEigenschaftenDlg::OnCancel() {
  modell_.OnCancel();
  KillTimer(PumpTimer);
  hide();
}

// Closing from outside, as used by the window class below; the model is told so through its own
// call, apart from OK and cancel.
void CEigenschaftenDlg::Schliessen() {
  modell_.Schliessen();
  KillTimer(PumpTimer);
  hide();
}

namespace {

// The window of one scene view's dialog.
class EigenschaftenFenster final : public Eigenschaftsfenster {
 public:
  explicit EigenschaftenFenster(Eigenschaftsbesitzer& besitzer) : besitzer_(besitzer) {}
  ~EigenschaftenFenster() override { ZerstoereFenster(); }
  bool Oeffne() override {
    // An existing dialog is kept, so repeated calls do not create a second one.
    if (dlg_ != nullptr) return true;
    QWidget* haupt = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(w) != nullptr) haupt = w;
    dlg_ = new CEigenschaftenDlg(besitzer_);
    if (!dlg_->Create(haupt)) {
      // Deleting the dialog also empties the QPointer, so HatFenster is false again and a later
      // call can make a new attempt.
      delete dlg_.data();
      return false;
    }
    return true;
  }
  // Also true while the dialog is merely hidden.
  bool HatFenster() const override { return dlg_ != nullptr; }
  void Schliessen() override {
    if (dlg_ != nullptr) dlg_->Schliessen();
  }
  void ZerstoereFenster() override {
    // Deletion is deferred in case the call comes from one of the dialog's own handlers. The
    // pointer is cleared at once, because a QPointer becomes null by itself only when the object
    // is really gone.
    if (dlg_ != nullptr) dlg_->deleteLater();
    dlg_ = nullptr;
  }

 private:
  Eigenschaftsbesitzer& besitzer_;
  // A Qt parent may delete the dialog first; the QPointer then turns null instead of dangling.
  QPointer<CEigenschaftenDlg> dlg_;
};

}  // namespace

// Registers how a property window is made for an owner. The factory returns the window object
// without a dialog; that is created by Oeffne.
void InstalliereEigenschaftenDlg() {
  SetzeEigenschaftsfensterbau(
      [](Eigenschaftsbesitzer& besitzer) { return std::make_unique<EigenschaftenFenster>(besitzer); });
}
