/*
 * Builds the robot editor's tool bar, with icons painted at run time and two combo boxes laid over
 * places reserved in the button row. The constructor depends on its order: buttons first, then the
 * index lookup and the widths, and the boxes last, because their position comes from the finished
 * row.
 */
#include "robotops/ui/RoboterToolBar.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

namespace {

// Buttons of 16 x 15 pixels: a mark for parsing, a page for printing, a
// line count for renumbering and the program's number.
QIcon Symbol(int id) {
  QPixmap bild(16, 15);
  // A new pixmap has undefined content, so it is cleared before anything is drawn.
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  if (id == Roboterbefehl::Parse) {
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawLine(3, 8, 6, 11);
    p.drawLine(6, 11, 13, 3);
  } else if (id == Roboterbefehl::Drucken) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 6);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 7, 14, 6);
  } else if (id == Roboterbefehl::Nummerieren) {
    p.setPen(Qt::darkBlue);
    f.setPixelSize(8);
    // The painter holds its own copy of the font, so the smaller size counts only once it is set
    // again.
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("10\n20"));
  } else {
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 224));
    p.drawRect(1, 1, 13, 12);
    // Program ids count up from ErstesProgramm: 32900 gives 1 and 32907 gives 8.
    p.drawText(QRect(1, 1, 14, 13), Qt::AlignCenter, QString::number(id - Roboterbefehl::ErstesProgramm + 1));
  }
  return QIcon(bild);
}

QComboBox* Box(QWidget* eltern, int id, const QRect& platz, bool editierbar) {
  auto* box = new QComboBox(eltern);
  box->setObjectName(QStringLiteral("Feld%1").arg(id));
  box->setEditable(editierbar);
  // Keeps typed text from becoming a list entry; it stays in the edit line, where currentText
  // finds it.
  if (editierbar) box->setInsertPolicy(QComboBox::NoInsert);
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (f.family().isEmpty()) f = QFont(QStringLiteral("Arial"), 8);
  box->setFont(f);
  box->setGeometry(platz);
  box->view()->setMinimumHeight(CRoboterToolBar::Listenzuwachs);
  return box;
}

}  // namespace

// Expects a number counted from 1; the constructor passes p + 1 for its zero-based index.
std::string CRoboterToolBar::Programmtipp(int programm) {
  return "Programm " + std::to_string(programm) + " bearbeiten";
}

CRoboterToolBar::CRoboterToolBar(QWidget* parent) : CToolBar("Roboter-Editor", parent) {
  Widget()->setObjectName(QStringLiteral("Leiste340"));
  std::vector<ButtonSpec> knoepfe = {
      {Roboterbefehl::Parse, "Parse Programm", Symbol(Roboterbefehl::Parse)},
      {Roboterbefehl::Drucken, "Drucke aktuelles Programm", Symbol(Roboterbefehl::Drucken)},
      {Roboterbefehl::Nummerieren, "Zeilen neu durchnummerieren", Symbol(Roboterbefehl::Nummerieren)},
      {ID_SEPARATOR, "", {}}};
  for (int p = 0; p < 8; ++p)
    knoepfe.push_back(
        {Roboterbefehl::ErstesProgramm + p, Programmtipp(p + 1), Symbol(Roboterbefehl::ErstesProgramm + p)});
  knoepfe.push_back({ID_SEPARATOR, "", {}});
  // The two placeholders carry ids only so that CommandToIndex can find them again.
  knoepfe.push_back({Roboterbefehl::VerbindungPlatz, "", {}});
  knoepfe.push_back({Roboterbefehl::PortPlatz, "", {}});
  SetButtons(knoepfe);
  const int verbindung = CommandToIndex(Roboterbefehl::VerbindungPlatz);
  const int port = CommandToIndex(Roboterbefehl::PortPlatz);
  // Both widths are set before either rectangle is read, since widening the first place moves the
  // second.
  SetSeparator(verbindung, Verbindungsbreite);
  SetSeparator(port, Portbreite);
  for (int p = 0; p < 8; ++p)
    if (QAction* a = Action(Roboterbefehl::ErstesProgramm + p)) a->setCheckable(true);
  m_verbindung = Box(Client(), Roboterbefehl::Verbindungsbox, GetItemRect(verbindung), false);
  m_port = Box(Client(), Roboterbefehl::Portbox, GetItemRect(port), true);
}
