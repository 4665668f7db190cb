#pragma once
// The client area of a scene view: it holds the GL drawing surface (or, on a
// platform without GL surfaces, a plain background) and hands every mouse,
// wheel, key, focus, size and context-menu event to the view's handlers in
// the platform's form (client coordinates, key and button flags, key codes).
#include <QPointer>
#include <QWidget>

class CSimulationView;

class Szenenflaeche : public QWidget {
  Q_OBJECT
 public:
  Szenenflaeche(CSimulationView& view, QWidget* inhalt, QWidget* parent = nullptr);
  // The view is going: no more calls into it.
  void Trenne() { m_view = nullptr; }
  QWidget* Inhalt() const { return m_inhalt; }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  bool event(QEvent* ereignis) override;

 private:
  bool Verteile(QEvent* ereignis);
  CSimulationView* m_view;
  QPointer<QWidget> m_inhalt;
};
