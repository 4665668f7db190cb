/*
 * Checks the structure tree of a station: which elements are listed, in what order and under which
 * parent, and what its context menu, selection, delete and drop do. Most tests fill inhalt through
 * Baum and then hand entry indexes to the tested functions, so an index is valid only for the tree
 * built last. Effects are read from the view's call log and from recorded message boxes. Random
 * stations are also compared with a plain nested-loop version of the listing rule.
 */
#include <gtest/gtest.h>

#include <random>

#include "LeistenSupport.h"
#include "model/ElementRelations.h"
#include "model/Meldung.h"
#include "simwindow/Strukturbaum.h"
#include "simwindow/Szenenbefehle.h"

using namespace leisten;

namespace {

// Also used as expected values, since the tree stores component references in this form.
const Elementverweis C0 = KomponentenVerweis(0), C1 = KomponentenVerweis(1), C2 = KomponentenVerweis(2),
                     C3 = KomponentenVerweis(3);

// The fixture station:
//   K0 free body on the world
//   C0 conveyor of K1 (belt) and K2; K3 a free workpiece resting on K1
//   C1 of K4 and C2 (nested, of K5); C1 stands on K0
//   K6 not free, mounted on member K2: not listed
//   C3 hidden producer template on the world, K7 its clone (free, on the world)
//   K8 hidden body
class StrukturbaumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The recorder is a member of the fixture, so the previous service is kept and put back in
    // TearDown; otherwise the global service would point to a destroyed object.
    vorigeBoxen = services::SetMessageBoxes(&boxen);
    BaueStation(9, 4);
    K(0).Flags = FlagFrei;
    Mitglieder(0, {1, 2});
    K(3).Flags = FlagFrei;
    K(3).Basis = 1;
    // C2 gets its member before it becomes a member itself. The chain is then K5 in C2 in C1,
    // which the tests of nested owners rely on.
    Mitglieder(2, {5});
    Mitglieder(1, {4, C2});
    C(1).Basis = 0;
    K(6).Basis = 2;
    C(3).Verborgen = 1;
    C(3).Flags = FlagFrei;
    K(7).Flags = FlagFrei;
    K(7).Klonmarke = 1;
    K(8).Verborgen = 1;
  }
  void TearDown() override {
    services::SetMessageBoxes(vorigeBoxen);
    ResetGlobals();
  }

  // Each item as "text<parent text" in insertion order.
  std::vector<std::string> Baum(Leistenansicht* a) {
    EXPECT_TRUE(ErzeugeStruktureintraege(0, a, inhalt));
    std::vector<std::string> r;
    for (int i = 0; i < inhalt.Anzahl; ++i) {
      const Struktureintrag& e = inhalt[i];
      r.push_back(Eintragstext(0, e) + (e.Eltern >= 0 ? "<" + Eintragstext(0, inhalt[e.Eltern]) : ""));
    }
    return r;
  }
  // First entry with this reference, or -1 if the element is not listed. The root carries
  // KeinVerweis, so asking for that gives entry 0.
  int EintragVon(Elementverweis v) const {
    for (int i = 0; i < inhalt.Anzahl; ++i)
      if (inhalt[i].Verweis == v) return i;
    return -1;
  }

  Ansichtsattrappe ansicht;
  Strukturinhalt inhalt;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorigeBoxen = nullptr;
};

TEST_F(StrukturbaumTest, ItemsFollowTheMountingHierarchyBodiesBeforeComponents) {
  // Entries are expanded in list order. The world brings K0, K7 and C0, then K0 brings C1, K7
  // brings nothing, and C0 brings K3, because the owner of its base K1 is C0. K6 rests on K2,
  // which is never an entry, and so does not appear.
  EXPECT_EQ(Baum(&ansicht), (std::vector<std::string>{"Welt", "K0<Welt", "K7<Welt", "C0<Welt", "C1<K0", "K3<C0"}));
  EXPECT_EQ(inhalt[0].Bild, StrukturbildWelt);
  EXPECT_EQ(inhalt[1].Bild, StrukturbildKoerper);
  EXPECT_EQ(inhalt[3].Bild, StrukturbildKomponente);
  EXPECT_EQ(inhalt[3].Verweis, C0);
  EXPECT_EQ(inhalt.Auswahl, -1);
}

TEST_F(StrukturbaumTest, WithoutAViewAFreePartStaysUnderItsBaseAndSoIsNotListed) {
  // Here the base of K3 is taken literally as K1. K1 is owned by C0 and has no entry, so nothing
  // can bring K3 in.
  EXPECT_EQ(Baum(nullptr), (std::vector<std::string>{"Welt", "K0<Welt", "K7<Welt", "C0<Welt", "C1<K0"}));
}

TEST_F(StrukturbaumTest, AFreePartOnANestedMemberIsListedUnderTheTopmostOwner) {
  K(3).Basis = 5;  // K5 is in C2, which is in C1
  EXPECT_EQ(Baum(&ansicht), (std::vector<std::string>{"Welt", "K0<Welt", "K7<Welt", "C0<Welt", "C1<K0", "K3<C1"}));
}

TEST_F(StrukturbaumTest, TheViewsCurrentElementIsSelected) {
  ansicht.gewaehlt = 1;
  ansicht.aktuell = C0;
  Baum(&ansicht);
  // C0 is entry 3, after Welt, K0 and K7. The current element decides the entry, not the picked
  // body K1.
  EXPECT_EQ(inhalt.Auswahl, 3);
  // No picked body: nothing is selected even though an element is current.
  ansicht.gewaehlt = KeinVerweis;
  Baum(&ansicht);
  EXPECT_EQ(inhalt.Auswahl, -1);
}

TEST_F(StrukturbaumTest, NoStationShowsOnlyTheWorld) {
  // A negative station is valid input and still yields the root, whose text needs no station
  // either.
  ASSERT_TRUE(ErzeugeStruktureintraege(-1, &ansicht, inhalt));
  EXPECT_EQ(inhalt.Anzahl, 1);
  EXPECT_EQ(Eintragstext(-1, inhalt[0]), "Welt");
}

TEST_F(StrukturbaumTest, WithoutMemoryTheTreeStaysEmptyAfterTheMessage) {
  // Set only after SetUp has built the station, so that the failure hits the list of entries and
  // not the station's own lists.
  FeldFehlschlagIn = 1;
  EXPECT_FALSE(ErzeugeStruktureintraege(0, &ansicht, inhalt));
  EXPECT_EQ(inhalt.Anzahl, 0);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Benötigter Speicher nicht zugeteilt in:\n\nCreateItems:1");
  EXPECT_EQ(boxen.Last().caption, "Fehlermeldung");
}

TEST_F(StrukturbaumTest, BaseLoopsAndDanglingBasesEndTheWalk) {
  K(0).Basis = C1;  // K0 <-> C1 form a loop: neither hangs from the world
  K(7).Basis = 4000;
  // K2 is owned by C0 and so is not listed by itself; its dangling base must not disturb the walk.
  // K3 still finds C0 through K1.
  K(2).Basis = KomponentenVerweis(77);
  EXPECT_EQ(Baum(&ansicht), (std::vector<std::string>{"Welt", "C0<Welt", "K3<C0"}));
}

// The items exactly as the tree's rebuild finds them by its nested loops:
// for every entry, every body, then every component.
std::vector<std::pair<Elementverweis, int>> NachVorschrift(int station, bool mitAnsicht) {
  const Stationsdaten& st = Stationstabelle[station];
  Elementbeziehungen b(station);
  std::vector<std::pair<Elementverweis, int>> e = {{KeinVerweis, -1}};
  // The list grows while it is walked, so its size is read anew each time and entries are reached
  // by index; push_back may move the storage. An element in a base loop never matches a listed
  // parent, so the walk ends.
  for (std::size_t k = 0; k < e.size(); ++k) {
    for (int i = 0; i < st.Koerperanzahl; ++i) {
      const Koerperdaten& x = st.Koerperliste[i];
      Elementverweis eltern = x.Basis;
      // Only a free element, and only with a view, hangs from the owner of its base. All others
      // hang from the base itself.
      if ((x.Flags & FlagFrei) && mitAnsicht) eltern = b.ErmittleMutter(x.Basis);
      // Owned elements are skipped whatever their base is: their component stands for them. Hidden
      // ones are skipped too, and with them all that hangs only from them.
      if (x.Mutter == KeinVerweis && eltern == e[k].first && !x.Verborgen) e.push_back({i, static_cast<int>(k)});
    }
    for (int i = 0; i < st.Komponentenanzahl; ++i) {
      const Komponentendaten& x = st.Komponentenliste[i];
      Elementverweis eltern = x.Basis;
      if ((x.Flags & FlagFrei) && mitAnsicht) eltern = b.ErmittleMutter(x.Basis);
      if (x.Mutter == KeinVerweis && eltern == e[k].first && !x.Verborgen)
        e.push_back({KomponentenVerweis(i), static_cast<int>(k)});
    }
  }
  return e;
}

TEST_F(StrukturbaumTest, RandomStationsGiveTheItemsAndOrderOfTheNestedLoops) {
  // The fixed seed gives the same stations on every run, so a failing round can be repeated by its
  // number.
  std::mt19937 zufall(19);
  for (int runde = 0; runde < 40; ++runde) {
    SCOPED_TRACE(runde);
    ResetGlobals();
    const int nb = 1 + static_cast<int>(zufall() % 60), nc = static_cast<int>(zufall() % 20);
    BaueStation(nb, nc);
    auto irgendein = [&]() -> Elementverweis {
      // Three extra values stand for the world. With 10 bodies and 4 components r runs from 0 to
      // 16: 0 to 9 are bodies, 10 to 13 components, 14 to 16 the world.
      const int r = static_cast<int>(zufall() % (nb + nc + 3));
      if (r < nb) return r;
      if (r < nb + nc) return KomponentenVerweis(r - nb);
      return KeinVerweis;
    };
    // Owners only point to later components, so ownership has no loops.
    for (int c = 0; c + 1 < nc; ++c)
      if (zufall() % 3 == 0) C(c).Mutter = KomponentenVerweis(c + 1 + static_cast<int>(zufall() % (nc - c - 1)));
    for (int i = 0; i < nb; ++i) {
      // Bases are not restricted: an element may rest on itself or be part of a longer loop, which
      // both walks must survive.
      K(i).Basis = irgendein();
      if (zufall() % 3 == 0) K(i).Flags = FlagFrei;
      if (zufall() % 9 == 0) K(i).Verborgen = 1;
      if (nc > 0 && zufall() % 3 == 0) K(i).Mutter = KomponentenVerweis(static_cast<int>(zufall() % nc));
    }
    for (int c = 0; c < nc; ++c) {
      C(c).Basis = irgendein();
      if (zufall() % 4 == 0) C(c).Flags = FlagFrei;
      if (zufall() % 9 == 0) C(c).Verborgen = 1;
    }
    for (bool mitAnsicht : {false, true}) {
      ASSERT_TRUE(ErzeugeStruktureintraege(0, mitAnsicht ? &ansicht : nullptr, inhalt));
      const auto erwartet = NachVorschrift(0, mitAnsicht);
      ASSERT_EQ(inhalt.Anzahl, static_cast<int>(erwartet.size()));
      // Comparing position by position checks the order as well, and the parent index ties each
      // entry to the right branch.
      for (int i = 0; i < inhalt.Anzahl; ++i) {
        EXPECT_EQ(inhalt[i].Verweis, erwartet[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(inhalt[i].Eltern, erwartet[static_cast<std::size_t>(i)].second) << i;
      }
    }
  }
}

// --- context menu ---------------------------------------------------------------
// Enabled, for a dock direction only while its submenu is.
bool Aktiv(const Kontextmenue& m, int befehl) {
  const Menueeintrag* e = m.Eintrag(befehl);
  if (e == nullptr || !e->Aktiv) return false;
  const Menueeintrag* andocken = m.Andocken();
  if (andocken != nullptr)
    for (const Menueeintrag& r : andocken->Untermenue)
      if (r.Id == befehl) return andocken->Aktiv;
  return true;
}

TEST_F(StrukturbaumTest, NoMenuWithoutViewPickOrSelectionOrWhileBlocked) {
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  ansicht.gewaehlt = 0;
  struct Fall {
    const char* name;
    // The references let a case change the call's arguments as well as the view, so each case
    // spoils one condition of a call that otherwise gives a menu.
    void (*vorbereiten)(Ansichtsattrappe&, int& eintrag, bool& ohneAnsicht, bool& rechts);
  };
  const Fall faelle[] = {
      {"no view", [](Ansichtsattrappe&, int&, bool& o, bool&) { o = true; }},
      {"property dialog open", [](Ansichtsattrappe& a, int&, bool&, bool&) { a.dialogOffen = true; }},
      {"face marking",
       [](Ansichtsattrappe&, int&, bool&, bool&) { Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren] = 1; }},
      {"nothing picked", [](Ansichtsattrappe& a, int&, bool&, bool&) { a.gewaehlt = KeinVerweis; }},
      {"no entry selected", [](Ansichtsattrappe&, int& e, bool&, bool&) { e = -1; }},
      {"right button while not editing",
       [](Ansichtsattrappe&, int&, bool&, bool& r) {
         r = true;
         Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 0;
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Ansichtsattrappe a;
    a.gewaehlt = 0;
    int eintrag = 1;
    bool ohneAnsicht = false, rechts = false;
    // Two of the cases change these global flags, so both are set again before each case.
    Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
    Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren] = 0;
    f.vorbereiten(a, eintrag, ohneAnsicht, rechts);
    // Menue 0 means that no menu is shown.
    EXPECT_EQ(ErmittleStrukturmenue(0, ohneAnsicht ? nullptr : &a, eintrag, rechts).Menue, 0);
  }
  // The context-menu key opens it while not editing.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 0;
  EXPECT_EQ(ErmittleStrukturmenue(0, &ansicht, 1, false).Menue, SzenenCmd::MenueAuswahl);
}

TEST_F(StrukturbaumTest, TheRootShowsTheThreeWorldCommands) {
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  ansicht.gewaehlt = 0;
  // Entry 0 is the root, which gets the scene menu even though a body is picked.
  const Kontextmenue m = ErmittleStrukturmenue(0, &ansicht, 0, true);
  EXPECT_EQ(m.Menue, SzenenCmd::MenueSzene);
  std::vector<std::string> texte;
  for (const Menueeintrag& p : m.Eintraege) {
    texte.push_back(p.Text);
    EXPECT_TRUE(p.Aktiv);
  }
  EXPECT_EQ(texte, (std::vector<std::string>{"Gitterfarbe ändern ...", "Hintergrundfarbe ändern ...",
                                             "Weltkoordinaten als aktive Basis"}));
}

// Enabled commands of menu 192 for the picked body.
TEST_F(StrukturbaumTest, TheElementMenuEnablesByThePickedBody) {
  K(6).Basis = KeinVerweis;
  // Enabled in every case below and so left out of the per-case lists.
  const std::vector<int> immer = {32846, 32847, 32825};
  const struct {
    const char* name;
    Elementverweis gewaehlt, aktuell, aktiveBasis;
    bool bewegt;
    std::vector<int> aktiv;
  } faelle[] = {
      {"free single body", 0, 0, KeinVerweis, false, {32824, 32831, 32832, 32829}},
      {"fixed single body", 6, 6, KeinVerweis, false, {32824, 32831, 32832, 32835, 32829}},
      {"fixed body that is the active base", 6, 6, 6, false, {32824, 32831, 32829}},
      {"body moved by the simulation", 6, 6, KeinVerweis, true, {32824, 32831, 32832, 32829}},
      {"member of a component", 1, C0, KeinVerweis, false, {32824, 32831, 32830, 32851, 32832, 32835}},
      {"member of the active base", 1, C0, C0, false, {32824, 32831, 32830, 32851}},
      {"member of a free component", 5, C1, KeinVerweis, false, {32824, 32831, 32830, 32851, 32832, 32835}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Written in each case, both on and off, because the station is not rebuilt in this loop.
    K(6).Simulationsbewegt = f.bewegt ? 1 : 0;
    Ansichtsattrappe a;
    a.gewaehlt = f.gewaehlt;
    a.aktuell = f.aktuell;
    a.aktiveBasis = f.aktiveBasis;
    // Entry 2 only says that something other than the root is selected. Which element the menu is
    // for comes from gewaehlt and aktuell of the view.
    const Kontextmenue m = ErmittleStrukturmenue(0, &a, 2, false);
    ASSERT_EQ(m.Menue, SzenenCmd::MenueAuswahl);
    std::vector<int> aktiv;
    for (const Menueeintrag& p : m.Eintraege)
      if (p.Aktiv && p.Id != 0) aktiv.push_back(p.Id);
    EXPECT_EQ(m.Eintrag(32831)->Text, "Eigenschaften von Teilen...");
    ASSERT_NE(m.Andocken(), nullptr);
    EXPECT_EQ(m.Andocken()->Text, "Andocken an Nachbar");
    // The submenu must stand at position 8 of the menu, not just somewhere in it.
    EXPECT_EQ(&m.Eintraege[8], m.Andocken());
    std::vector<int> erwartet = f.aktiv;
    erwartet.insert(erwartet.end(), immer.begin(), immer.end());
    // Both lists are sorted because only the set of enabled commands matters here, not their order
    // in the menu.
    std::sort(aktiv.begin(), aktiv.end());
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(aktiv, erwartet);
    // Docking needs measuring, which is off in all these cases.
    EXPECT_FALSE(m.Andocken()->Aktiv);
  }
}

TEST_F(StrukturbaumTest, TheComponentRuleLooksAtTheCurrentElementForTransforming) {
  C(1).Flags = FlagFrei;
  ansicht.gewaehlt = 4;
  ansicht.aktuell = C1;
  EXPECT_FALSE(Aktiv(ErmittleStrukturmenue(0, &ansicht, 2, false), 32835));
  // The picked body 4 still belongs to the free C1. Only the current element has changed, to C0
  // which is not free, and that alone enables the command.
  ansicht.aktuell = C0;
  EXPECT_TRUE(Aktiv(ErmittleStrukturmenue(0, &ansicht, 2, false), 32835));
}

TEST_F(StrukturbaumTest, MeasuringEnablesTheDirectionsThatHaveANeighbour) {
  ansicht.gewaehlt = 0;
  EXPECT_FALSE(Aktiv(ErmittleStrukturmenue(0, &ansicht, 1, false), 32854));
  ansicht.messen = true;
  // distances +X, +Y, +Z, -X, -Y, -Z
  const float abstaende[6] = {Unendlich, 10, Unendlich, 0, Unendlich, 19999};
  std::copy(abstaende, abstaende + 6, ansicht.abstaende);
  const Kontextmenue m = ErmittleStrukturmenue(0, &ansicht, 1, false);
  EXPECT_TRUE(m.Andocken()->Aktiv);
  // The ids alternate between plus and minus for each axis, while the distances list all plus
  // directions first. So 32855 belongs to -X, which is index 3 with distance 0, and 32856 to +Y,
  // index 1 with distance 10.
  const std::pair<int, bool> erwartet[] = {{32854, false}, {32856, true},  {32858, false},
                                           {32855, true},  {32857, false}, {32859, true}};
  for (const auto& [befehl, aktiv] : erwartet) EXPECT_EQ(Aktiv(m, befehl), aktiv) << befehl;
}

// --- selection, Delete, drop ----------------------------------------------------
TEST_F(StrukturbaumTest, SelectingAComponentPicksItsFirstBodyDownTheNesting) {
  ansicht.teileMarkieren = true;
  ansicht.felderGeladen = true;
  Baum(&ansicht);
  int gewaehlterEintrag = -1;
  WaehleEintrag(0, inhalt, EintragVon(C1), &ansicht, gewaehlterEintrag);
  EXPECT_EQ(gewaehlterEintrag, EintragVon(C1));
  // The old selection is cleared and shown first, then part marking ends, and only then is body 4
  // picked, the first member of C1. The order is part of the check.
  EXPECT_EQ(ansicht.protokoll,
            (std::vector<std::string>{"gewaehlt -1", "auswahl -1", "teile aus", "gewaehlt 4", "auswahl 4"}));
  EXPECT_FALSE(ansicht.felderGeladen);
  // A component whose first member is a component: down to its body.
  Mitglieder(1, {C2, 4});
  ansicht.protokoll.clear();
  WaehleEintrag(0, inhalt, EintragVon(C1), &ansicht, gewaehlterEintrag);
  EXPECT_EQ(ansicht.gewaehlt, 5);
}

TEST_F(StrukturbaumTest, SelectingTheRootOnlyClearsTheViewsSelection) {
  Baum(&ansicht);
  int gewaehlterEintrag = -1;
  WaehleEintrag(0, inhalt, 0, &ansicht, gewaehlterEintrag);
  EXPECT_EQ(gewaehlterEintrag, 0);
  EXPECT_EQ(ansicht.protokoll, (std::vector<std::string>{"gewaehlt -1", "auswahl -1"}));
}

TEST_F(StrukturbaumTest, AMemberLoopEndsTheWalkToABody) {
  // C0 and C1 now own each other, so neither is listed and no body can be reached from either.
  Mitglieder(0, {C1});
  Mitglieder(1, {C0});
  Baum(&ansicht);
  int gewaehlterEintrag = -1;
  // Entry 1 is K0, a plain body. Picking it first means that the empty pick checked below must
  // come from the second call and is not just the initial value.
  WaehleEintrag(0, inhalt, 1, &ansicht, gewaehlterEintrag);
  // Put in by hand, because an owned component gets no entry of its own.
  inhalt.Eintraege[1].Verweis = C0;
  WaehleEintrag(0, inhalt, 1, &ansicht, gewaehlterEintrag);
  EXPECT_EQ(ansicht.gewaehlt, KeinVerweis);
}

TEST_F(StrukturbaumTest, ASelectionChangeIsIgnoredWhileFacesAreMarkedOrTheDialogIsOpen) {
  Baum(&ansicht);
  // A value other than the entry passed below, so that any change would show.
  int gewaehlterEintrag = 2;
  Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren] = 1;
  WaehleEintrag(0, inhalt, 1, &ansicht, gewaehlterEintrag);
  Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren] = 0;
  ansicht.dialogOffen = true;
  WaehleEintrag(0, inhalt, 1, &ansicht, gewaehlterEintrag);
  WaehleEintrag(0, inhalt, 1, nullptr, gewaehlterEintrag);
  // None of the three refused calls may touch the remembered entry or the view. Each is blocked
  // for its own reason: face marking, the open dialog, no view.
  EXPECT_EQ(gewaehlterEintrag, 2);
  EXPECT_TRUE(ansicht.protokoll.empty());
}

TEST_F(StrukturbaumTest, DeleteAsksAndOnOkTheViewDeletesItsSelection) {
  // The answer has to be scripted before the call, since the question is asked inside
  // LoescheEintrag.
  boxen.Script({Antwort::Ok});
  LoescheEintrag("K0", &ansicht, 1);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Soll das Teil/Komponente K0 gelöscht werden ?");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Buttons(), MB::OkCancel);
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(ansicht.protokoll, std::vector<std::string>{"entferne"});
  EXPECT_TRUE(boxen.Mismatches().empty());

  ansicht.protokoll.clear();
  boxen.Script({Antwort::Abbrechen});
  LoescheEintrag("K0", &ansicht, 1);
  boxen.Script({Antwort::Ok});
  ansicht.dialogOffen = true;
  LoescheEintrag("K0", &ansicht, 1);
  EXPECT_TRUE(ansicht.protokoll.empty());
  // The question is asked even while the property dialog is open. In that case it is the deletion
  // after Ok that does not take place.
  EXPECT_EQ(boxen.Count(), 3u);
}

TEST_F(StrukturbaumTest, DeleteOnTheWorldAsksNothing) {
  // The entry index 0 marks the world; the text alone would not.
  LoescheEintrag("Welt", &ansicht, 0);
  EXPECT_EQ(boxen.Count(), 0u);
  EXPECT_TRUE(ansicht.protokoll.empty());
}

TEST_F(StrukturbaumTest, DropsOntoTheOwnBranchChangeNothing) {
  Baum(&ansicht);  // Welt, K0, K7, C0, C1<K0, K3<C0
  const int k0 = EintragVon(0), c1 = EintragVon(C1), c0 = EintragVon(C0), k3 = EintragVon(3), k7 = EintragVon(7);
  EXPECT_FALSE(LegeAb(inhalt, k0, k0, &ansicht));
  // C1 hangs from K0, so this drop would make K0 rest on its own branch and cut both off from the
  // world.
  EXPECT_FALSE(LegeAb(inhalt, k0, c1, &ansicht));
  EXPECT_FALSE(LegeAb(inhalt, 0, k7, &ansicht));
  EXPECT_FALSE(LegeAb(inhalt, k3, c0, nullptr));
  EXPECT_TRUE(ansicht.protokoll.empty());
  EXPECT_TRUE(LegeAb(inhalt, c0, k7, &ansicht));
  // Dropping on the root sets the base to KeinVerweis, logged as -1. C1 rested on K0 before, so
  // this is a real change.
  EXPECT_TRUE(LegeAb(inhalt, c1, 0, &ansicht));
  EXPECT_TRUE(LegeAb(inhalt, k3, c1, &ansicht));
  EXPECT_EQ(ansicht.protokoll,
            (std::vector<std::string>{"basis " + std::to_string(C0) + " 7", "basis " + std::to_string(C1) + " -1",
                                      "basis 3 " + std::to_string(C1)}));
}

}  // namespace
