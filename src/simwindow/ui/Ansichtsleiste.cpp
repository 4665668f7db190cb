/*
 * Builds the view tool bar from the table of view buttons in three passes: the buttons with their
 * symbols, then the prompts, then the pressed states. The caller owns the finished bar.
 */
#include "simwindow/ui/Ansichtsleiste.h"

#include "simwindow/Szenenleisten.h"
#include "simwindow/ui/Szenensymbole.h"

std::unique_ptr<CToolBar> ErzeugeAnsichtsleiste(QWidget* parent) {
  auto leiste = std::make_unique<CToolBar>(Szenenleiste::AnsichtTitel, parent);
  leiste->Widget()->setObjectName(QStringLiteral("Leiste%1").arg(Szenenleiste::AnsichtRessource));
  std::vector<CToolBar::ButtonSpec> knoepfe;
  for (const Szenenleiste::Knopf& k : Szenenleiste::Ansichtsknoepfe())
    knoepfe.push_back({k.Befehl, k.Tooltip, Leistensymbol(k.Befehl)});
  leiste->SetButtons(knoepfe);
  for (const Szenenleiste::Knopf& k : Szenenleiste::Ansichtsknoepfe())
    if (k.Befehlstext != nullptr) leiste->SetStatusText(k.Befehl, k.Befehlstext);
  // Rotieren is pressed here and Linear explicitly released, while AnsichtHinten, being Offen, is
  // left as created.
  for (const Szenenleiste::Knopf& k : Szenenleiste::Ansichtsknoepfe())
    if (k.Befehl != Szenenleiste::Trenner && k.Zustand != Szenenleiste::Anfang::Offen)
      leiste->PressButton(k.Befehl, k.Zustand == Szenenleiste::Anfang::Gedrueckt);
  return leiste;
}
