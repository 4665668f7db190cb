// Every command of the main frame and of a scene window has an id of its own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "resources/CommandIds.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/Szenenleisten.h"

namespace {

// An id with the name to show in a failure. The entries go into a vector first, since a map would
// drop the very duplicates this looks for.
struct Befehl {
  int id;
  std::string name;
};

TEST(Befehlsnummern, NoIdServesTwoCommands) {
  // Commands of the main frame and of the scene window go into one list because their ids must
  // differ from each other across both headers, too. The list is kept by hand: a new command is
  // checked only once it has been added here. Of the docking commands just the two ends are named.
  std::vector<Befehl> befehle = {
      {Cmd::NeuesProjekt, "Cmd::NeuesProjekt"},
      {Cmd::ProjektSchliessen, "Cmd::ProjektSchliessen"},
      {Cmd::ProjektOeffnen, "Cmd::ProjektOeffnen"},
      {Cmd::ProjektSpeichern, "Cmd::ProjektSpeichern"},
      {Cmd::ProjektSpeichernUnter, "Cmd::ProjektSpeichernUnter"},
      {Cmd::ProjektUmbenennen, "Cmd::ProjektUmbenennen"},
      {Cmd::ProjektLoeschen, "Cmd::ProjektLoeschen"},
      {Cmd::ProjektHinzufuegen, "Cmd::ProjektHinzufuegen"},
      {Cmd::StationEinfuegen, "Cmd::StationEinfuegen"},
      {Cmd::StationLoeschen, "Cmd::StationLoeschen"},
      {Cmd::Recent1, "Cmd::Recent1"},
      {Cmd::DateiSpeichern, "Cmd::DateiSpeichern"},
      {Cmd::DruckerEinrichtung, "Cmd::DruckerEinrichtung"},
      {Cmd::Drucken, "Cmd::Drucken"},
      {Cmd::Seitenansicht, "Cmd::Seitenansicht"},
      {Cmd::NachrichtSenden, "Cmd::NachrichtSenden"},
      {Cmd::Beenden, "Cmd::Beenden"},
      {Cmd::Rueckgaengig, "Cmd::Rueckgaengig"},
      {Cmd::Ausschneiden, "Cmd::Ausschneiden"},
      {Cmd::Kopieren, "Cmd::Kopieren"},
      {Cmd::Einfuegen, "Cmd::Einfuegen"},
      {Cmd::InhalteEinfuegen, "Cmd::InhalteEinfuegen"},
      {Cmd::AllesMarkieren, "Cmd::AllesMarkieren"},
      {Cmd::Suchen, "Cmd::Suchen"},
      {Cmd::Weitersuchen, "Cmd::Weitersuchen"},
      {Cmd::Ersetzen, "Cmd::Ersetzen"},
      {Cmd::Starten, "Cmd::Starten"},
      {Cmd::StartenKnopf, "Cmd::StartenKnopf"},
      {Cmd::Anhalten, "Cmd::Anhalten"},
      {Cmd::AnhaltenKnopf, "Cmd::AnhaltenKnopf"},
      {Cmd::Zuruecksetzen, "Cmd::Zuruecksetzen"},
      {Cmd::Pause, "Cmd::Pause"},
      {Cmd::Drahtmodell, "Cmd::Drahtmodell"},
      {Cmd::SimulationEditieren, "Cmd::SimulationEditieren"},
      {Cmd::Schnittstellenplatz, "Cmd::Schnittstellenplatz"},
      {Cmd::Symbolleiste, "Cmd::Symbolleiste"},
      {Cmd::Statusleiste, "Cmd::Statusleiste"},
      {Cmd::TeileUndKomponenten, "Cmd::TeileUndKomponenten"},
      {Cmd::Strukturansicht, "Cmd::Strukturansicht"},
      {Cmd::DialogeWaehlen, "Cmd::DialogeWaehlen"},
      {Cmd::Verdrahtung, "Cmd::Verdrahtung"},
      {Cmd::Sonderbausteine, "Cmd::Sonderbausteine"},
      {Cmd::UebergabestellenAnzeigen, "Cmd::UebergabestellenAnzeigen"},
      {Cmd::UebergabestellenBearbeiten, "Cmd::UebergabestellenBearbeiten"},
      {Cmd::FlaechenMarkieren, "Cmd::FlaechenMarkieren"},
      {Cmd::Ueberlappend, "Cmd::Ueberlappend"},
      {Cmd::Nebeneinander, "Cmd::Nebeneinander"},
      {Cmd::SymboleAnordnen, "Cmd::SymboleAnordnen"},
      {Cmd::Anpassen, "Cmd::Anpassen"},
      {Cmd::OpcDcom, "Cmd::OpcDcom"},
      {Cmd::Kollision, "Cmd::Kollision"},
      {Cmd::Hilfethemen, "Cmd::Hilfethemen"},
      {Cmd::Info, "Cmd::Info"},
      {Cmd::Kontexthilfe, "Cmd::Kontexthilfe"},
      {SzenenCmd::GeometrieUndLage, "SzenenCmd::GeometrieUndLage"},
      {SzenenCmd::Eigenschaften, "SzenenCmd::Eigenschaften"},
      {SzenenCmd::AuswahlAlsBasis, "SzenenCmd::AuswahlAlsBasis"},
      {SzenenCmd::WeltAlsBasis, "SzenenCmd::WeltAlsBasis"},
      {SzenenCmd::InBasisTransformieren, "SzenenCmd::InBasisTransformieren"},
      {SzenenCmd::KopierenNach, "SzenenCmd::KopierenNach"},
      {SzenenCmd::VerschiebenNach, "SzenenCmd::VerschiebenNach"},
      {SzenenCmd::Entfernen, "SzenenCmd::Entfernen"},
      {SzenenCmd::AndockenPlusX, "SzenenCmd::AndockenPlusX"},
      {SzenenCmd::AndockenMinusZ, "SzenenCmd::AndockenMinusZ"},
      {SzenenCmd::KomponenteErstellen, "SzenenCmd::KomponenteErstellen"},
      {SzenenCmd::KomponenteLoesen, "SzenenCmd::KomponenteLoesen"},
      {SzenenCmd::KomponenteSpeichern, "SzenenCmd::KomponenteSpeichern"},
      {SzenenCmd::Hintergrundfarbe, "SzenenCmd::Hintergrundfarbe"},
      {SzenenCmd::Gitterfarbe, "SzenenCmd::Gitterfarbe"},
      {SzenenCmd::TexturBelegen, "SzenenCmd::TexturBelegen"},
      {SzenenCmd::TexturLoeschen, "SzenenCmd::TexturLoeschen"},
      {SzenenCmd::AnsichtHinten, "SzenenCmd::AnsichtHinten"},
      {SzenenCmd::AnsichtVorne, "SzenenCmd::AnsichtVorne"},
      {SzenenCmd::AnsichtLinks, "SzenenCmd::AnsichtLinks"},
      {SzenenCmd::AnsichtRechts, "SzenenCmd::AnsichtRechts"},
      {SzenenCmd::AnsichtOben, "SzenenCmd::AnsichtOben"},
      {SzenenCmd::AnsichtUnten, "SzenenCmd::AnsichtUnten"},
      {SzenenCmd::Benutzeransicht, "SzenenCmd::Benutzeransicht"},
      {SzenenCmd::BenutzeransichtSpeichern, "SzenenCmd::BenutzeransichtSpeichern"},
      {SzenenCmd::Rotieren, "SzenenCmd::Rotieren"},
      {SzenenCmd::Linear, "SzenenCmd::Linear"},
      {SzenenCmd::Betrachter, "SzenenCmd::Betrachter"},
      {SzenenCmd::TeilBewegen, "SzenenCmd::TeilBewegen"},
      {SzenenCmd::TeileMarkieren, "SzenenCmd::TeileMarkieren"},
      {SzenenCmd::Messen, "SzenenCmd::Messen"},
      {SzenenCmd::Tooltips, "SzenenCmd::Tooltips"},
      {SzenenCmd::Abdunkeln, "SzenenCmd::Abdunkeln"},
      {SzenenCmd::Basisgitter, "SzenenCmd::Basisgitter"},
      {SzenenCmd::UmMessstreckeVerschieben, "SzenenCmd::UmMessstreckeVerschieben"},
      {SzenenCmd::FeldX, "SzenenCmd::FeldX"},
      {SzenenCmd::FeldY, "SzenenCmd::FeldY"},
      {SzenenCmd::FeldZ, "SzenenCmd::FeldZ"},
      {SzenenCmd::FeldA, "SzenenCmd::FeldA"},
      {SzenenCmd::FeldB, "SzenenCmd::FeldB"},
      {SzenenCmd::FeldC, "SzenenCmd::FeldC"},
      {SzenenCmd::Erzeugerauswahl, "SzenenCmd::Erzeugerauswahl"},
  };
  // Fills in the docking ids between the two ends, which are left out because the list already
  // holds them. It relies on AndockenPlusX being the lowest and AndockenMinusZ the highest of a
  // range without foreign ids. The id after AndockenPlusX is reported as "SzenenCmd::Andocken1".
  for (int id = SzenenCmd::AndockenPlusX + 1; id < SzenenCmd::AndockenMinusZ; ++id)
    befehle.push_back({id, "SzenenCmd::Andocken" + std::to_string(id - SzenenCmd::AndockenPlusX)});
  // Maps each id to the first command that claimed it.
  std::map<int, std::string> vergeben;
  for (const Befehl& b : befehle) {
    // emplace leaves an existing entry alone and returns it, so on a clash platz still names the
    // earlier command and the message can show both.
    const auto [platz, neu] = vergeben.emplace(b.id, b.name);
    // EXPECT lets the loop go on, so one run lists all clashes and not just the first.
    EXPECT_TRUE(neu) << b.id << " is both " << platz->second << " and " << b.name;
  }

  // The scene tool bars, from the tables that build them: a button or field
  // is the command of its id, or an id no command has; the labels have
  // ids of their own.
  std::map<int, std::string> leisten;
  // Takes one element of a tool bar and checks it twice: its id must be new among all the bars,
  // and a label must not use the id of a command. The bars have a map of their own, since a button
  // is meant to share its id with the command it triggers.
  auto leiste = [&](int id, const std::string& name, bool befehl) {
    const auto [platz, neu] = leisten.emplace(id, name);
    EXPECT_TRUE(neu) << id << " is both " << platz->second << " and " << name;
    // Only labels are checked here. A button or field whose id is missing from the command list
    // passes, as the tables alone cannot tell whether that is intended.
    if (!befehl) {
      // The message is built only when the check fails, and then the id is in the map, so the
      // lookup with [] adds no empty entry.
      EXPECT_EQ(vergeben.count(id), 0u) << name << " has the id of " << vergeben[id];
    }
  };
  // Separators all carry the same value in place of an id, so a second one would be reported as a
  // clash if they were not skipped.
  for (const Szenenleiste::Knopf& k : Szenenleiste::Ansichtsknoepfe())
    if (k.Befehl != Szenenleiste::Trenner) leiste(k.Befehl, k.Tooltip, true);
  // This row is taken whole, without skipping separators, so each entry has to bring an id of its
  // own.
  for (const Szenenleiste::Knopf& k : Szenenleiste::Erzeugerknoepfe()) leiste(k.Befehl, k.Tooltip, true);
  // Input fields are treated like buttons and share one name in messages; labels appear with their
  // text and have to stay clear of the command ids.
  for (const Szenenleiste::Teilfeld& f : Szenenleiste::Teilfelder())
    leiste(f.Kennung, f.Eingabe ? "Teilfeld" : f.Text, f.Eingabe);
  // The map above already covers both pairs, as all three ids are in the list; here the two
  // hand-over commands are compared with the base grid directly.
  EXPECT_NE(Cmd::UebergabestellenBearbeiten, SzenenCmd::Basisgitter);
  EXPECT_NE(Cmd::UebergabestellenAnzeigen, SzenenCmd::Basisgitter);
}

}  // namespace
