#pragma once
// The robot operating panel's window: the content of a station's robot bar
// in the main frame. It draws what the headless panel (CRobotDlg) holds and
// hands every user action to the panel's handlers; the panel tells it when
// to build its controls anew and when values changed. Every control is
// found by its id as objectName ("2000" the robot combo, "2030" + row the
// axis edits, "Minus0"/"Plus0" the jog buttons, "LedAus0_5" output LED 5 of
// group 0, ...).
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class CRobotDlg;
struct Roboterkombi;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStyle;

// A picture that acts as a button: pressed form while held over it, the
// mouse stays with it from the press to the release (Qt's implicit grab),
// so the release is always seen, also outside the bar.
class Bildknopf : public QWidget {
 public:
  Bildknopf(QPixmap normal, QPixmap gedrueckt, QWidget* parent);
  // The inactive form, shown while the button may not be used.
  void SetzeInaktivbild(QPixmap bild) { inaktivbild_ = std::move(bild); }
  void SetzeInaktiv(bool inaktiv);
  bool Gehalten() const { return gehalten_; }

  std::function<void()> Gedrueckt;
  std::function<void(bool innen)> Losgelassen;
  // The button lost the mouse while held (hidden, window left).
  std::function<void()> GriffVerloren;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Verliere();
  QPixmap normal_, gedrueckt_, inaktivbild_;
  bool inaktiv_ = false;
  bool gehalten_ = false;
  bool zeigtGedrueckt_ = false;
};

// One LED of an I/O group.
class Ledbild : public QWidget {
 public:
  explicit Ledbild(QWidget* parent);
  void Setze(bool an);
  bool An() const { return an_; }
  std::function<void()> Geklickt;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool an_ = false;
};

class CRobotBar : public QWidget {
 public:
  explicit CRobotBar(int station, QWidget* parent = nullptr);
  ~CRobotBar() override;

  CRobotDlg& Panel() { return panel_; }
  // Builds the controls for the panel's shown robot anew.
  void Baue();
  // Shows the panel's values: rows, LEDs, boxes, texts.
  void Aktualisiere();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* objekt, QEvent* e) override;

 private:
  struct Gruppe {
    QLabel* beschriftung = nullptr;
    std::vector<Ledbild*> leds;
  };
  QLabel* Text(const QString& text, int x, int y, int breite, const char* name = nullptr);
  QComboBox* Kombi(int id, int x, int y, int breite, const Roboterkombi& inhalt, std::function<void(int)> wahl);
  QCheckBox* Kasten(int id, const QString& text, int x, int y, std::function<void(CRobotDlg&, bool)> handler,
                    int breite = 110);
  int BaueGruppen(bool eingaenge, int y);

  CRobotDlg& panel_;
  QWidget* inhalt_ = nullptr;
  std::vector<QPointer<QWidget>> abgeloest_;
  QCheckBox *teachliste_ = nullptr, *editor_ = nullptr, *workspace_ = nullptr, *ausfuehren_ = nullptr,
            *greifer_ = nullptr;
  QComboBox *roboter_ = nullptr, *override_ = nullptr, *koordinaten_ = nullptr, *delta_ = nullptr, *werkzeug_ = nullptr;
  QLabel *zeilenstatus_ = nullptr, *verbindung_ = nullptr, *eingaengeText_ = nullptr, *ausgaengeText_ = nullptr;
  Bildknopf* home_ = nullptr;
  std::vector<QLineEdit*> felder_;
  std::vector<Bildknopf*> jogs_;
  std::vector<Gruppe> eingaenge_, ausgaenge_;
  int zeilenOben_ = 0;
  // The tooltips' style: they come up without delay.
  QStyle* tippstil_ = nullptr;
};
