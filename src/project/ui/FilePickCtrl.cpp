/*
 * Shows a file choice whose state and work lie in Auswahl; the dialog passes on the user's input
 * and draws the result. The controls are built once, on the first OnInitDialog, and later calls
 * only reopen the choice. After each step that may change the list, Fuelle rebuilds folder line
 * and rows from Auswahl. The preview runs the other way: Auswahl calls back into the dialog to
 * show or clear a picture.
 */
#include "project/ui/FilePickCtrl.h"

#include <QFileIconProvider>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/Dialogeinheiten.h"

namespace {

// The default picture of the preview: an empty framed field.
QPixmap Standardbild(const QSize& groesse) {
  // Two diagonals cross the grey field; the - 1 ends them on the last pixel inside the picture.
  QPixmap bild(groesse);
  bild.fill(QColor(236, 236, 236));
  QPainter p(&bild);
  p.setPen(QColor(160, 160, 160));
  p.drawLine(0, 0, groesse.width() - 1, groesse.height() - 1);
  p.drawLine(0, groesse.height() - 1, groesse.width() - 1, 0);
  return bild;
}

}  // namespace

CFilePickCtrl::CFilePickCtrl(QWidget* parent) : CDialog(parent) {}

int CFilePickCtrl::PickFile(const std::string& caption) {
  m_caption = caption;
  DoModal();
  // The result does not tell whether a file was chosen; callers read that from GetSelectedPath.
  return IDCANCEL;
}

void CFilePickCtrl::Vorbereiten(const std::string& caption) {
  m_caption = caption;
  OnInitDialog();
}

bool CFilePickCtrl::OnInitDialog() {
  // Controls and connections exist from the first call; building them again would double every
  // reaction to a click.
  if (m_gebaut) {
    Auswahl.Oeffne(m_caption);
    Fuelle();
    return true;
  }
  m_gebaut = true;
  setWindowTitle(QString::fromStdString(m_caption));
  const Dialogeinheiten du(this);
  auto label = [this, &du](const char* text, int x, int y, int b, int h) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    du.Platziere(l, x, y, b, h);
  };
  label("Laufwerk", 5, 12, 32, 12);
  m_laufwerke = new QComboBox(this);
  du.Platziere(m_laufwerke, 65, 10, 255, 12);
  label("Verzeichnis", 5, 32, 50, 8);
  m_ordner = new QLineEdit(this);
  m_ordner->setReadOnly(true);
  du.Platziere(m_ordner, 65, 30, 255, 12);
  label("Verzeichnisbaum:", 5, 52, 200, 8);
  m_liste = new QListWidget(this);
  m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
  m_liste->setIconSize(QSize(16, 16));
  du.Platziere(m_liste, 5, 62, 200, 95);
  label("Vorschau:", 210, 52, 110, 8);
  m_vorschau = new QLabel(this);
  m_vorschau->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_vorschau->setAlignment(Qt::AlignCenter);
  du.Platziere(m_vorschau, 210, 62, 111, 95);
  label("Dateityp", 5, 162, 45, 12);
  m_typen = new QComboBox(this);
  du.Platziere(m_typen, 65, 162, 255, 12);
  m_bitmap = new QPushButton(QStringLiteral("Löschen"), this);
  du.Platziere(m_bitmap, 5, 179, 50, 14);
  m_aktion = new QPushButton(this);
  du.Platziere(m_aktion, 210, 179, 50, 14);
  m_aktion->setDefault(true);
  m_abbruch = new QPushButton(this);
  du.Platziere(m_abbruch, 270, 179, 50, 14);

  // The callbacks are set before Auswahl.Oeffne below, so they are in place for anything the
  // choice does with the preview.
  Auswahl.ZeigeVorschau = [this](const std::string& pfad) { return ZeigeVorschau(pfad); };
  Auswahl.LeereVorschau = [this] { LeereVorschau(); };

  m_typen->addItem(QString::fromStdString(Auswahl.Dateityp()));
  m_typen->setCurrentIndex(0);
  m_abbruch->setText(QString::fromStdString(Auswahl.Abbruchtext()));
  m_bitmap->setVisible(Auswahl.BitmapLoeschenSichtbar());
  m_bitmap->setEnabled(false);
  // One root on this system where the drives stood.
  m_laufwerke->addItem(QFileIconProvider().icon(QFileIconProvider::Drive), QStringLiteral("(/)"), QStringLiteral("/"));
  m_laufwerke->setCurrentIndex(0);
  connect(m_laufwerke, &QComboBox::activated, this, [this](int i) {
    Auswahl.SetFolder(m_laufwerke->itemData(i).toString().toStdString());
    Auswahl.RefreshList();
    Fuelle();
  });
  connect(m_typen, &QComboBox::activated, this, [this] {
    Auswahl.RefreshList();
    Fuelle();
  });
  // Selecting a row can change whether deleting the bitmap is possible, so the button is set again
  // after each change.
  connect(m_liste, &QListWidget::currentRowChanged, this, [this](int zeile) {
    Auswahl.WaehleZeile(zeile);
    m_bitmap->setEnabled(Auswahl.BitmapLoeschenAktiv());
  });
  connect(m_liste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (Auswahl.Doppelklick(m_liste->row(item))) Fuelle();
  });
  connect(m_aktion, &QPushButton::clicked, this, [this] { OnActionButton(); });
  connect(m_bitmap, &QPushButton::clicked, this, [this] {
    Auswahl.LoescheBitmap();
    Fuelle();
    m_bitmap->setEnabled(false);
  });
  connect(m_abbruch, &QPushButton::clicked, this, [this] { OnCancel(); });

  m_aktion->setText(QString::fromStdString(Auswahl.Aktionstext()));
  du.SetzeGroesse(this, 327, 198);
  Auswahl.Oeffne(m_caption);
  // The empty picture takes its size from the preview label, which therefore has to be placed
  // first.
  LeereVorschau();
  Fuelle();
  StartePumpe();
  return true;
}

void CFilePickCtrl::Fuelle() {
  // Clearing and filling the list would otherwise emit currentRowChanged and pass rows to
  // WaehleZeile that the user never chose.
  const QSignalBlocker sperre(m_liste);
  m_liste->clear();
  m_ordner->setText(QString::fromStdString(Auswahl.Folder()));
  QFileIconProvider icons;
  const QIcon ordner = icons.icon(QFileIconProvider::Folder);
  const QIcon datei = icons.icon(QFileIconProvider::File);
  for (const auto& z : Auswahl.Zeilen()) {
    auto* item = new QListWidgetItem(z.IstOrdner() ? ordner : datei, QString::fromStdString(z.Anzeige));
    item->setData(Qt::UserRole, z.Daten);
    m_liste->addItem(item);
  }
  m_liste->setCurrentRow(-1);
  m_bitmap->setEnabled(false);
}

void CFilePickCtrl::OnActionButton() {
  // True ends the dialog; otherwise it stays open and the list is rebuilt, as the action may have
  // changed it. EndDialog is called directly because OnCancel would also call Auswahl.Abbrechen.
  if (Auswahl.Aktion()) {
    KillTimer(PumpTimer);
    EndDialog(IDCANCEL);
    return;
  }
  Fuelle();
}

void CFilePickCtrl::OnCancel() {
  // Auswahl learns of the cancel before the base class ends the dialog.
  Auswahl.Abbrechen();
  CDialog::OnCancel();
}

bool CFilePickCtrl::ZeigeVorschau(const std::string& pfad) {
  QImage bild(QString::fromStdString(pfad));
  // A file that Qt cannot read as an image leaves the preview unchanged and gives false.
  if (bild.isNull()) return false;
  const QSize feld = m_vorschau->contentsRect().size();
  // The larger ratio decides: 400 x 200 in a field of 100 x 100 gives 4 and 2, so s = 4 and the
  // picture becomes 100 x 50. Small pictures grow the same way: 50 x 25 gives s = 0.5 and also 100
  // x 50. Both sides are divided by the same s, so IgnoreAspectRatio does not distort.
  const double rx = double(bild.width()) / feld.width(), ry = double(bild.height()) / feld.height();
  if (rx > 0 && ry > 0) {
    // Fills the preview in one direction and keeps the proportions.
    const double s = std::max(rx, ry);
    bild = bild.scaled(int(bild.width() / s), int(bild.height() / s), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  m_vorschau->setPixmap(QPixmap::fromImage(bild));
  return true;
}

void CFilePickCtrl::LeereVorschau() { m_vorschau->setPixmap(Standardbild(m_vorschau->contentsRect().size())); }
