// Page layout of the wiring list and the wiring schema.
#include <gmock/gmock.h>

#include "ShellTestSupport.h"
#include "app/PrintLayout.h"

namespace {

Eigenschaft Sensor(const char* bmk) {
  Eigenschaft e;
  KopiereText(e.BMK, bmk);
  KopiereText(e.Bezeichnung, "Taster");
  KopiereText(e.Kommentar, "vorne");
  e.Kategorie = KategorieSensor;
  e.Signalausgabe = SignalausgabeEingangSPS;
  return e;
}

struct Druck : testing::Test {
  // Builds station 0 from nothing and opens the model on it. Call it before Verbinde and before
  // creating a Verdrahtungsdruck, since both work on m. Calling it again discards the earlier
  // station and its wires.
  void Station(int de, int da, int sensoren, const char* erstesSymbol = "B") {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Stationsdaten& st = Stationstabelle[0];
    st.Stationname = "S1: Presse";
    st.Interfacetext = "I 1: Box";
    st.AnzahlDE = de;
    st.AnzahlDA = da;
    for (int j = 0; j < de; ++j) st.AdrDigiIn[j] = j;
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    st.Koerperanzahl = 2;
    // Sixteen sensors go on a body, so 20 sensors put 16 on body 0 and 4 on body 1. With two
    // bodies set up, 32 is the most this helper can place.
    for (int i = 0; i < sensoren; ++i) {
      char bmk[24];
      std::snprintf(bmk, sizeof bmk, "%s%02d", i == 0 ? erstesSymbol : "B", i);
      // The first sensor carries erstesSymbol without a number, the later ones "B01", "B02" and so
      // on, which lets a test find the first by its symbol.
      ASSERT_TRUE(FuegeEigenschaftHinzu(st.Koerperliste[i / 16], Sensor(i == 0 ? erstesSymbol : bmk)));
    }
    m.Oeffne();
  }
  // Wires equipment entry a (column 1 order) to I/O entry b.
  void Verbinde(int a, int b) {
    // A wire joins two entries by their Kennung, not by their position; a and b are only used to
    // look these up in the opened model.
    Verbindung v;
    v.KennungA = m.SpaltenEintrag(0, a)->Kennung;
    v.KennungB = m.IOListe(0)[static_cast<std::size_t>(b)].Kennung;
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }
  // Keeps the drawing order, so the first and last elements are the first and last texts put on
  // the page.
  static std::vector<std::string> Texte(const std::vector<Druckbefehl>& b) {
    std::vector<std::string> r;
    for (const auto& d : b)
      if (d.art == Druckbefehl::Text) r.push_back(d.text);
    return r;
  }
  // Collects the vertical lines lying exactly at x. The ends are sorted, so a test need not know
  // whether a line was drawn upwards or downwards.
  static std::vector<std::pair<int, std::pair<int, int>>> Senkrechte(const std::vector<Druckbefehl>& b, int x) {
    std::vector<std::pair<int, std::pair<int, int>>> r;
    for (const auto& d : b)
      if (d.art == Druckbefehl::Linie && d.x == x && d.x2 == x)
        r.push_back({x, {std::min(d.y, d.y2), std::max(d.y, d.y2)}});
    return r;
  }
  WireDlgModell m;
};

TEST(Abstaende, FromThePrintersResolution) {
  const int erwartet[10] = {30, 60, 120, 180, 240, 400, 800, 1200, 1600, 2800};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Verdrahtungsdruck::Abstand(600, i), erwartet[i]) << i;
  // Index 5 is two thirds of the resolution: 400 at 600, and 66 at 100 because the fraction is
  // dropped.
  EXPECT_EQ(Verdrahtungsdruck::Abstand(100, 5), 66);
}

TEST_F(Druck, ListOfOneInputAndOneOutputByteIsOnePage) {
  Station(1, 1, 2);
  // q 100: line height 20; 1000 dots high: 50 lines, 43 printed.
  Verdrahtungsdruck d(m, 0, 100, 800, 1000);
  EXPECT_EQ(d.ZeilenProSeite(), 50);
  // Eight inputs, eight outputs and 22 further lines make 38, which fits the 43 printed lines.
  EXPECT_EQ(d.BerechneSeiten(), 1);
  Station(4, 2, 2);  // 32 + 16 + 22 = 70 lines: two pages
  Verdrahtungsdruck d2(m, 0, 100, 800, 1000);
  EXPECT_EQ(d2.BerechneSeiten(), 2);
}

TEST_F(Druck, ListShowsSectionsRowsAndThePartnerColumns) {
  Station(1, 1, 2, "BMK");
  // The position of an entry in the equipment column is not assumed; it is searched by symbol,
  // which must exist for the loop to end.
  int bmk = 0;
  while (std::string(m.SpaltenEintrag(0, bmk)->Symbol) != "BMK") ++bmk;
  Verbinde(bmk, 3);  // the sensor whose symbol is "BMK" on DE0.3
  Verdrahtungsdruck d(m, 0, 100, 800, 1000);
  ASSERT_EQ(d.BerechneSeiten(), 1);
  const auto seite = d.DruckeSeite(1);
  const auto t = Texte(seite);
  EXPECT_EQ(t[0], "Digitale Eingänge von I 1: Box");
  EXPECT_THAT(t, testing::Contains("Digitale Ausgänge von I 1: Box"));
  EXPECT_THAT(t, testing::Contains("Analoge Ausgänge von I 1: Box"));
  EXPECT_THAT(t, testing::Not(testing::Contains("AS-i Eingänge von I 1: Box")));
  EXPECT_EQ(t.back(), "Seite 1 von 1");
  // The row of DE0.3 carries the partner: "  ----" for the symbol "BMK".
  const int xm = 8 + 10;
  const int ym = 10 + 10;
  int zeileDE03 = -1;
  for (const auto& b : seite)
    if (b.text == "DE0.3") zeileDE03 = (b.y - ym) / 20;
  EXPECT_EQ(zeileDE03, 4 + 3);
  bool strich = false, bezeichnung = false, kommentar = false;
  for (const auto& b : seite) {
    if (b.y != ym + zeileDE03 * 20) continue;
    // The column offsets 66, 200 and 466 are the distances 400, 1200 and 2800 for resolution 600,
    // scaled down to 100 and cut to whole dots.
    strich |= b.text == "  ----" && b.x == xm + 66;
    bezeichnung |= b.text == "Taster" && b.x == xm + 200;
    kommentar |= b.text == "vorne" && b.x == xm + 466;
  }
  EXPECT_TRUE(strich);
  EXPECT_TRUE(bezeichnung);
  EXPECT_TRUE(kommentar);

  // Heading of the outputs: 8 rows after the inputs' rows and two empty lines.
  for (const auto& b : seite) {
    if (b.text == "Digitale Ausgänge von I 1: Box") {
      EXPECT_EQ((b.y - ym) / 20, 8 * 1 + 6);
    }
  }
}

TEST_F(Druck, SchemaTwoWiresOnOnePageUseLanesZeroAndOne) {
  Station(2, 0, 20);
  Verbinde(0, 0);
  Verbinde(1, 1);
  Verdrahtungsdruck d(m, 1, 100, 1000, 200);  // 10 lines: 2 equipment, 4 I/O entries per page
  EXPECT_EQ(d.BerechneSeiten(), 11);          // 40 lines over 4 per page
  const auto seite = d.DruckeSeite(1);
  const int x2 = 10 + 700;
  // The lane spacing is cut to 21 dots. Lane 0 lies two spacings left of x2, at 668, and lane 1
  // three, at 647, so two wires sharing the page do not overlap.
  const int dd = 400 / 19;
  EXPECT_EQ(Senkrechte(seite, x2 - 2 * dd).size(), 1u);
  EXPECT_EQ(Senkrechte(seite, x2 - 3 * dd).size(), 1u);
}

TEST_F(Druck, SchemaWireTwoPagesOnRunsDownAcrossAndUp) {
  Station(2, 0, 20);
  Verbinde(0, 8);  // equipment on page 1, I/O entry 8 on page 3
  Verdrahtungsdruck d(m, 1, 100, 1000, 200);
  d.BerechneSeiten();
  const int x = 10 + 700 - 2 * (400 / 19);
  // These are the ends of the drawing area for wires that cross a page break: 82 at the top and
  // 140 at the bottom.
  const int oben = 2 + 4 * 20, unten = 20 * (10 - 3);
  const auto s1 = Senkrechte(d.DruckeSeite(1), x);
  ASSERT_EQ(s1.size(), 1u);
  // The wire keeps the same lane on all its pages. It leaves page 1 at the bottom edge, fills page
  // 2 from edge to edge, and on page 3 enters at the top and stops at its entry before reaching
  // the bottom.
  EXPECT_EQ(s1[0].second.second, unten);
  const auto s2 = Senkrechte(d.DruckeSeite(2), x);
  ASSERT_EQ(s2.size(), 1u);
  EXPECT_EQ(s2[0].second, std::make_pair(oben, unten));
  const auto s3 = Senkrechte(d.DruckeSeite(3), x);
  ASSERT_EQ(s3.size(), 1u);
  EXPECT_EQ(s3[0].second.first, oben);
  EXPECT_LT(s3[0].second.second, unten);
  EXPECT_TRUE(Senkrechte(d.DruckeSeite(4), x).empty());
}

TEST_F(Druck, SchemaLaneTableIsBounded) {
  Station(2, 0, 16);
  // Sixteen wires, one per sensor and input, compete for lanes. The test asks only that all pages
  // can still be laid out and are not empty.
  for (int i = 0; i < 16; ++i) Verbinde(i, i);
  Verdrahtungsdruck d(m, 1, 100, 1000, 200);
  const int seiten = d.BerechneSeiten();
  for (int s = 1; s <= seiten; ++s) EXPECT_FALSE(d.DruckeSeite(s).empty());
}

}  // namespace
