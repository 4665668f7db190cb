// The wiring dialog's model: columns, drops, AS-i type, scrolling, removal.
#include <gmock/gmock.h>

#include "ShellTestSupport.h"
#include "app/WiringDialogModel.h"
#include "model/WireMaintenance.h"

namespace {

// Drives the model of the wiring dialog without a window. Signal makes the properties that SetUp
// hangs on two bodies of station 0; the model turns them into the equipment list of column 0 and
// the station's addresses into the I/O list of column 1. A wire is drawn by StarteZug, UeberZiel
// and LasseLos in that order and lands in the global Verbindungsliste. The tests find rows by
// symbol through ZeileMitSymbol, which scrolls when needed.
Eigenschaft Signal(const char* bmk, std::int16_t kategorie, std::int16_t art) {
  Eigenschaft e;
  KopiereText(e.BMK, bmk);
  KopiereText(e.Bezeichnung, "Signal");
  e.Kategorie = kategorie;
  // A sensor keeps its kind of signal in Signalausgabe, anything else in Ausloesung, so art has to
  // go into the field that fits the category.
  if (kategorie == KategorieSensor)
    e.Signalausgabe = art;
  else
    e.Ausloesung = art;
  return e;
}

struct Verdrahtung : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Stationsdaten& st = Stationstabelle[0];
    st.Stationname = "S1: Presse";
    st.Interfacetext = "I 1: Box";
    // Counts bytes for the digital signals: one byte gives the eight rows DE0.0 to DE0.7. The
    // analog count gives one row each.
    st.AnzahlDE = 1;
    st.AnzahlDA = 1;
    st.AnzahlAE = 1;
    st.AdrDigiIn[0] = 0;
    st.AdrDigiOut[0] = 4;
    st.AdrAnaIn[0] = 256;
    st.ASI_Enabled = 1;
    st.ASI_Knoten = 2;
    st.ASI_Adresse = 10;
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    st.Koerperanzahl = 2;
    // 18 digital sensors (outputs of the equipment), one analog sensor, one actuator.
    for (int i = 0; i < 18; ++i) {
      char bmk[16];
      std::snprintf(bmk, sizeof bmk, "B%02d", i);
      // i / 10 spreads the sensors over both bodies, 0 to 9 on the first and 10 to 17 on the
      // second, so the list has to gather more than one body.
      ASSERT_TRUE(
          FuegeEigenschaftHinzu(st.Koerperliste[i / 10], Signal(bmk, KategorieSensor, SignalausgabeEingangSPS)));
    }
    ASSERT_TRUE(
        FuegeEigenschaftHinzu(st.Koerperliste[1], Signal("Z01", KategorieSensor, SignalausgabeAnalogerEingangSPS)));
    ASSERT_TRUE(FuegeEigenschaftHinzu(st.Koerperliste[1], Signal("Y01", KategorieAktor, AusloesungAusgangSPS)));
    // Comes last, because the lists are built from the station data on opening; a property added
    // later needs another Oeffne.
    m.Oeffne();
  }
  // Scrolls the column until the entry shows; its row on screen.
  int ZeileMitSymbol(int spalte, const std::string& symbol) {
    // Returns -1 when the symbol is not in the column. A later call may scroll the same column, so
    // a row number holds only until then.
    for (int i = 0; i < m.Eintragsanzahl(spalte); ++i)
      if (symbol == m.SpaltenEintrag(spalte, i)->Symbol) {
        if (i < m.ErsteZeile(spalte) || i >= m.ErsteZeile(spalte) + WireZeilen)
          m.BlaettereSpalte(spalte, i - m.ErsteZeile(spalte));
        // Computed after scrolling, because the model limits the step. Entry 18 of 20 with 16
        // visible rows asks for first row 18, gets 4 and so sits in row 14.
        return i - m.ErsteZeile(spalte);
      }
    return -1;
  }
  WireDlgModell m;
};

TEST_F(Verdrahtung, OpensWithStationOneInBothColumnsAndItsIoList) {
  EXPECT_EQ(m.Auswahl(0), "S1: Presse");
  EXPECT_EQ(m.Auswahl(1), "I 1: Box");
  EXPECT_FALSE(m.SpalteZeigtIO(0));
  EXPECT_TRUE(m.SpalteZeigtIO(1));
  EXPECT_EQ(m.Partnertexte(), (std::vector<std::string>{"I 1: Box", "S1: Presse"}));
  // 18 digital sensors, one analog sensor and one actuator.
  EXPECT_EQ(m.Eintragsanzahl(0), 20);
  // 8 DE + 8 DA + 1 AE + 8 AS-i in + 8 AS-i out
  const auto& io = m.IOListe(0);
  ASSERT_EQ(io.size(), 33u);
  EXPECT_STREQ(io[0].Symbol, "DE0.0");
  EXPECT_STREQ(io[8].Symbol, "DA4.0");
  EXPECT_STREQ(io[16].Symbol, "AE256");
  EXPECT_STREQ(io[17].Symbol, "PE10.0");  // slave 1: 1 / 2 + 10, bit i
  EXPECT_STREQ(io[21].Symbol, "PE11.4");  // slave 2: 2 / 2 + 10, bit i + 4
  EXPECT_STREQ(io[25].Symbol, "PA10.0");
  EXPECT_STREQ(io[25].Bezeichnung, "AS-i Ausgang");
  // The last part of the identifier is the position in the list, here 25.
  EXPECT_EQ(io[25].Kennung, BildeKennung(4, 0, 25));
  EXPECT_TRUE(m.ListeDruckenMoeglich());
  EXPECT_TRUE(m.SortierenMoeglich());
}

struct Abwurf {
  const char* quelle;
  const char* ziel;
  bool erlaubt;
};
class Abwuerfe : public Verdrahtung, public testing::WithParamInterface<Abwurf> {};

TEST_P(Abwuerfe, OnlyMatchingKindAndOppositeDirection) {
  const int q = ZeileMitSymbol(0, GetParam().quelle);
  // Catches a symbol that was not found, as -1 is no row to start a drag from.
  ASSERT_GE(q, 0);
  ASSERT_TRUE(m.StarteZug(q));
  const int z = ZeileMitSymbol(1, GetParam().ziel);
  ASSERT_GE(z, 0);
  EXPECT_EQ(m.UeberZiel(z), GetParam().erlaubt);
  // Releasing over a refused target must create nothing, so the result and the wire count follow
  // the same expectation.
  EXPECT_EQ(m.LasseLos(true), GetParam().erlaubt);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, GetParam().erlaubt ? 1 : 0);
}

// A sensor is an output of the equipment and fits only a controller input of its own kind. B00
// takes DE0.0, but not the output DA4.0 or the analog AE256, which Z01 takes. AS-i bits follow the
// same rule, with PE as inputs and PA as outputs.
INSTANTIATE_TEST_SUITE_P(Faelle, Abwuerfe,
                         testing::Values(Abwurf{"B00", "DE0.0", true}, Abwurf{"B00", "DA4.0", false},
                                         Abwurf{"B00", "AE256", false}, Abwurf{"Z01", "AE256", true},
                                         Abwurf{"B01", "PE10.1", true}, Abwurf{"B01", "PA10.1", false}));

// The property texts are Windows-1252 bytes; the rows and tips show them as UTF-8.
TEST_F(Verdrahtung, RowsShowUmlautsOfThePropertyTexts) {
  // 0xC4 is one byte in Windows-1252 and the two bytes C3 84 in UTF-8. In these literals no hex
  // digit may follow an escape directly, or it would be read as part of it.
  Eigenschaft e = Signal("B\xC4", KategorieSensor, SignalausgabeEingangSPS);
  KopiereText(e.Bezeichnung, "Empf\xE4nger");
  KopiereText(e.Kommentar, "Lichtschranke frei f\xFCr Teile");
  ASSERT_TRUE(FuegeEigenschaftHinzu(Stationstabelle[0].Koerperliste[1], e));
  m.Oeffne();
  // Searches with the raw byte, because the entry keeps the property's own encoding; only the
  // finished row is converted.
  const int zeile = ZeileMitSymbol(0, "B\xC4");
  ASSERT_GE(zeile, 0);
  const WireZeile z = m.Zeilen(0)[static_cast<std::size_t>(zeile)];
  EXPECT_EQ(z.symbol, "B\xC3\x84");
  EXPECT_EQ(z.bezeichnung, "Empf\xC3\xA4nger");
  EXPECT_EQ(z.kommentar, "Lichtschranke frei f\xC3\xBCr Teile");
  // Enters the wire directly without a drag, since only the marker tip of the partner row matters
  // here.
  ASSERT_TRUE(FuegeVerbindungHinzu({z.kennung, BildeKennung(SignalartStationsIO, 0, 0)}));
  const int io = ZeileMitSymbol(1, "DE0.0");
  ASSERT_GE(io, 0);
  EXPECT_THAT(m.Zeilen(1)[static_cast<std::size_t>(io)].markerTipp, testing::HasSubstr("B\xC3\x84 Empf\xC3\xA4nger"));
}

TEST_F(Verdrahtung, AsiInputMakesAWireOfTypeOne) {
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B00")));
  ASSERT_TRUE(m.UeberZiel(ZeileMitSymbol(1, "PE10.0")));
  ASSERT_TRUE(m.LasseLos(true));
  // The type comes from the target: an AS-i input gives 1, the plain digital input further down
  // gives 0.
  EXPECT_EQ(Verbindungsliste[0].Typ, 1);
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B01")));
  ASSERT_TRUE(m.UeberZiel(ZeileMitSymbol(1, "DE0.1")));
  ASSERT_TRUE(m.LasseLos(true));
  EXPECT_EQ(Verbindungsliste[1].Typ, 0);
}

TEST_F(Verdrahtung, ReleaseOutsideTheMarkerStripMakesNothing) {
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B00")));
  ASSERT_TRUE(m.UeberZiel(ZeileMitSymbol(1, "DE0.0")));
  // false stands for a release beside the markers. It drops the wire although the target was
  // accepted, and it ends the drag.
  EXPECT_FALSE(m.LasseLos(false));
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 0);
  EXPECT_FALSE(m.ZugLaeuft());
}

TEST_F(Verdrahtung, WiredRowsStartNoDragAndRefuseAsTarget) {
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B00")));
  ASSERT_TRUE(m.UeberZiel(ZeileMitSymbol(1, "DE0.0")));
  ASSERT_TRUE(m.LasseLos(true));
  // A signal takes one wire: a wired row can neither start a drag nor, as the check on DE0.0
  // shows, accept one.
  EXPECT_FALSE(m.StarteZug(ZeileMitSymbol(0, "B00")));
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B01")));
  EXPECT_FALSE(m.UeberZiel(ZeileMitSymbol(1, "DE0.0")));
  const int zeile = ZeileMitSymbol(0, "B00");
  // Kept in a local variable so that the reference taken next stays valid.
  auto zeilen = m.Zeilen(0);
  const WireZeile& z = zeilen[static_cast<std::size_t>(zeile)];
  EXPECT_TRUE(z.verbunden);
  EXPECT_EQ(z.markerTipp, "bereits verbunden mit DE0.0 Digitaler Eingang von I 1: Box");
  EXPECT_EQ(z.symbolTipp, "Digitaler Ausgang");
  EXPECT_EQ(m.PartnerzeileIn(0, ZeileMitSymbol(0, "B00")), ZeileMitSymbol(1, "DE0.0"));
}

TEST_F(Verdrahtung, ScrollingIsClampedToTheEntries) {
  ASSERT_EQ(m.ErsteZeile(0), 0);
  // 20 entries in 16 rows leave 4 as the last possible first row, which four single steps just
  // reach.
  for (int i = 0; i < 4; ++i) m.BlaettereSpalte(0, 1);
  EXPECT_EQ(m.ErsteZeile(0), 4);
  auto zeilen = m.Zeilen(0);
  ASSERT_EQ(zeilen.size(), 16u);
  EXPECT_EQ(zeilen.back().kennung, m.SpaltenEintrag(0, 19)->Kennung);
  m.BlaettereSpalte(0, 1);
  EXPECT_EQ(m.ErsteZeile(0), 4);
  // A step larger than the way left stops at 0 and does not go negative.
  m.BlaettereSpalte(0, -10);
  EXPECT_EQ(m.ErsteZeile(0), 0);
  m.BlaettereSpalte(0, -1);
  EXPECT_EQ(m.ErsteZeile(0), 0);
}

TEST_F(Verdrahtung, EachColumnScrollsOnItsOwnWhenBothShowTheSameList) {
  m.WaehlePartner(1, "S1: Presse");  // both columns show the equipment list
  ASSERT_FALSE(m.SpalteZeigtIO(1));
  // Scrolls column 1 alone; a position shared through the common list would move column 0 as well.
  m.BlaettereSpalte(1, 3);
  EXPECT_EQ(m.ErsteZeile(1), 3);
  EXPECT_EQ(m.ErsteZeile(0), 0);
  m.BlaettereSpalte(0, 1);
  EXPECT_EQ(m.ErsteZeile(0), 1);
  EXPECT_EQ(m.ErsteZeile(1), 3);
  // Back to the I/O list: column 2 finds it where it left it.
  m.WaehlePartner(1, "I 1: Box");
  // The position belongs to the column and the list together: the I/O list is still at 0, and the
  // equipment list is back at 3 below.
  EXPECT_EQ(m.ErsteZeile(1), 0);
  m.WaehlePartner(1, "S1: Presse");
  EXPECT_EQ(m.ErsteZeile(1), 3);
}

TEST_F(Verdrahtung, DoubleClickRemovesExactlyThatWire) {
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B00")));
  ASSERT_TRUE(m.UeberZiel(ZeileMitSymbol(1, "DE0.0")));
  ASSERT_TRUE(m.LasseLos(true));
  ASSERT_TRUE(m.StarteZug(ZeileMitSymbol(0, "B01")));
  ASSERT_TRUE(m.UeberZiel(ZeileMitSymbol(1, "DE0.1")));
  ASSERT_TRUE(m.LasseLos(true));
  // Cuts the wire from the I/O side; the equipment row at its other end must become free too.
  EXPECT_TRUE(m.TrenneVerbindung(1, ZeileMitSymbol(1, "DE0.0")));
  // The first of two wires goes, so the checks below make sure that the second still joins its own
  // rows.
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
  // Looks the row up on every call, since the search may have scrolled the column in between.
  auto verbunden = [this](int spalte, const char* symbol) {
    const int zeile = ZeileMitSymbol(spalte, symbol);
    return m.Zeilen(spalte)[static_cast<std::size_t>(zeile)].verbunden;
  };
  EXPECT_FALSE(verbunden(0, "B00"));
  EXPECT_FALSE(verbunden(1, "DE0.0"));
  EXPECT_TRUE(verbunden(0, "B01"));
  EXPECT_FALSE(m.TrenneVerbindung(0, ZeileMitSymbol(0, "B00")));  // not wired any more
}

TEST_F(Verdrahtung, SameKindInBothColumnsDisablesTheListPrint) {
  // The list print needs equipment on one side and I/O on the other; two equipment lists rule it
  // out.
  m.WaehlePartner(1, "S1: Presse");
  EXPECT_FALSE(m.ListeDruckenMoeglich());
  m.WaehlePartner(0, "I 1: Box");
  m.WaehlePartner(1, "I 1: Box");
  EXPECT_FALSE(m.ListeDruckenMoeglich());
  // Sorting is off as well once both columns show I/O.
  EXPECT_FALSE(m.SortierenMoeglich());
  // A text that matches no partner leaves the column without a station, -1, and without rows, and
  // does not keep the old list.
  m.WaehlePartner(1, "nicht da");
  EXPECT_EQ(m.SpaltenStation(1), -1);
  EXPECT_TRUE(m.Zeilen(1).empty());
}

TEST(WireLayout, ScaleFromTheScreenAndZeroCountsAsOne) {
  // 120 / 96 gives a scale of 1.25. The base value 430 becomes 537.5 and is cut to 537, not
  // rounded up.
  WireLayout l = WireLayout::Skaliert(120.0, 96.0f);
  EXPECT_EQ(l.zeilenhoehe, 20);
  EXPECT_EQ(l.drahtL, 537);
  EXPECT_EQ(l.label2R, 1215);
  // A zero here would mean a division by zero; the scale counts as 1 and the base values come out
  // unchanged.
  WireLayout eins = WireLayout::Skaliert(144.0, 0.0f);
  EXPECT_EQ(eins.drahtL, 430);
  EXPECT_EQ(eins.ersteZeile, 80);
}

}  // namespace
