/*
 * Shows a robot's teach points as a table and turns the buttons into calls on the teach functions,
 * which change the Roboterdaten; the affected row or the whole list is then written again from
 * that data. m_zeile is the selected point, or -1, and decides which buttons are enabled. m_fuellt
 * is set while code fills the controls, so that their handlers ignore the changes. A timer watches
 * the robot's Fahrauftrag and frees the move button once it is back at -1. The opener must set
 * m_roboter before OnInitDialog, because the handlers use it unchecked.
 */
#include "robotops/ui/TeachlistDlg.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Teachliste.h"
#include "robotops/ui/TeachlistEditDlg.h"

namespace {

// The robot data holds its texts in Windows-1252, while Qt and the edit dialog work with UTF-8;
// Gespeichert goes the other way.
QString Anzeige(const std::string& cp1252) { return QString::fromStdString(text::Cp1252ToUtf8(cp1252)); }
std::string Gespeichert(const std::string& utf8) { return text::Utf8ToCp1252(utf8); }

// The position in this table is the value of m_interpolation, since the combo box index is stored
// directly; a new entry must keep to that order.
const char* const Interpolationsnamen[4] = {"ohne", "PtP", "Linear", "Zirkular"};

// Range, selection and file output are switched off because Drucke puts out the whole list.
bool ZeigeDruckdialog(QPrinter& drucker, QWidget* eltern) {
  QPrintDialog dlg(&drucker, eltern);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
  return dlg.exec() == QDialog::Accepted;
}

// The print metrics from the printer's dots per inch; a printer that gives
// none prints as one of 300.
struct Druckmass {
  // Lines are a fifth of an inch and column units two thirds of an inch, in whole dots: at 300
  // dots per inch, zeile is 60 and einheit 200. The margins are one percent of the page's width
  // and height.
  explicit Druckmass(QPrinter& d) {
    q = d.resolution() > 0 ? d.resolution() : 300;
    zeile = q / 5;
    einheit = 2 * q / 3;
    breite = d.width();
    hoehe = d.height();
    randX = breite / 100;
    randY = hoehe / 100;
  }
  int q, zeile, einheit, breite, hoehe, randX, randY;
};

}  // namespace

std::function<bool(QPrinter&, QWidget*)> CTeachlistDlg::Druckdialog = ZeigeDruckdialog;

CTeachlistDlg::CTeachlistDlg(QWidget* parent) : CDialog(parent) {}

CTeachlistDlg::~CTeachlistDlg() { KillTimer(PumpTimer); }

// The opener's kinematics win; without them the shared Robotkinematik is used.
Teachkinematik& CTeachlistDlg::Kinematik() { return m_kinematik != nullptr ? *m_kinematik : Robotkinematik(); }

void CTeachlistDlg::Baue() {
  auto* spalte = new QVBoxLayout(this);
  m_liste = new QTableWidget;
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
  m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_liste->setWordWrap(false);
  m_liste->verticalHeader()->hide();
  m_liste->setMinimumSize(860, 340);
  spalte->addWidget(m_liste);
  auto* unten = new QHBoxLayout;
  spalte->addLayout(unten);
  auto* wahl = new QHBoxLayout;
  // The box is passed as a reference to the member pointer, so the new combo box lands directly in
  // the member.
  auto beschriftet = [&](const char* text, QComboBox*& c) {
    wahl->addWidget(new QLabel(QString::fromUtf8(text)));
    c = new QComboBox;
    c->setMinimumWidth(110);
    wahl->addWidget(c);
  };
  beschriftet("Koordinatensystem:", m_koordinaten);
  beschriftet("Interpolation:", m_interpolationen);
  beschriftet("Stützpunkt:", m_stuetzpunkte);
  unten->addLayout(wahl);
  unten->addStretch();
  unten->addWidget(new QLabel(QStringLiteral("Ausgewählte Position ...")));
  auto knopf = [&](const char* text) {
    auto* k = new QPushButton(QString::fromUtf8(text));
    // Keeps the Enter key from pressing one of these buttons.
    k->setAutoDefault(false);
    unten->addWidget(k);
    return k;
  };
  m_teachen = knopf("Teachen");
  m_anfahren = knopf("Anfahren");
  m_editieren = knopf("Editieren");
  m_loeschen = knopf("Löschen");
  m_drucken = knopf("Drucken");
  connect(m_teachen, &QPushButton::clicked, this, [this] { OnTeachen(); });
  connect(m_anfahren, &QPushButton::clicked, this, [this] { OnAnfahren(); });
  connect(m_editieren, &QPushButton::clicked, this, [this] { OnEditieren(); });
  connect(m_loeschen, &QPushButton::clicked, this, [this] { OnLoeschen(); });
  connect(m_drucken, &QPushButton::clicked, this, [this] { OnDrucken(); });
  // activated comes only when the user picks an entry, whereas itemSelectionChanged below also
  // comes from code; that is why the list needs m_fuellt.
  connect(m_koordinaten, &QComboBox::activated, this, [this] { OnKoordinatensystem(); });
  connect(m_interpolationen, &QComboBox::activated, this, [this] { OnInterpolation(); });
  connect(m_stuetzpunkte, &QComboBox::activated, this, [this] { OnStuetzpunkt(); });
  connect(m_liste, &QTableWidget::itemSelectionChanged, this, [this] { OnAuswahlGeaendert(); });
}

bool CTeachlistDlg::OnInitDialog() {
  if (m_roboter == nullptr) return false;
  // The controls are built once, so the dialog can be initialised again with its widgets kept.
  if (m_liste == nullptr) Baue();
  Roboterdaten& r = *m_roboter;
  // Bottom right of the main window, where it does not hide the scene.
  if (QWidget* haupt = parentWidget() != nullptr ? parentWidget()->window() : nullptr) {
    // The size must be settled first, since the position is computed from width() and height().
    adjustSize();
    const QRect f = haupt->frameGeometry();
    move(f.left() + f.width() - width() - 10, f.top() + f.height() - height() - 50);
  }
  const std::string station = StationGueltig(m_station) ? Stationstabelle[m_station].Stationname : std::string();
  setWindowTitle(QStringLiteral("Teachlist ") + Anzeige(r.Name) + QStringLiteral(" / ") + Anzeige(station));
  m_fuellt = true;
  m_koordinaten->clear();
  // The system number travels as item data, because the choices depend on the robot and an entry's
  // index need not equal its number.
  for (const auto& [system, name] : Koordinatenauswahl(r)) m_koordinaten->addItem(QString::fromStdString(name), system);
  FuelleListe();
  m_interpolationen->clear();
  for (const char* n : Interpolationsnamen) m_interpolationen->addItem(QString::fromUtf8(n));
  if (m_interpolation < InterpolationPtp || m_interpolation > InterpolationZirkular)
    m_interpolation = InterpolationOhne;
  m_interpolationen->setCurrentIndex(m_interpolation);
  // Comes after m_interpolation has been brought into range, because it decides whether the
  // support point box is enabled.
  FuelleStuetzpunkte();
  m_fuellt = false;
  SchalteKnoepfe();
  StartePumpe();
  return true;
}

void CTeachlistDlg::Schliessen() { KillTimer(PumpTimer); }

// A move started by OnAnfahren leaves its button disabled; it comes back here, on the first tick
// that finds Fahrauftrag at -1 and a row selected.
void CTeachlistDlg::OnTimer(int id) {
  if (id != PumpTimer) return;
  CDialog::Pumpe();
  if (m_roboter == nullptr || m_anfahren == nullptr) return;
  m_anfahren->setEnabled(m_roboter->Fahrauftrag == -1 && m_zeile >= 0);
}

void CTeachlistDlg::FuelleListe() {
  Roboterdaten& r = *m_roboter;
  // A system outside 0 to 4 falls back to 0, in the robot's data as well as in the dialog.
  if (m_koordinatensystem < 0 || m_koordinatensystem > 4) {
    r.Koordinatensystem = 0;
    m_koordinatensystem = 0;
  }
  // The earlier value is restored at the end, so a call from OnInitDialog does not lift the guard
  // too soon.
  const bool vorher = m_fuellt;
  m_fuellt = true;
  const std::vector<std::string> titel = Spaltentitel(r, m_koordinatensystem);
  // clear() also removes the header texts, so the titles are set again for the system's columns.
  m_liste->clear();
  m_liste->setColumnCount(static_cast<int>(titel.size()));
  QStringList kopf;
  for (const std::string& t : titel) kopf << QString::fromStdString(t);
  m_liste->setHorizontalHeaderLabels(kopf);
  const int n = static_cast<int>(titel.size());
  for (int c = 0; c < n; ++c)
    m_liste->setColumnWidth(c, c == 0 ? 60 : c == 1 ? 240 : c == n - 1 ? 80 : c == n - 2 ? 95 : 60);
  m_liste->setRowCount(std::max(r.AnzahlTeachpunkte, 0));
  for (int i = 0; i < r.AnzahlTeachpunkte; ++i) SchreibeZeile(i);
  // findData gives -1 when the robot does not offer the system; the box then stays as it is.
  const int k = m_koordinaten->findData(m_koordinatensystem);
  if (k >= 0) m_koordinaten->setCurrentIndex(k);
  // Name, description, the values and both flags.
  m_druckspalten = n - 1;
  // Clearing the table lost the selection. The old row is selected again, or m_zeile becomes -1 if
  // it no longer exists.
  Waehle(m_zeile);
  r.Fahrauftrag = -1;
  m_fuellt = vorher;
}

void CTeachlistDlg::SchreibeZeile(int i) {
  const std::vector<std::string> z = Zeilentexte(*m_roboter, i, m_koordinatensystem, Kinematik());
  // A newly taught point may lie just past the end, so the table grows to take it; existing cells
  // are reused.
  if (i >= m_liste->rowCount()) m_liste->setRowCount(i + 1);
  for (int c = 0; c < static_cast<int>(z.size()) && c < m_liste->columnCount(); ++c) {
    if (QTableWidgetItem* it = m_liste->item(i, c))
      it->setText(Anzeige(z[c]));
    else
      m_liste->setItem(i, c, new QTableWidgetItem(Anzeige(z[c])));
  }
}

// With m_fuellt set, OnAuswahlGeaendert does nothing, so m_zeile and the buttons are updated here
// by hand. A row outside the table, such as -1, clears the selection.
void CTeachlistDlg::Waehle(int zeile) {
  const bool vorher = m_fuellt;
  m_fuellt = true;
  if (zeile >= 0 && zeile < m_liste->rowCount()) {
    m_liste->selectRow(zeile);
    m_zeile = zeile;
  } else {
    m_liste->clearSelection();
    m_zeile = -1;
  }
  m_fuellt = vorher;
  SchalteKnoepfe();
}

void CTeachlistDlg::SchalteKnoepfe() {
  const bool gewaehlt = m_zeile >= 0;
  // Moving also needs a robot without a pending order, unlike deleting and editing.
  m_anfahren->setEnabled(gewaehlt && m_roboter->Fahrauftrag == -1);
  m_loeschen->setEnabled(gewaehlt);
  m_editieren->setEnabled(gewaehlt);
}

void CTeachlistDlg::FuelleStuetzpunkte() {
  const Roboterdaten& r = *m_roboter;
  const bool vorher = m_fuellt;
  m_fuellt = true;
  m_stuetzpunkte->clear();
  if (r.AnzahlTeachpunkte <= 0) {
    m_stuetzpunkte->addItem(QStringLiteral("keine"));
    // The entry "keine" stands for no point, so the index must not be 0.
    m_stuetzpunkt = -1;
  } else {
    for (int i = 0; i < r.AnzahlTeachpunkte; ++i) m_stuetzpunkte->addItem(Anzeige(r.Teachpunkte[i].Name));
    // After a deletion the remembered index can point past the last point; it is then dropped.
    if (m_stuetzpunkt >= r.AnzahlTeachpunkte) m_stuetzpunkt = -1;
    m_stuetzpunkte->setCurrentIndex(std::max(m_stuetzpunkt, 0));
  }
  m_stuetzpunkte->setEnabled(m_interpolation == InterpolationZirkular);
  m_fuellt = vorher;
}

void CTeachlistDlg::LiesAchswerte(float werte[8]) {
  // Axes the robot lacks, or for which the panel gives no value, stay at 0. The clamp to 8 keeps
  // the loop inside the array even if Achsanzahl is larger.
  std::fill(werte, werte + 8, 0.0f);
  if (!StationGueltig(m_station)) return;
  CRobotDlg& panel = theRobotDlg(m_station);
  for (int i = 0; i < std::clamp(m_roboter->Achsanzahl, 0, 8); ++i)
    if (const float* w = panel.Gelenkwert(*m_roboter, i)) werte[i] = *w;
}

// "ohne": the axes go to the point at once, on this list's robot even when
// the panel shows another one.
void CTeachlistDlg::SetzeAchsen(const float werte[8]) {
  if (!StationGueltig(m_station)) return;
  CRobotDlg& panel = theRobotDlg(m_station);
  // When the panel shows this very robot, it sets the axes itself. Otherwise the values are
  // written directly and the scene is brought up to date below.
  if (panel.Roboteranzahl() > 0 && &panel.Gezeigt() == m_roboter) {
    panel.SetzeAchswerte(werte, 1);
    return;
  }
  Roboterdaten& r = *m_roboter;
  for (int i = 0; i < std::clamp(r.Achsanzahl, 0, 8); ++i)
    if (float* w = panel.Gelenkwert(r, i)) *w = werte[i];
  Elementbeziehungen* szene = robotops::Umgebung().Szene(m_station);
  // The transformation starts at the element of the first axis; without it or without a scene only
  // the values change.
  const Elementverweis e = r.Achselement[0];
  if (szene == nullptr || e == KeinVerweis) return;
  if (IstKomponente(e))
    szene->TransformiereKomponenteInWelt(KomponentenIndex(e));
  else
    szene->TransformiereKoerperInWelt(e);
  // Runs last, after the element itself has been transformed.
  szene->TransformiereAssoziierteInWelt(e);
}

void CTeachlistDlg::OnTeachen() {
  float achsen[8];
  LiesAchswerte(achsen);
  // Teache returns the row it wrote, which can differ from m_zeile, or a negative number when
  // nothing was taught. The support points are refilled because their names come from the same
  // points.
  const int i = Teache(*m_roboter, m_zeile, m_koordinatensystem, achsen);
  if (i < 0) return;
  SchreibeZeile(i);
  Waehle(i);
  FuelleStuetzpunkte();
}

void CTeachlistDlg::OnAnfahren() {
  if (m_zeile < 0) return;
  float aktuell[8], ziel[8];
  LiesAchswerte(aktuell);
  if (m_interpolation < InterpolationOhne || m_interpolation > InterpolationZirkular)
    m_interpolation = InterpolationOhne;
  // The leading :: is needed because the member Anfahren() hides the free function. On failure
  // neither the axes nor the button change.
  if (!::Anfahren(*m_roboter, m_zeile, m_interpolation, m_stuetzpunkt, aktuell, ziel, Kinematik())) return;
  // Only "ohne" uses ziel at once. The other kinds disable the button, and OnTimer enables it
  // again when the order is finished.
  if (m_interpolation == InterpolationOhne)
    SetzeAchsen(ziel);
  else
    m_anfahren->setEnabled(false);
}

void CTeachlistDlg::OnEditieren() {
  if (m_zeile < 0 || m_zeile >= m_roboter->AnzahlTeachpunkte) return;
  // The row is held fixed for the whole edit, so reading and writing concern the same point.
  const int zeile = m_zeile;
  const Teacheingabe vorlage = Editvorlage(*m_roboter, zeile, m_koordinatensystem, Kinematik());
  CTeachlistEditDlg edit(this);
  edit.m_koordinatensystem = m_koordinatensystem;
  edit.m_achsen = m_roboter->Achsanzahl;
  edit.m_name = text::Cp1252ToUtf8(vorlage.name);
  edit.m_beschreibung = text::Cp1252ToUtf8(vorlage.beschreibung);
  for (int i = 0; i < 8; ++i) edit.m_werte[i] = vorlage.werte[i];
  // A refused entry shows the dialog again with what was typed.
  for (;;) {
    if (edit.DoModal() != IDOK) return;
    // Each try starts from the template, so parts of the entry that the dialog does not show keep
    // their values.
    Teacheingabe e = vorlage;
    e.name = Gespeichert(edit.m_name);
    e.beschreibung = Gespeichert(edit.m_beschreibung);
    for (int i = 0; i < 8; ++i) e.werte[i] = edit.m_werte[i];
    if (UebernimmEingabe(*m_roboter, zeile, m_koordinatensystem, e, Kinematik())) break;
  }
  SchreibeZeile(zeile);
  Waehle(zeile);
  FuelleStuetzpunkte();
}

void CTeachlistDlg::OnLoeschen() {
  if (m_roboter->AnzahlTeachpunkte <= 0 || m_zeile < 0) return;
  const int neu = LoescheTeachpunkt(*m_roboter, m_zeile);
  // Keeps FuelleListe from selecting the old row number, which may now belong to another point;
  // the row returned by the deletion is selected afterwards.
  m_zeile = -1;
  FuelleListe();
  Waehle(neu);
  FuelleStuetzpunkte();
}

void CTeachlistDlg::OnKoordinatensystem() {
  if (m_fuellt) return;
  m_koordinatensystem = m_koordinaten->currentData().toInt();
  // The columns and their titles depend on the system, so rewriting the rows alone would not do.
  FuelleListe();
}

void CTeachlistDlg::OnInterpolation() {
  if (m_fuellt) return;
  m_interpolation = m_interpolationen->currentIndex();
  m_stuetzpunkte->setEnabled(m_interpolation == InterpolationZirkular);
}

void CTeachlistDlg::OnStuetzpunkt() {
  // Without points the box holds just "keine" at index 0, which would otherwise be stored as the
  // first point.
  if (m_fuellt || m_roboter->AnzahlTeachpunkte <= 0) return;
  m_stuetzpunkt = m_stuetzpunkte->currentIndex();
}

void CTeachlistDlg::OnAuswahlGeaendert() {
  if (m_fuellt) return;
  const auto zeilen = m_liste->selectionModel()->selectedRows();
  m_zeile = zeilen.isEmpty() ? -1 : zeilen.front().row();
  SchalteKnoepfe();
}

void CTeachlistDlg::closeEvent(QCloseEvent* e) {
  if (!Geschlossen) {
    CDialog::closeEvent(e);
    return;
  }
  e->ignore();
  // The call may destroy this dialog and the member with it. The local copy keeps the function
  // alive while it runs, and nothing here touches the dialog afterwards.
  const std::function<void()> schliesse = Geschlossen;
  schliesse();
}

void CTeachlistDlg::OnDrucken() {
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setPageOrientation(QPageLayout::Landscape);
  // An empty function counts as cancel.
  if (!Druckdialog || !Druckdialog(drucker, this)) return;
  Drucke(drucker);
}

// At 300 dots per inch and a height of 2400: margins of 24 leave 2352 dots, or 39 lines of 60, so
// 36 rows. A tiny page still gives 1, which keeps the page count finite.
int TeachlistZeilenProSeite(QPrinter& drucker) {
  const Druckmass m(drucker);
  // Titles, one empty line and the footer line take three.
  return std::max(1, (m.hoehe - 2 * m.randY) / std::max(m.zeile, 1) - 3);
}

// Rounds up: 37 rows at 36 per page give 72 / 36 = 2 pages. An empty list still takes one page,
// with titles and footer.
int Teachlistseiten(int zeilen, int zeilenProSeite) {
  const int z = std::max(zeilenProSeite, 1);
  return std::max(1, (zeilen + z - 1) / z);
}

int CTeachlistDlg::Drucke(QPrinter& drucker) {
  // Must precede the measuring, because width and height swap with the orientation; callers may
  // also come here without OnDrucken.
  drucker.setPageOrientation(QPageLayout::Landscape);
  drucker.setDocName(QString::fromUtf8(ShellTitel));
  const int proSeite = TeachlistZeilenProSeite(drucker);
  const Druckmass m(drucker);
  const int zeilen = m_liste->rowCount();
  const int seiten = Teachlistseiten(zeilen, proSeite);
  const int spalten = std::min(m_druckspalten, m_liste->columnCount());
  QPainter p;
  if (!p.begin(&drucker)) return 0;
  QFont normal(QStringLiteral("Times New Roman"));
  normal.setPixelSize(std::max(1, m.zeile * 3 / 4));
  QFont fett = normal;
  fett.setWeight(QFont::ExtraBold);
  // Name takes two units and the description six, so the further columns start at unit 8 with one
  // unit each: column 3 begins at randX + 9 * einheit.
  auto spaltenX = [&](int c) { return m.randX + (c == 0 ? 0 : c == 1 ? 2 * m.einheit : (8 + c - 2) * m.einheit); };
  auto spaltenBreite = [&](int c) { return c == 0 ? 2 * m.einheit : c == 1 ? 6 * m.einheit : m.einheit; };
  auto zelle = [&](int c, int y, const QString& t) {
    p.drawText(QRect(spaltenX(c), y, spaltenBreite(c), m.zeile), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               t);
  };
  for (int s = 0; s < seiten; ++s) {
    if (s > 0 && !drucker.newPage()) {
      // A failed page change discards the job, and the result is 0 even if earlier pages were
      // drawn.
      drucker.abort();
      return 0;
    }
    p.setFont(fett);
    for (int c = 0; c < spalten; ++c) zelle(c, m.randY, m_liste->horizontalHeaderItem(c)->text());
    p.setFont(normal);
    for (int i = s * proSeite; i < std::min(zeilen, (s + 1) * proSeite); ++i) {
      const int y = m.randY + (2 + i - s * proSeite) * m.zeile;
      for (int c = 0; c < spalten; ++c)
        if (const QTableWidgetItem* it = m_liste->item(i, c)) zelle(c, y, it->text());
    }
    p.drawText(QRect(0, m.hoehe - m.randY - m.zeile, m.breite, m.zeile), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromStdString(text::FormatC("Seite %d von %d", s + 1, seiten)));
  }
  p.end();
  return seiten;
}
