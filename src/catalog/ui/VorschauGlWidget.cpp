/*
 * Hosts the preview scene in a GL widget and passes it the framebuffer and the size in device
 * pixels. initializeGL sets up the scene, Zeige loads or clears its content and requests a
 * repaint, and paintGL draws it or a grey area.
 */
#include "catalog/ui/VorschauGlWidget.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include "catalog/Katalogtabellen.h"
#include "catalog/Katalogvorschau.h"
#include "model/Meldung.h"
#include "platform/ui/GlFormat.h"

std::function<HRESULT(CD3DrawPreview&, Zielfenster*)> VorschauGlWidget::InitD3D =
    [](CD3DrawPreview& s, Zielfenster* f) { return s.InitD3D(f); };

VorschauGlWidget::VorschauGlWidget(QWidget* parent) : QOpenGLWidget(parent) { SetzeFestfunktionsformat(*this); }

VorschauGlWidget::~VorschauGlWidget() {
  // Releasing the scene's GL resources needs this widget's context to be current.
  makeCurrent();
  m_szene.ReleaseD3D();
  doneCurrent();
}

void VorschauGlWidget::Fensterangaben(int w, int h) {
  const qreal dpr = devicePixelRatioF();
  m_fenster.Framebuffer = defaultFramebufferObject();
  m_fenster.Breite = static_cast<UINT>(std::max(0, static_cast<int>(w * dpr)));
  m_fenster.Hoehe = static_cast<UINT>(std::max(0, static_cast<int>(h * dpr)));
}

void VorschauGlWidget::initializeGL() {
  // Qt can call initializeGL again, for example after reparenting; the flag limits setup and its
  // error message to one attempt.
  if (m_versucht) return;
  m_versucht = true;
  Fensterangaben(width(), height());
  m_bereit = SUCCEEDED(InitD3D(m_szene, &m_fenster));
  if (!m_bereit) ZeigeMeldung("DirectX-Interface nicht initialiserbar !", Meldungsart::Ok, KatalogTitel);
}

void VorschauGlWidget::resizeGL(int w, int h) {
  Fensterangaben(w, h);
  if (m_bereit) m_szene.RecreateFont();
}

void VorschauGlWidget::paintGL() {
  if (!m_bereit || !m_inhalt) {
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // The widget's framebuffer can be recreated, on a resize for instance, so its id is fetched for
  // each frame.
  m_fenster.Framebuffer = defaultFramebufferObject();
  m_szene.DrawScene();
  ++m_bilder;
}

void VorschauGlWidget::Zeige(const std::string& gruppe, const std::string& eintrag) {
  // A request before successful setup is dropped, not remembered.
  if (!m_bereit) return;
  makeCurrent();
  m_inhalt = !eintrag.empty() && ErzeugeVorschauDaten(m_szene, gruppe, eintrag);
  if (!m_inhalt) m_szene.EntferneElemente();
  doneCurrent();
  update();
}
