/*
 * Builds the catalogue bar and connects its parts. The tree reports a selection to the preview and
 * fetches the target station from the chooser just before a double click is handled. The mouse
 * device is acquired while the pointer is over the preview; during that time the timer turns mouse
 * movement into changes of Kamera and copies Kamera into the preview scene. Switching the preview
 * on or off rebuilds all controls, so pointers to them must not be kept across Aktualisiere.
 */
#include "catalog/ui/KoerperKatalog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "catalog/CatalogService.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "model/Meldung.h"

namespace {
constexpr int Vorschauhoehe = 200;
constexpr int KameraTimer = 5;
}  // namespace

CKoerperKatalog::CKoerperKatalog(QWidget* parent) : QWidget(parent) {
  QFont schrift = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (schrift.family().isEmpty()) schrift = QFont(QStringLiteral("Arial"), 8);
  setFont(schrift);
  setMinimumSize(140, 150);
  ErzeugeSteuerelemente();
  SetTimer(KameraTimer, 50);
  // The callback holds this, so the destructor has to take it back before the bar is gone.
  CatalogService::SetzeStationsanzeige([this] { AktualisiereStationen(); });
}

CKoerperKatalog::~CKoerperKatalog() {
  CatalogService::SetzeStationsanzeige(nullptr);
  DestroyPreview();
}

// Can run repeatedly: it reads the folder tables again, replaces the five plain controls and
// creates or removes the preview according to m_angezeigt. The result is 0 in every case.
int CKoerperKatalog::ErzeugeSteuerelemente() {
  FuelleCadDateitabelle(Anwendungsdaten.Programmordner);
  FuelleKomponententabelle(Anwendungsdaten.Programmordner);
  // The old controls go once their signals are done (the check box rebuilds
  // the bar from its own click).
  for (QWidget* alt :
       {static_cast<QWidget*>(m_oben), static_cast<QWidget*>(m_stationen), static_cast<QWidget*>(m_schalter),
        static_cast<QWidget*>(m_unten), static_cast<QWidget*>(m_baum)})
    if (alt != nullptr) {
      // Deletion waits for the event loop, so the old controls are hidden at once; otherwise they
      // would still show among the new ones.
      alt->hide();
      alt->deleteLater();
    }
  m_oben = new QLabel(QStringLiteral("Teile und Komponenten einfügen in:"), this);
  m_stationen = new QComboBox(this);
  m_stationen->setObjectName(QStringLiteral("107"));
  AktualisiereStationen();
  m_schalter = new QCheckBox(QStringLiteral("Vorschau anzeigen"), this);
  connect(m_schalter, &QCheckBox::clicked, this, [this] { OnVorschauAnzeigen(); });
  // m_angezeigt outlives the rebuild and sets the new check box. setChecked does not emit clicked,
  // so OnVorschauAnzeigen is not entered again from here.
  if (m_angezeigt) {
    CreatePreview();
    m_schalter->setChecked(true);
  } else {
    DestroyPreview();
    m_schalter->setChecked(false);
  }
  m_unten = new QLabel(QStringLiteral("Verfügbare Teile und Komponenten:"), this);
  m_baum = new CKoerperTreeCtrl(this);
  m_baum->setObjectName(QStringLiteral("108"));
  // The station is read at the moment of the double click, so a later choice in the box counts
  // without further notice to the tree.
  m_baum->VorDoppelklick = [this] { m_baum->Zielstation = ErmittleZielstation(); };
  m_baum->Vorschau = [this](const std::string& gruppe, const std::string& eintrag) {
    if (m_vorschau != nullptr && m_angezeigt) m_vorschau->Zeige(gruppe, eintrag);
  };
  // Children added to a parent that is already visible stay hidden until they are shown
  // explicitly.
  for (QWidget* w : {static_cast<QWidget*>(m_oben), static_cast<QWidget*>(m_stationen),
                     static_cast<QWidget*>(m_schalter), static_cast<QWidget*>(m_unten), static_cast<QWidget*>(m_baum)})
    w->show();
  Anordnen();
  return 0;
}

void CKoerperKatalog::Aktualisiere() {
  const bool sichtbar = isVisible();
  hide();
  DestroyPreview();
  ErzeugeSteuerelemente();
  if (sichtbar) show();
}

// Also called through the station callback. The box is sorted, but the preselection follows the
// order of Zielstationsnamen: for the names B, A the box lists A, B and index 1 is chosen. Without
// names the index is -1, and ErmittleZielstation then returns -1.
void CKoerperKatalog::AktualisiereStationen() {
  if (m_stationen == nullptr) return;
  m_stationen->clear();
  const std::vector<std::string> namen = Zielstationsnamen();
  QStringList liste;
  for (const std::string& n : namen) liste << QString::fromStdString(n);
  liste.sort();  // a sorted list
  m_stationen->addItems(liste);
  // The lowest-numbered station, its name exactly.
  m_stationen->setCurrentIndex(namen.empty() ? -1
                                             : m_stationen->findText(QString::fromStdString(namen.front()),
                                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
}

int CKoerperKatalog::ErmittleZielstation() const {
  if (m_stationen == nullptr || m_stationen->currentIndex() < 0) return -1;
  // The leading :: selects the free function; the member of the same name would hide it.
  return ::ErmittleZielstation(m_stationen->currentText().toStdString());
}

void CKoerperKatalog::OnVorschauAnzeigen() {
  m_angezeigt = m_schalter->isChecked();
  std::string wurzel, gruppe, eintrag;
  // The path must be read before Aktualisiere, which replaces the tree; afterwards m_baum is the
  // new one. A selection that is not a full path of root, group and entry is not restored.
  m_baum->ErmittleAuswahlpfad(wurzel, gruppe, eintrag);
  Aktualisiere();
  if (!wurzel.empty() && !gruppe.empty() && !eintrag.empty()) m_baum->SelektiereEintrag(wurzel, gruppe, eintrag);
}

void CKoerperKatalog::CreatePreview() {
  delete m_vorschau;
  m_vorschau = new VorschauGlWidget(this);
  m_vorschau->setObjectName(QStringLiteral("128"));
  m_vorschau->installEventFilter(this);
  m_vorschau->setMouseTracking(true);
  m_vorschau->show();
  // If the device cannot be created, the preview stays and still shows entries, but Erfasse then
  // refuses and the camera does not move.
  if (m_maus.CreateDevice(this) != DI_OK)
    ZeigeMeldung("DirectX-Mouse-Interface nicht initialiserbar !", Meldungsart::Ok, KatalogTitel);
  else
    m_mausBereit = true;
}

void CKoerperKatalog::DestroyPreview() {
  m_maus.OnDestroy();
  m_mausBereit = false;
  // The filter goes first so that events sent during the destruction no longer reach this object.
  // The QPointer becomes null by itself after the delete.
  if (m_vorschau != nullptr) m_vorschau->removeEventFilter(this);
  delete m_vorschau;
}

void CKoerperKatalog::Anordnen() {
  const int w = width(), h = height();
  // With the preview the lower part moves down by 200: at a height of 400 the tree starts at 298
  // and gets 102, without it starts at 98 and gets 302. A bar that is too low gives the tree
  // height 0, not a negative one.
  const int b = m_angezeigt ? Vorschauhoehe : 0;
  if (m_oben) m_oben->setGeometry(0, 0, 270, 16);
  if (m_stationen) m_stationen->setGeometry(0, 18, w, 24);
  if (m_schalter) m_schalter->setGeometry(0, 48, 270, 20);
  if (m_vorschau) m_vorschau->setGeometry(0, 72, w, Vorschauhoehe);
  if (m_unten) m_unten->setGeometry(0, 80 + b, 270, 16);
  if (m_baum) m_baum->setGeometry(0, 98 + b, w, std::max(0, h - 98 - b));
}

void CKoerperKatalog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Anordnen();
}

// Acquire and Unacquire are called only when the state changes, so a press after Enter does not
// acquire a second time.
void CKoerperKatalog::Erfasse(bool ja) {
  if (!m_mausBereit) {
    m_erfasst = false;
    return;
  }
  if (ja && !m_erfasst) m_maus.Acquire();
  if (!ja && m_erfasst) m_maus.Unacquire();
  m_erfasst = ja;
}

bool CKoerperKatalog::eventFilter(QObject* objekt, QEvent* event) {
  if (objekt == m_vorschau) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Enter:
        // Presses are consumed here, while Enter is passed on to the preview.
        Erfasse(true);
        // A press into the preview never moves or sizes the bar.
        return event->type() != QEvent::Enter;
      case QEvent::Leave:
        Erfasse(false);
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(objekt, event);
}

void CKoerperKatalog::BewegeKamera() {
  if (!m_erfasst || !m_mausBereit) return;
  // A failed read skips this step; the camera keeps its position until the next tick.
  if (m_maus.ReadMouseDelta() != DI_OK) return;
  const DIMOUSESTATE2& z = m_maus.Zustand();
  ::BewegeKamera(Kamera, {z.lX, z.lY, z.lZ, m_maus.Taste(0)}, Anwendungsdaten.MausRotationX,
                 Anwendungsdaten.MausRotationY, Anwendungsdaten.MausRotationZ);
}

void CKoerperKatalog::OnTimer(int id) {
  // Without a shown entry or an acquired mouse there is nothing to move, so the tick ends without
  // a repaint.
  if (id != KameraTimer || !m_angezeigt || m_vorschau == nullptr || !m_vorschau->Inhalt() || !m_erfasst) return;
  BewegeKamera();
  CD3DrawPreview& s = m_vorschau->Szene();
  s.Augpunkt = D3DXVECTOR3(Kamera.Auge[0], Kamera.Auge[1], Kamera.Auge[2]);
  s.Zielpunkt = D3DXVECTOR3(Kamera.Ziel[0], Kamera.Ziel[1], Kamera.Ziel[2]);
  s.KameraOben = Kamera.Oben;
  m_vorschau->update();
}
