/*
 * Builds the producer tool bar and lays a combo box over its first item. That item is a
 * placeholder button widened to a separator, whose rectangle then gives the box its place. The bar
 * starts in the state without producers, with the box disabled.
 */
#include "simwindow/ui/ErzeugerToolBar.h"

#include <QAbstractItemView>

#include "simwindow/Szenenleisten.h"
#include "simwindow/ui/KoerperToolBar.h"
#include "simwindow/ui/Szenensymbole.h"

CErzeugerToolBar::CErzeugerToolBar(QWidget* parent) : CToolBar(Szenenleiste::ErzeugerTitel, parent) {
  Widget()->setObjectName(QStringLiteral("Leiste%1").arg(Szenenleiste::ErzeugerRessource));
  // The placeholder must be item 0, because the separator and the box's rectangle both refer to
  // that index.
  std::vector<ButtonSpec> knoepfe = {{Szenenleiste::ErzeugerPlatzhalter, "", {}}};
  for (const Szenenleiste::Knopf& k : Szenenleiste::Erzeugerknoepfe())
    knoepfe.push_back({k.Befehl, k.Tooltip, Leistensymbol(k.Befehl)});
  SetButtons(knoepfe);
  for (const Szenenleiste::Knopf& k : Szenenleiste::Erzeugerknoepfe())
    if (k.Befehlstext != nullptr) SetStatusText(k.Befehl, k.Befehlstext);
  // Has to precede GetItemRect(0) below, or the box would get the size of a plain button.
  SetSeparator(0, Szenenleiste::ErzeugerAuswahlBreite);
  m_auswahl = new QComboBox(Client());
  m_auswahl->setObjectName(QStringLiteral("Feld%1").arg(Szenenleiste::Erzeugerauswahl));
  m_auswahl->setEditable(false);
  m_auswahl->setInsertPolicy(QComboBox::InsertAtBottom);
  m_auswahl->setFont(CKoerperToolBar::Leistenschrift());
  m_auswahl->setGeometry(GetItemRect(0));
  // The list reaches 200 pixels below the box.
  m_auswahl->view()->setMinimumHeight(Szenenleiste::ErzeugerListenhoehe);
  m_auswahl->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ZeigeKeineErzeuger();
}

void CErzeugerToolBar::ZeigeKeineErzeuger() {
  // Clearing first leaves exactly one entry however often this is called.
  m_auswahl->clear();
  m_auswahl->addItem(QString::fromUtf8(Szenenleiste::KeineErzeuger));
  m_auswahl->setCurrentIndex(0);
  m_auswahl->setEnabled(false);
}
