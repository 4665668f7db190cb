/*
 * Builds the part tool bar from the field table and moves position and rotation between its edit
 * fields and the selected element. The bar's items only reserve space; the labels and edit fields
 * are separate widgets placed over them. On each transfer the texts and enabled states are copied
 * into a Lagefelder, handled by the free transfer function and written back.
 */
#include "simwindow/ui/KoerperToolBar.h"

#include <QFontDatabase>

#include "model/Utilities.h"
#include "simwindow/Szenenleisten.h"

namespace {

// QRect takes width and height instead of the right and lower edge: {32, 1, 93, 21} becomes a
// rectangle at 32, 1 of 61 by 20.
QRect Rechteck(const Szenenleiste::Rechteck& r) { return QRect(r.Links, r.Oben, r.Rechts - r.Links, r.Unten - r.Oben); }

}  // namespace

QFont CKoerperToolBar::Leistenschrift() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (f.family().isEmpty()) {
    f = QFont(QStringLiteral("Arial"));
    f.setPointSize(8);
  }
  return f;
}

CKoerperToolBar::CKoerperToolBar(QWidget* parent) : CToolBar(Szenenleiste::TeilTitel, parent) {
  Widget()->setObjectName(QStringLiteral("Leiste%1").arg(Szenenleiste::TeilRessource));
  std::vector<ButtonSpec> knoepfe;
  for (const Szenenleiste::Teilfeld& f : Szenenleiste::Teilfelder()) knoepfe.push_back({f.Kennung, "", {}});
  SetButtons(knoepfe);
  const auto breiten = Szenenleiste::Teilbreiten();
  // A width of 0 is skipped, so item 3 stays a button.
  for (int i = 0; i < static_cast<int>(breiten.size()); ++i)
    if (breiten[static_cast<std::size_t>(i)] > 0) SetSeparator(i, breiten[static_cast<std::size_t>(i)]);
  const QFont schrift = Leistenschrift();
  // Two counters, since edits and labels go into separate arrays. The table may hold no more
  // inputs than Lagefelder::Anzahl and no more than two labels, or the arrays overrun.
  int feld = 0, beschriftung = 0;
  for (const Szenenleiste::Teilfeld& f : Szenenleiste::Teilfelder()) {
    QWidget* w = nullptr;
    if (f.Eingabe) {
      auto* e = new CEdit(Client());
      e->setAlignment(Qt::AlignCenter);
      e->setFrame(true);
      e->setFocusPolicy(Qt::StrongFocus);
      // Leaving a field writes its number back as the program shows numbers.
      e->OnKillFocus = [e] { e->setText(QString::fromStdString(NormiereZahlText(e->text().toStdString()))); };
      m_felder[feld++] = e;
      w = e;
    } else {
      auto* l = new QLabel(QString::fromUtf8(f.Text), Client());
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      m_beschriftung[beschriftung++] = l;
      w = l;
    }
    w->setObjectName(QStringLiteral("Feld%1").arg(f.Kennung));
    w->setFont(schrift);
    w->setGeometry(Rechteck(f.Lage));
    // Keeps the widget above the bar's own items, whose area it shares.
    w->raise();
  }
}

CEdit* CKoerperToolBar::FeldMitKennung(int kennung) const {
  // Counts input entries only, matching how the constructor filled m_felder: for FeldY the label
  // and X come first, yet i is 1.
  int i = 0;
  for (const Szenenleiste::Teilfeld& f : Szenenleiste::Teilfelder()) {
    if (!f.Eingabe) continue;
    if (f.Kennung == kennung) return m_felder[i];
    ++i;
  }
  return nullptr;
}

std::optional<std::string> CKoerperToolBar::UebertrageLage(Leistenansicht& ansicht) {
  Lagefelder f;
  for (int i = 0; i < Lagefelder::Anzahl; ++i) {
    f.Text[i] = m_felder[i]->text().toStdString();
    f.Aktiv[i] = m_felder[i]->isEnabled();
  }
  // The leading :: selects the free function; without it the name would mean this method. The
  // memory kept in the bar carries over from one update to the next.
  std::optional<std::string> bereich = ::UebertrageLage(ansicht, f, m_gedaechtnis);
  for (int i = 0; i < Lagefelder::Anzahl; ++i) {
    // Only a changed text is written, so typing keeps its cursor.
    const QString text = QString::fromStdString(f.Text[i]);
    if (m_felder[i]->text() != text) m_felder[i]->setText(text);
    m_felder[i]->setEnabled(f.Aktiv[i]);
  }
  return bereich;
}
