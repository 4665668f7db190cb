#pragma once
// The drawing surface of a station's scene window: a GL widget that owns the
// station's scene object. The device is created when the widget is first
// shown, a resize gives a new swap chain and projection. A frame of the
// frame pump is drawn at once into the widget's surface; the pass then puts
// all its windows' frames on the screen in one repaint, since every repaint
// composes the whole main window.

#include <QOpenGLWidget>

#include "scene3d/D3DrawSystem.h"

class SzenenGlWidget : public QOpenGLWidget {
  Q_OBJECT
 public:
  // With a scene object of its own.
  explicit SzenenGlWidget(int station, QWidget* parent = nullptr);
  // Drawing the scene object and view state of a scene view, which outlive the widget.
  SzenenGlWidget(CD3DrawSystem& system, Ansichtszustand& zustand, QWidget* parent = nullptr);
  ~SzenenGlWidget() override;

  CD3DrawSystem& System() { return *system_; }
  Ansichtszustand& Zustand() { return *zustand_; }
  // Result of InitD3D (D3DERR_INVALIDCALL until the widget was shown).
  HRESULT Initergebnis() const { return init_; }
  bool Bereit() const { return bereit_; }
  // Called once per frame by the frame pump: draws the scene now (a hidden
  // widget only asks for a repaint, which does not run while it is hidden).
  void Bild();
  // Puts a frame drawn by Bild on the screen.
  void ZeigeBild();
  // Frames drawn and the result of the last one.
  int Bilder() const { return bilder_; }
  HRESULT LetztesErgebnis() const { return letztes_; }

  // Called after the device exists, with the context current (mesh building).
  std::function<void(SzenenGlWidget&)> NachInit;
  // Called when the device cannot be created.
  std::function<void(SzenenGlWidget&)> InitFehler;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;

 private:
  void Fensterangaben(int w, int h);

  void Richte();
  void Zeichne();
  std::unique_ptr<CD3DrawSystem> eigenesSystem_;
  std::unique_ptr<Ansichtszustand> eigenerZustand_;
  CD3DrawSystem* system_;
  Ansichtszustand* zustand_;
  Zielfenster fenster_;
  HRESULT init_ = D3DERR_INVALIDCALL;
  HRESULT letztes_ = D3D_OK;
  bool bereit_ = false;
  // The surface holds a frame Bild drew that the next repaint shows as it is.
  bool vorgezeichnet_ = false;
  int bilder_ = 0;
};
