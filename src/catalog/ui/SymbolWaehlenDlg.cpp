/*
 * Offers the named catalogue symbols as an icon list and returns the choice as an index in Symbol.
 * The caller presets Symbol, and it changes only when OK finds a selected item. Sorting separates
 * list rows from symbol indexes, so OnOK searches for the index again by the item's text.
 */
#include "catalog/ui/SymbolWaehlenDlg.h"

#include <QPushButton>

#include "catalog/Katalogsymbole.h"
#include "catalog/ui/Katalogsymbolbilder.h"
#include "platform/ui/Dialogeinheiten.h"

CSymbolWaehlenDlg::CSymbolWaehlenDlg(QWidget* parent) : CDialog(parent) {
  // CustomizeWindowHint switches off the default title bar buttons, leaving a plain title.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool CSymbolWaehlenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Symbol für Gruppe wählen ..."));
  const Dialogeinheiten du(this);
  m_liste = new QListWidget(this);
  m_liste->setViewMode(QListView::IconMode);
  m_liste->setIconSize(QSize(32, 32));
  m_liste->setFlow(QListView::LeftToRight);
  m_liste->setWrapping(true);
  m_liste->setResizeMode(QListView::Adjust);
  m_liste->setMovement(QListView::Static);
  m_liste->setGridSize(QSize(96, 60));
  m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_liste->setFrameShadow(QFrame::Sunken);
  for (int i = 0; i < AnzahlBenannteSymbole; ++i)
    new QListWidgetItem(Katalogsymbolicon(i), QString::fromStdString(Symbolname(i)), m_liste);
  m_liste->sortItems(Qt::AscendingOrder);
  du.Platziere(m_liste, 5, 5, 225, 50);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 5, 60, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 65, 60, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 237, 81);
  return true;
}

void CSymbolWaehlenDlg::OnOK() {
  // The item selected last; its name gives the index, not its place.
  QListWidgetItem* gewaehlt = m_liste->currentItem();
  // With extended selection the current item can be deselected, for instance by Ctrl+click; then
  // the last entry of the selected items is used instead.
  if (gewaehlt == nullptr || !gewaehlt->isSelected()) {
    const QList<QListWidgetItem*> alle = m_liste->selectedItems();
    gewaehlt = alle.isEmpty() ? nullptr : alle.back();
  }
  if (gewaehlt != nullptr) {
    const std::string name = gewaehlt->text().toStdString();
    // The loop has no break, so if two symbols shared a name the higher index would win.
    for (int i = 0; i < AnzahlBenannteSymbole; ++i)
      if (Symbolname(i) == name) Symbol = i;
  }
  CDialog::OnOK();
}
