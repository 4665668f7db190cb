#pragma once
// The catalogue bar's content: the target-station chooser, the preview
// switch, the 3D preview of the selected entry and the catalogue tree.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "app/DirectInput.h"
#include "catalog/Vorschaukamera.h"
#include "catalog/ui/KoerperTreeCtrl.h"
#include "catalog/ui/VorschauGlWidget.h"
#include "platform/ui/TimerHost.h"

class CKoerperKatalog : public QWidget, public CTimerHost {
 public:
  explicit CKoerperKatalog(QWidget* parent = nullptr);
  ~CKoerperKatalog() override;

  // Rescans the catalogue folders and builds the controls anew.
  int ErzeugeSteuerelemente();
  void Aktualisiere();
  void AktualisiereStationen();
  int ErmittleZielstation() const;
  void OnVorschauAnzeigen();

  // One camera step from the mouse (timer 5 calls it while acquired).
  void BewegeKamera();
  void OnTimer(int id) override;

  CKoerperTreeCtrl* Baum() const { return m_baum; }
  QComboBox* Stationsauswahl() const { return m_stationen; }
  QCheckBox* Vorschauschalter() const { return m_schalter; }
  VorschauGlWidget* Vorschau() const { return m_vorschau; }
  bool VorschauAngezeigt() const { return m_angezeigt; }
  bool MausBereit() const { return m_mausBereit; }
  bool Erfasst() const { return m_erfasst; }
  void Erfasse(bool ja);
  Vorschaukamera Kamera;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objekt, QEvent* event) override;

 private:
  void CreatePreview();
  void DestroyPreview();
  void Anordnen();

  QPointer<QLabel> m_oben;
  QPointer<QComboBox> m_stationen;
  QPointer<QCheckBox> m_schalter;
  QPointer<VorschauGlWidget> m_vorschau;
  QPointer<QLabel> m_unten;
  QPointer<CKoerperTreeCtrl> m_baum;
  CDInputMouse m_maus;
  bool m_angezeigt = false;
  bool m_mausBereit = false;
  bool m_erfasst = false;
};
