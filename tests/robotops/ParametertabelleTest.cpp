// The parameter table's logic: names in the robot's dialect, the rows of a
// group and the edit of a line's values.

#include <gtest/gtest.h>

#include <memory>

#include "project/Projektdatei.h"
#include "robotops/Parametertabelle.h"
#include "robotops/Parameterzeile.h"

namespace pt = parametertabelle;

namespace {

std::unique_ptr<Roboterdaten> Roboter() {
  auto r = std::make_unique<Roboterdaten>();
  projekt::InitRoboterListen(*r);
  // Set before the parameter lines are built, because they take over the tool values at that
  // moment; the first tool then shows as 2.50 in the MEXTL line.
  r->Tool[0][1] = 2.5f;
  projekt::BaueBewegungsparameter(*r, projekt::StandardMEJAR, projekt::StandardMEPAR);
  return r;
}

TEST(Parametertabelle, DialektspalteNachEditor) {
  struct Fall {
    int aktiv, intern, extern_, spalte;
  };
  // ExternerEditorAktiv decides which of the two numbers counts; the other is ignored. Column 2
  // results from internal editor 1 or from external editor 2 or 3, everything else here gives
  // column 1.
  for (const Fall f : {Fall{0, 0, 2, 1}, Fall{0, 1, 0, 2}, Fall{1, 1, 0, 1}, Fall{1, 0, 1, 1}, Fall{1, 0, 2, 2},
                       Fall{1, 0, 3, 2}, Fall{1, 1, 4, 1}}) {
    Roboterdaten r;
    r.ExternerEditorAktiv = f.aktiv;
    r.InternerEditorNr = f.intern;
    r.ExternerEditorNr = f.extern_;
    EXPECT_EQ(pt::Dialektspalte(r), f.spalte) << f.aktiv << f.intern << f.extern_;
  }
}

TEST(Parametertabelle, BewegungsgruppeInBeidenDialekten) {
  auto r = Roboter();
  const auto melfa = pt::Zeilen(*r, 0);
  ASSERT_EQ(melfa.size(), 7u);
  const char* namen[7] = {"MEJAR", "MEPAR", "MEXTL", "MEXTL1", "MEXTL2", "MEXTL3", "MEXTL4"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(melfa[i].parameter, namen[i]);
  EXPECT_EQ(melfa[2].einstellung, "0.00,2.50,0.00,0.00,0.00,0.00");
  EXPECT_EQ(melfa[2].beschreibung, "Standardwerkzeugkoordinaten");
  // Only the shown names change with the editor; the stored lines keep the names without a prefix.
  r->InternerEditorNr = 1;
  const auto krl = pt::Zeilen(*r, 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(krl[i].parameter, std::string("KUKA_") + namen[i]);
  EXPECT_EQ(pt::ZuGespeichertemNamen("KUKA_MEXTL3", 2), "MEXTL3");
  // The prefixed name exists in column 2 alone, so a lookup in the wrong column gives ERROR, as
  // does a name without an entry.
  EXPECT_EQ(pt::ZuGespeichertemNamen("KUKA_MEXTL3", 1), "ERROR");
  EXPECT_EQ(pt::ZuAnzeigename("MEXBS", 1), "ERROR");
}

TEST(Parametertabelle, LeereGruppeUndUnbekannteGruppe) {
  auto r = Roboter();
  // A group without lines and a group number that does not exist both give an empty list, so
  // callers need no check of their own.
  EXPECT_TRUE(pt::Zeilen(*r, 1).empty());
  EXPECT_TRUE(pt::Zeilen(*r, 7).empty());
  EXPECT_EQ(pt::Gruppenname(4), "Kommunikationsparameter");
  EXPECT_EQ(pt::Gruppenname(5), "");
}

TEST(Parametertabelle, MextlVerlangtSechsWerte) {
  auto r = Roboter();
  int noetig = -1;
  // A refused edit reports through noetig how many values the line needs and leaves the old values
  // standing.
  EXPECT_FALSE(pt::UebernimmWerte(*r, "MEXTL", "1,2,3,4,5", noetig));
  EXPECT_EQ(noetig, 6);
  EXPECT_EQ(pt::Zeilen(*r, 0)[2].einstellung, "0.00,2.50,0.00,0.00,0.00,0.00");
  EXPECT_TRUE(pt::UebernimmWerte(*r, "MEXTL", "1,2,3,4,5,6", noetig));
  // The typed commas are stored as a # behind each value. The digits are kept as typed, so the row
  // shows 1 and not 1.00.
  EXPECT_EQ(LeseParameterWerte(LeseParameter(*r, "MEXTL")), "1#2#3#4#5#6#");
  EXPECT_EQ(pt::Zeilen(*r, 0)[2].einstellung, "1,2,3,4,5,6");
  EXPECT_EQ(pt::Zeilen(*r, 0)[2].beschreibung, "Standardwerkzeugkoordinaten");
  // The KRL-worded robot edits the same line through its shown name.
  r->InternerEditorNr = 1;
  EXPECT_TRUE(pt::UebernimmWerte(*r, "KUKA_MEXTL", "6,5,4,3,2,1", noetig));
  EXPECT_EQ(LeseParameterWerte(LeseParameter(*r, "MEXTL")), "6#5#4#3#2#1#");
}

TEST(Parametertabelle, ZeileOhneNamenWirdAbgewiesen) {
  auto r = Roboter();
  int noetig = -1;
  // ERROR is what the name lookup gives for an unknown name. It matches no line, and noetig is 0
  // instead of a number of values to ask for.
  EXPECT_FALSE(pt::UebernimmWerte(*r, "ERROR", "1", noetig));
  EXPECT_EQ(noetig, 0);
}

}  // namespace
