/*
 * Builds the customize dialog's controls by hand, fills them from LeseAnpassung and, on OK,
 * collects them into a new Anpassung for UebernehmeAnpassung. OnInitDialog creates the controls
 * and stores them in the member pointers that OnOK reads back. The controls must exist, and the
 * sliders be connected, before the stored values go in, because the order decides which text the
 * percent labels end up with. FuehreAnpassenAus runs the dialog modally and passes on whether it
 * ended with OK.
 */
#include "app/ui/AnpassenDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Customize.h"

namespace {

// A new QSpinBox only covers 0 to 99, so the range is widened to keep negative and large steps
// from being clamped. The box has no parent here; the grid it is added to gives it one.
QSpinBox* Mausfeld(int id) {
  auto* s = new QSpinBox;
  s->setObjectName(QString::number(id));
  s->setRange(-100000, 100000);
  return s;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The control pointers stay null until OnInitDialog has run.
CAnpassenDlg::CAnpassenDlg(QWidget* parent) : CDialog(parent) {}

bool CAnpassenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Simulation Korvanta anpassen ..."));
  auto* layout = new QVBoxLayout(this);

  // Builds one box of three rows and writes the new spin boxes into ziel, which is how mausLinear
  // and mausRotation get filled. In the linear group, row 0 holds "X - Richtung", spin box 1175
  // and unit label 1198.
  auto gruppe = [&](int id, const char* titel, const char* achsen[3], const int felder[3], const char* einheit,
                    const int einheitIds[3], QSpinBox* ziel[3]) {
    auto* g = new QGroupBox(QString::fromUtf8(titel));
    g->setObjectName(QString::number(id));
    auto* grid = new QGridLayout(g);
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(new QLabel(QString::fromUtf8(achsen[i])), i, 0);
      ziel[i] = Mausfeld(felder[i]);
      grid->addWidget(ziel[i], i, 1);
      auto* e = new QLabel(QString::fromUtf8(einheit));
      e->setObjectName(QString::number(einheitIds[i]));
      grid->addWidget(e, i, 2);
    }
    layout->addWidget(g);
  };
  const char* richtungen[3] = {"X - Richtung", "Y - Richtung", "Z - Richtung"};
  const int linearIds[3] = {1175, 1176, 1177};
  const int pixelIds[3] = {1198, 1199, 1200};
  gruppe(1189, "Bewegung (Linear)", richtungen, linearIds, "Pixel / Tick", pixelIds, mausLinear);
  const char* achsen[3] = {"X - Achse", "Y - Achse", "Z - Achse"};
  const int rotationIds[3] = {1180, 1185, 1187};
  const int gradIds[3] = {1201, 1202, 1203};
  gruppe(1190, "Bewegung (Rotation)", achsen, rotationIds, "Grad / Tick", gradIds, mausRotation);

  // s and l are references to the member pointers, so the assignments below set simulation,
  // fuehrung and their labels.
  auto schieber = [&](int gruppeId, const char* titel, int id, int labelId, QSlider*& s, QLabel*& l) {
    auto* g = new QGroupBox(QString::fromUtf8(titel));
    g->setObjectName(QString::number(gruppeId));
    auto* h = new QHBoxLayout(g);
    s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString::number(id));
    s->setRange(0, 10);
    s->setTickPosition(QSlider::TicksBelow);
    l = new QLabel;
    l->setObjectName(QString::number(labelId));
    l->setMinimumWidth(70);
    h->addWidget(s);
    h->addWidget(l);
    layout->addWidget(g);
    // The handler runs long after this lambda has returned, so it keeps its own copy of the label
    // pointer.
    QLabel* label = l;
    connect(s, &QSlider::valueChanged, this, [label](int p) { label->setText(Q(Schiebertext(p))); });
  };
  schieber(1191, "Simulationsgeschwindigkeit", 1178, 1183, simulation, simulationProzent);
  schieber(1204, "Führungsgeschwindigkeit", 1205, 1206, fuehrung, fuehrungProzent);

  auto* rate = new QHBoxLayout;
  rate->addWidget(new QLabel(QStringLiteral("Framerate")));
  framerate = new QLineEdit;
  framerate->setObjectName(QStringLiteral("1328"));
  Zahlenfeld(framerate, 0, 9999);
  rate->addWidget(framerate);
  rate->addWidget(new QLabel(QStringLiteral("Frames/Sek.")));
  layout->addLayout(rate);

  auto* projekt = new QGroupBox(QStringLiteral("Projekt"));
  auto* pl = new QVBoxLayout(projekt);
  backups = new QCheckBox(QStringLiteral("Backup-Dateien anzeigen"));
  backups->setObjectName(QStringLiteral("1285"));
  pl->addWidget(backups);
  layout->addWidget(projekt);

  auto* beleuchtung = new QGroupBox(QStringLiteral("Beleuchtung"));
  auto* bl = new QHBoxLayout(beleuchtung);
  bl->addWidget(new QLabel(QStringLiteral("Lichtquelle")));
  licht = new QComboBox;
  licht->setObjectName(QStringLiteral("1331"));
  for (const char* l : Lichtquellen) licht->addItem(QString::fromLatin1(l));
  bl->addWidget(licht);
  layout->addWidget(beleuchtung);

  auto* skalierung = new QGroupBox(QStringLiteral("LOGPIXEL_X"));
  auto* sl = new QHBoxLayout(skalierung);
  sl->addWidget(new QLabel(QStringLiteral("Skalierungswert")));
  logPixel = new QLineEdit;
  logPixel->setObjectName(QStringLiteral("1453"));
  Dezimalfeld(logPixel, 0.0, 99999.0, 1);
  sl->addWidget(logPixel);
  layout->addWidget(skalierung);

  auto* knoepfe = new QDialogButtonBox;
  knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("1"));
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("2"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(knoepfe, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
  layout->addWidget(knoepfe);

  const Anpassung a = LeseAnpassung();
  for (int i = 0; i < 3; ++i) {
    // Settings are stored as text; toInt turns empty or non-numeric text into 0.
    mausLinear[i]->setValue(Q(a.mausLinear[i]).toInt());
    mausRotation[i]->setValue(Q(a.mausRotation[i]).toInt());
  }
  // Moving a slider away from its initial 0 fires valueChanged, which writes the step's text into
  // the label. The stored percent texts must therefore be set after both setValue calls, or they
  // would be overwritten.
  simulation->setValue(a.simulationsschieber);
  fuehrung->setValue(a.fuehrungsschieber);
  // The labels show the stored settings, not the slider steps.
  simulationProzent->setText(Q(a.simulationsprozent));
  fuehrungProzent->setText(Q(a.fuehrungsprozent));
  framerate->setText(Q(a.framerate));
  backups->setChecked(a.backups);
  // A stored light source that is not in the list gives index -1, which leaves the combo box
  // without a selection.
  licht->setCurrentIndex(licht->findText(Q(a.lichtquelle)));
  logPixel->setText(Q(a.logPixel));
  StartePumpe();
  return true;
}

void CAnpassenDlg::OnOK() {
  Anpassung a;
  for (int i = 0; i < 3; ++i) {
    a.mausLinear[i] = mausLinear[i]->cleanText().toStdString();
    a.mausRotation[i] = mausRotation[i]->cleanText().toStdString();
  }
  // Only the slider positions are handed over; the two percent texts of the Anpassung are not
  // filled here.
  a.simulationsschieber = simulation->value();
  a.fuehrungsschieber = fuehrung->value();
  a.framerate = framerate->text().toStdString();
  a.backups = backups->isChecked();
  a.lichtquelle = licht->currentText().toStdString();
  a.logPixel = logPixel->text().toStdString();
  // Applied before the base class ends the modal run, so the settings are in place when
  // NachAnpassen is called.
  UebernehmeAnpassung(a);
  CDialog::OnOK();
}

// NachAnpassen is called after a cancel too, then with false.
void FuehreAnpassenAus(QWidget* parent) {
  CAnpassenDlg dlg(parent);
  NachAnpassen(dlg.DoModal() == IDOK);
}
