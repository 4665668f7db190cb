/*
 * Draws a station's scene through a scene object that is either its own or borrowed from a view.
 * initializeGL creates the device, and nothing is drawn until that has succeeded. Bild draws ahead
 * and sets vorgezeichnet_; ZeigeBild then requests the repaint, in which paintGL uses up the flag
 * instead of drawing a second time.
 */
#include "simwindow/ui/SzenenGlWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSurfaceFormat>

#include "platform/ui/GlFormat.h"
#include "simwindow/ui/QtRasterung.h"

// The raw pointers are taken from the owning ones, which works because the owners are declared,
// and so initialised, before them.
SzenenGlWidget::SzenenGlWidget(int station, QWidget* parent)
    : QOpenGLWidget(parent),
      eigenesSystem_(std::make_unique<CD3DrawSystem>()),
      eigenerZustand_(std::make_unique<Ansichtszustand>()),
      system_(eigenesSystem_.get()),
      zustand_(eigenerZustand_.get()) {
  system_->Stationsindex = station;
  system_->Ansicht = zustand_;
  Richte();
}

SzenenGlWidget::SzenenGlWidget(CD3DrawSystem& system, Ansichtszustand& zustand, QWidget* parent)
    : QOpenGLWidget(parent), system_(&system), zustand_(&zustand) {
  Richte();
}

void SzenenGlWidget::Richte() {
  SetzeFestfunktionsformat(*this);
  // A frame drawn ahead must still be there when the repaint shows it.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setMinimumSize(64, 64);
}

SzenenGlWidget::~SzenenGlWidget() {
  // GL objects go while their context is current.
  makeCurrent();
  system_->GibGeraetFrei();
  doneCurrent();
}

void SzenenGlWidget::Fensterangaben(int w, int h) {
  const qreal dpr = devicePixelRatioF();
  fenster_.Framebuffer = defaultFramebufferObject();  // the widget's own FBO, never 0
  // Qt sizes are logical, the framebuffer counts device pixels: a width of 800 at a ratio of 1.5
  // gives 1200.
  fenster_.Breite = static_cast<UINT>(std::max(0, static_cast<int>(w * dpr)));
  fenster_.Hoehe = static_cast<UINT>(std::max(0, static_cast<int>(h * dpr)));
}

void SzenenGlWidget::initializeGL() {
  InstalliereQtRasterung();
  if (QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen()) {
    system_->Desktopbreite = static_cast<UINT>(s->size().width());
    system_->Desktophoehe = static_cast<UINT>(s->size().height());
  }
  Fensterangaben(width(), height());
  init_ = system_->InitD3D(&fenster_);
  bereit_ = SUCCEEDED(init_);
  if (bereit_) {
    // The swap chain stands before NachInit runs, so the callback finds a complete device.
    system_->ErsetzeSwapChain(&fenster_);
    if (NachInit) NachInit(*this);
  } else if (InitFehler) {
    InitFehler(*this);
  }
}

void SzenenGlWidget::resizeGL(int w, int h) {
  vorgezeichnet_ = false;  // the surface is new
  Fensterangaben(w, h);
  if (bereit_) system_->ErsetzeSwapChain(&fenster_);
}

void SzenenGlWidget::Zeichne() {
  // Qt may have moved the widget's framebuffer since the last frame.
  fenster_.Framebuffer = defaultFramebufferObject();
  letztes_ = system_->DrawScene();
  ++bilder_;
}

void SzenenGlWidget::paintGL() {
  if (!bereit_) return;
  // The flag covers one repaint only; a later one without a new Bild draws the scene again.
  if (vorgezeichnet_) {
    vorgezeichnet_ = false;
    return;
  }
  Zeichne();
}

void SzenenGlWidget::Bild() {
  // Without a device or while hidden nothing is drawn or counted.
  if (!bereit_ || !isVisible()) {
    update();
    return;
  }
  makeCurrent();
  Zeichne();
  doneCurrent();
  vorgezeichnet_ = true;
}

void SzenenGlWidget::ZeigeBild() {
  if (vorgezeichnet_) update();
}
