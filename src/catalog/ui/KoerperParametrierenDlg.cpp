/*
 * Edits the data of one part in the public member Angaben. OnInitDialog lays out the fixed
 * controls and ErzeugeGeometriefelder adds one text field per shape parameter. Material and colour
 * go into Angaben as soon as they are chosen and the coordinates are bound to it by address,
 * whereas the geometry texts and the description are handed over only in OnOK, where
 * PruefeTeilangaben can refuse them. Since Angaben changes while the dialog is open, a caller
 * should use it only after IDOK. For a CAD part, material and colour are locked and the geometry
 * group is hidden.
 */
#include "catalog/ui/KoerperParametrierenDlg.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "catalog/ui/Teilbilder.h"
#include "catalog/ui/Zahlenfelder.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/ui/CloneBitmap.h"

namespace {

// The swatch: a white square of 14 x 14 inside a black frame one pixel wide.
QImage Farbrahmen() {
  QImage bild(16, 16, QImage::Format_RGB32);
  bild.fill(Qt::black);
  // The indices 1 to 14 leave row and column 0 and 15 black as the frame.
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x) bild.setPixel(x, y, 0xFFFFFFFFu);
  return bild;
}

}  // namespace

CKoerperParametrierenDlg::CKoerperParametrierenDlg(QWidget* parent) : CDialog(parent) {
  // The colour chooser is a replaceable function. It returns false on cancel and leaves farbe
  // alone. Colours are passed as 0xRRGGBB; the mask removes the alpha byte that rgb() sets, so
  // 0xFF4F81BD becomes 0x4F81BD.
  WaehleFarbe = [this](std::uint32_t& farbe) {
    const QColor c = QColorDialog::getColor(QColor::fromRgb(farbe & 0x00FFFFFFu), this, QString(),
                                            QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return false;
    farbe = c.rgb() & 0x00FFFFFFu;
    return true;
  };
}

bool CKoerperParametrierenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Teil parametrieren"));
  const std::vector<Geometriefeld> felder = OeffneTeilangaben(Angaben);
  const bool cad = IstCadTeil(Angaben);

  auto* allgemein = new QGroupBox(QStringLiteral("Allgemein"), this);
  allgemein->setGeometry(10, 5, 580, 245);
  auto beschriftung = [&](const char* text, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(20, y, 130, 18);
  };
  beschriftung("Stationsname", 25);
  beschriftung("Name des Teils", 45);
  beschriftung("Gruppe", 65);
  beschriftung("Bezeichnung", 110);
  beschriftung("Position (XYZ)", 135);
  beschriftung("Orientierung (ABC)", 160);
  beschriftung("Kinem. Rot.-Punkt ", 185);
  beschriftung("Material", 210);
  // An invalid station shows the name of entry 0; Angaben.Station itself is not changed.
  const int st = StationGueltig(Angaben.Station) ? Angaben.Station : 0;
  auto text = [&](const std::string& t, int y) {
    auto* l = new QLabel(QString::fromStdString(t), this);
    l->setGeometry(155, y, 240, 18);
    return l;
  };
  text(Stationstabelle[st].Stationname, 25);
  text(Angaben.Teilname, 45);
  text(Angaben.Gruppenname, 65);
  auto* basis = new QLabel(QString::fromStdString("Basis :" + Angaben.Basis), this);
  basis->setGeometry(20, 85, 375, 18);
  m_bezeichnung = new QLineEdit(QString::fromStdString(Angaben.Bezeichnung), this);
  m_bezeichnung->setGeometry(155, 108, 235, 22);
  // The order matches the three label rows: position, orientation, pivot. The fields keep these
  // addresses, so they must point into the member Angaben and not into a local copy.
  float* ziele[9] = {&Angaben.Position[0],     &Angaben.Position[1],     &Angaben.Position[2],
                     &Angaben.Orientierung[0], &Angaben.Orientierung[1], &Angaben.Orientierung[2],
                     &Angaben.Drehpunkt[0],    &Angaben.Drehpunkt[1],    &Angaben.Drehpunkt[2]};
  for (int i = 0; i < 9; ++i) {
    auto* feld = new QLineEdit(this);
    // Three columns and three rows: i = 4 is column 1, row 1 and lands at x = 235, y = 158.
    feld->setGeometry(155 + (i % 3) * 80, 133 + (i / 3) * 25, 75, 22);
    BindeZahlenfeld(feld, ziele[i]);
    m_koordinaten[static_cast<std::size_t>(i)] = feld;
  }
  m_material = new QComboBox(this);
  QStringList namen;
  for (int m = 0; m < AnzahlMaterialien; ++m) namen << QString::fromStdString(Materialtabelle[m].Name);
  namen.sort();  // a sorted list
  m_material->addItems(namen);
  m_material->setGeometry(155, 208, 115, 22);
  // After sorting, an index in the box is no longer a material number, so the entry is looked up
  // by name, and OnMaterial passes the name on as well. An invalid material selects nothing.
  const bool materialGueltig = Angaben.Material >= 0 && Angaben.Material < AnzahlMaterialien;
  m_material->setCurrentIndex(
      materialGueltig ? m_material->findText(QString::fromStdString(Materialtabelle[Angaben.Material].Name)) : -1);
  auto* farbe = new QLabel(QStringLiteral("Farbe"), this);
  farbe->setGeometry(285, 210, 40, 18);
  m_farbe = new QLabel(this);
  m_farbe->setGeometry(325, 211, 16, 16);
  m_farbtext = new QLabel(this);
  m_farbtext->setGeometry(345, 210, 130, 18);
  m_aendern = new QPushButton(QStringLiteral("Ändern"), this);
  m_aendern->setGeometry(480, 207, 75, 24);
  auto* bild = new QLabel(this);
  bild->setGeometry(420, 25, 150, 150);
  bild->setFrameShape(QFrame::Box);
  bild->setPixmap(Teilbild(cad ? 0x00000 : Angaben.Formwort, 148));

  m_geometrie = new QGroupBox(QStringLiteral("Geometriedaten"), this);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  m_ok->setDefault(true);
  ZeigeFarbe(Angaben.Farbe);
  if (cad) {
    m_material->setEnabled(false);
    m_aendern->setEnabled(false);
    m_geometrie->hide();
    // Replaces the text that ZeigeFarbe has just written, so it has to come after that call.
    m_farbtext->setText(QString::fromUtf8(CadFarbtext));
    m_ok->setGeometry(10, 260, 75, 22);
    m_abbrechen->setGeometry(95, 260, 75, 22);
    setFixedSize(600, 330);
    move(200, 200);
  } else {
    // Vertical positions follow the screen resolution: at 96 dpi the factor is 1 and OK sits at
    // 370, at 144 dpi it is 1.5 and OK sits at 555.
    const double s = logicalDpiX() / 96.0;
    m_geometrie->setGeometry(10, static_cast<int>(250 * s), 580, static_cast<int>(112 * s));
    m_ok->setGeometry(10, static_cast<int>(370 * s), 75, 22);
    m_abbrechen->setGeometry(95, static_cast<int>(370 * s), 75, 22);
    setFixedSize(600, static_cast<int>(400 * s));
  }
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_aendern, &QPushButton::clicked, this, [this] { OnAendern(); });
  connect(m_material, &QComboBox::textActivated, this, [this](const QString& n) { OnMaterial(n); });
  // The fields are children of the dialog, not of the group box. Created after it, they lie above
  // it in the stacking order and stay visible and clickable.
  if (ErzeugeGeometriefelder(felder) != 0) return false;
  m_bezeichnung->setFocus();
  StartePumpe();
  return true;
}

// Places at most MaxFormparameter fields in rows of five. A field that may not be changed is still
// created, only disabled, so that the numbering has no gaps.
int CKoerperParametrierenDlg::ErzeugeGeometriefelder(const std::vector<Geometriefeld>& felder) {
  const double s = logicalDpiX() / 96.0;
  QFont schrift(QStringLiteral("Arial"));
  schrift.setPixelSize(std::max(1, static_cast<int>(10 * s)));
  schrift.setWeight(QFont::Light);
  auto px = [s](int v) { return static_cast<int>(v * s); };
  for (int i = 0; i < static_cast<int>(felder.size()) && i < MaxFormparameter; ++i) {
    // Example: i = 7 gives c = 2 in the second row, so before scaling x is 223, the label is at
    // 312 and the field at 332.
    const int c = i < 5 ? i : i - 5;
    const bool ersteReihe = i < 5;
    auto* l = new QLabel(QString::fromStdString(felder[static_cast<std::size_t>(i)].Beschriftung), this);
    l->setFont(schrift);
    l->setGeometry(px(100 * c + 23), px(ersteReihe ? 268 : 312), px(77), px(16));
    auto* e = new QLineEdit(QString::fromStdString(felder[static_cast<std::size_t>(i)].Text), this);
    e->setObjectName(QString::number(200 + i));
    e->setFont(schrift);
    e->setAlignment(Qt::AlignCenter);
    e->setGeometry(px(100 * c + 23), px(ersteReihe ? 288 : 332), px(77), px(20));
    e->setEnabled(felder[static_cast<std::size_t>(i)].Aenderbar);
    NormiereBeimVerlassen(e);
    m_beschriftungen.push_back(l);
    // The position in m_felder equals the position in felder; OnOK relies on it when it sends the
    // texts and when it sets the focus from p->Feld.
    m_felder.push_back(e);
  }
  return 0;
}

// The text changes first; if the frame cannot be cloned, the old swatch stays.
void CKoerperParametrierenDlg::ZeigeFarbe(std::uint32_t farbe) {
  m_farbtext->setText(QString::fromStdString(Farbtext(farbe)));
  CCloneBitmap b;
  if (!b.Clone(Farbrahmen())) return;
  // The white inside of Farbrahmen is the placeholder that takes the colour; the black frame
  // remains.
  b.ReplaceColor(0xFFFFFFu, farbe & 0x00FFFFFFu);
  m_farbe->setPixmap(b.MakeIcon(0xFFFFFFu).pixmap(16, 16));
}

void CKoerperParametrierenDlg::OnMaterial(const QString& name) {
  // The swatch is redrawn from Angaben only if the choice was accepted.
  if (WaehleMaterial(Angaben, name.toStdString())) ZeigeFarbe(Angaben.Farbe);
}

void CKoerperParametrierenDlg::OnAendern() {
  // The chooser works on a copy, so a cancelled choice leaves Angaben.Farbe untouched.
  std::uint32_t farbe = Angaben.Farbe;
  if (WaehleFarbe && WaehleFarbe(farbe)) {
    Angaben.Farbe = farbe & 0x00FFFFFFu;
    ZeigeFarbe(Angaben.Farbe);
  }
}

void CKoerperParametrierenDlg::OnOK() {
  // The signal is sent by hand so that the handlers of all nine coordinate fields run before the
  // check, even for a field that still has the focus.
  for (QLineEdit* f : m_koordinaten) emit f->editingFinished();
  std::vector<std::string> texte;
  for (QLineEdit* f : m_felder) texte.push_back(f->text().toStdString());
  // A result means refusal: the message appears, the field concerned gets the focus and the dialog
  // stays open with its entries. A Feld outside the list, such as -1, shows the message alone.
  if (const auto p = PruefeTeilangaben(Angaben, texte, m_bezeichnung->text().toStdString())) {
    ZeigeMeldung(p->Meldung, Meldungsart::Warnung, "Simulation Korvanta");
    if (p->Feld >= 0 && p->Feld < static_cast<int>(m_felder.size()))
      m_felder[static_cast<std::size_t>(p->Feld)]->setFocus();
    return;
  }
  CDialog::OnOK();
}
