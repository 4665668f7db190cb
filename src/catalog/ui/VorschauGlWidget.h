#pragma once
// The catalogue bar's preview window: a GL widget that owns the preview
// scene. The device is made when the widget is first shown; without
// content the window is grey.
#include <QOpenGLWidget>
#include <functional>

#include "scene3d/PreviewSystem.h"

class VorschauGlWidget : public QOpenGLWidget {
 public:
  explicit VorschauGlWidget(QWidget* parent = nullptr);
  ~VorschauGlWidget() override;

  CD3DrawPreview& Szene() { return m_szene; }
  bool Bereit() const { return m_bereit; }
  bool Inhalt() const { return m_inhalt; }
  // Shows the entry (group and entry texts) or, with empty texts, nothing.
  void Zeige(const std::string& gruppe, const std::string& eintrag);
  int Bilder() const { return m_bilder; }

  // How the device is made; tests put a failure in.
  static std::function<HRESULT(CD3DrawPreview&, Zielfenster*)> InitD3D;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;

 private:
  void Fensterangaben(int w, int h);

  CD3DrawPreview m_szene;
  Zielfenster m_fenster;
  bool m_bereit = false;
  bool m_inhalt = false;
  bool m_versucht = false;
  int m_bilder = 0;
};
