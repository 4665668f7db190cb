/*
 * Runs the OfficeLite link against a scripted control, with the time passed in as a number, so
 * nothing waits and no controller is needed. The fixture's factory gives the link a thin forwarder
 * to one fake, so the variable table, the recorded writes and the counters stay in the test's
 * hands whichever control the link holds. Laufe steps the link through the driven time; between
 * runs a test changes the fake or the robot and then checks writes, axis moves and counters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotops/OfficeLiteVerbindung.h"

namespace {

// A scripted cross control: answers reads from a table, records writes.
struct CrossFake final : ICrossSteuerelement {
  std::map<std::string, std::string> werte;
  std::vector<std::string> schreiben;
  // Maps each handle to the variable asked for, so that GetResult can look up the value when the
  // answer is fetched, not when the read was started.
  std::map<std::int16_t, std::string> offen;
  bool antwortet = true;
  int verbindungen = 0, freigaben = 0, trennungen = 0;
  std::int16_t naechster = 1;
  std::int16_t ReadVar(const std::string& name) override {
    offen[naechster] = name;
    return naechster++;
  }
  // A variable that is not in the table answers with an empty text and still counts as a success;
  // only antwortet makes a request fail.
  bool GetResult(std::int16_t h, std::string& wert) override {
    if (!antwortet) return false;
    wert = werte[offen[h]];
    return true;
  }
  std::int16_t WriteVar(const std::string& name, const std::string& wert) override {
    schreiben.push_back(name + "=" + wert);
    // OfficeLite takes a simulated input: "3" set, "2" clear.
    int k = 0;
    if (std::sscanf(name.c_str(), "$INSIM_TBL[%d]", &k) == 1) {
      std::string& t = werte["$IOSIM_IN[]"];
      // The table index counts from 1, so adding it to the place of the opening quote lands on the
      // right character: index 1 is the one directly behind the quote.
      const size_t p = t.find('"') + static_cast<size_t>(k);
      if (p < t.size()) t[p] = wert == "#SIM_TRUE" ? '3' : '2';
    }
    return naechster++;
  }
  bool WaitDone(std::int16_t) override { return antwortet; }
  bool ReleaseHandle(std::int16_t) override { return ++freigaben > 0; }
  bool Connect(const std::string& client, const std::string&, std::int32_t) override {
    ++verbindungen;
    // Accepts one client name only; a link that announces itself differently is refused and the
    // tests that need a connection fail.
    return client == "Vosquane V2.0";
  }
  bool Disconnect() override { return ++trennungen > 0; }
  std::int16_t GetHandle() override { return 7; }
  bool CheckHandle(std::int16_t h) override { return h == 7; }
};

class OfficeLiteTest : public ::testing::Test {
 protected:
  OfficeLiteTest()
      : link([this] { return std::unique_ptr<ICrossSteuerelement>(new Weiter(fake)); },
             [this](Roboterdaten&, const float w[], int n) { fahrten.emplace_back(w, w + n); }) {
    robot.Achsanzahl = 6;
    robot.Kinematiktyp = 0x60001;
    robot.AnzahlDigiIn = 2;
    robot.AdrDigiIn[1] = 8;  // the second byte follows the first
    robot.AnzahlDigiOut = 1;
    robot.VerbindungAktiv = 1;
    fake.werte["$AXIS_ACT"] = "$AXIS_ACT = {E6AXIS: A1 1.5, A2 90.0, A3 3, A4 4, A5 5, A6 6, E1 0}";
    // Sixteen characters for two input groups of eight bits, all clear like the robot's inputs, so
    // at the start there is no difference to send.
    fake.werte["$IOSIM_IN[]"] = "$IOSIM_IN[] = \"" + std::string(16, '2') + "\"";
    fake.werte["$IOSIM_OUT[]"] = "$IOSIM_OUT[] = \"10100000\"";
  }
  // Forwards to the test's fake, which outlives every control the link makes.
  struct Weiter final : ICrossSteuerelement {
    explicit Weiter(CrossFake& f) : f(f) {}
    CrossFake& f;
    std::int16_t ReadVar(const std::string& n) override { return f.ReadVar(n); }
    bool GetResult(std::int16_t h, std::string& w) override { return f.GetResult(h, w); }
    std::int16_t WriteVar(const std::string& n, const std::string& w) override { return f.WriteVar(n, w); }
    bool WaitDone(std::int16_t h) override { return f.WaitDone(h); }
    bool ReleaseHandle(std::int16_t h) override { return f.ReleaseHandle(h); }
    bool Connect(const std::string& c, const std::string& t, std::int32_t w) override { return f.Connect(c, t, w); }
    bool Disconnect() override { return f.Disconnect(); }
    std::int16_t GetHandle() override { return f.GetHandle(); }
    bool CheckHandle(std::int16_t h) override { return f.CheckHandle(h); }
  };
  // Steps every 5 ms of driven time.
  void Laufe(std::int64_t bis) {
    // jetzt lives on between calls, so bis is a point in time and not a duration: after
    // Laufe(2990) the next call resumes at 2995.
    for (; jetzt <= bis; jetzt += 5) ASSERT_EQ(link.Schritt(robot, jetzt, false), 1);
  }

  CrossFake fake;
  Roboterdaten robot;
  std::vector<std::vector<float>> fahrten;
  // Declared after fake and fahrten because its callbacks use them: it is built last and destroyed
  // before them.
  OfficeLiteVerbindung link;
  std::int64_t jetzt = 0;
};

TEST_F(OfficeLiteTest, ConnectsAfterTheWaitAndFollowsTheAxes) {
  Laufe(2990);
  EXPECT_EQ(fake.verbindungen, 0);
  Laufe(3400);
  EXPECT_EQ(fake.verbindungen, 1);
  EXPECT_EQ(fake.schreiben.front(), "$IOSIM_OPT=TRUE");
  ASSERT_FALSE(fahrten.empty());
  EXPECT_EQ(fahrten[0], (std::vector<float>{1.5f, 0.0f, 3, 4, 5, 6}));  // A2 90 on 0x60001 is 0
  // The leftmost character is bit 0, so "10100000" sets bits 0 and 2.
  EXPECT_EQ(robot.DigiOut[0], 0b101u);
}

TEST_F(OfficeLiteTest, OneChangedInputBitSendsOneWrite) {
  Laufe(3400);
  // Drops the writes made while connecting, so that the count below covers the changed bit alone.
  fake.schreiben.clear();
  robot.DigiIn[1] = 0b100;  // bit 2 of the second byte: position 10
  Laufe(3800);
  ASSERT_EQ(fake.schreiben.size(), 1u);
  // The robot's position counts from 0 and the table from 1, so position 10 is entry 11.
  EXPECT_EQ(fake.schreiben[0], "$INSIM_TBL[11]=#SIM_TRUE");
}

TEST_F(OfficeLiteTest, AThreeInOfficeLitesInputsCountsAsSet) {
  robot.DigiIn[0] = 1;
  fake.werte["$IOSIM_IN[]"] = "$IOSIM_IN[] = \"3" + std::string(15, '2') + "\"";
  Laufe(3800);
  // Robot and OfficeLite already agree on the first input, so nothing may be sent for it. Other
  // writes, such as those made while connecting, are allowed.
  for (const std::string& s : fake.schreiben) EXPECT_NE(s, "$INSIM_TBL[1]=#SIM_TRUE");
}

TEST_F(OfficeLiteTest, FailedRequestReleasesDisconnectsAndReconnectsAfterTheWait) {
  Laufe(3400);
  fake.antwortet = false;
  Laufe(3500);
  EXPECT_EQ(fake.freigaben, 1);
  EXPECT_EQ(fake.trennungen, 1);
  fake.antwortet = true;
  // The failure falls between 3400 and 3500, so the next attempt is due between those times plus
  // LinkZeitlimitMs. The two checks lie 100 ms before and after that span.
  Laufe(3400 + LinkZeitlimitMs - 100);
  EXPECT_EQ(fake.verbindungen, 1);
  Laufe(3500 + LinkZeitlimitMs + 100);
  EXPECT_EQ(fake.verbindungen, 2);
}

TEST_F(OfficeLiteTest, AnEmptyValueEndsTheLink) {
  fake.werte["$AXIS_ACT"] = "";
  int ergebnis = 1;
  // Stepped by hand because Laufe demands a result of 1 from every step. An empty value ends the
  // link for good, unlike a missing answer, after which the steps go on returning 1.
  for (; jetzt < 4000 && ergebnis == 1; jetzt += 5) ergebnis = link.Schritt(robot, jetzt, false);
  EXPECT_EQ(ergebnis, 0);
  EXPECT_EQ(robot.VerbindungAktiv, 0);
}

TEST_F(OfficeLiteTest, TwoRobotsKeepTheirOwnState) {
  // This link is never stepped, so it needs no move callback, and its state may leave 0 only if
  // the two objects shared it.
  OfficeLiteVerbindung zweiter([this] { return std::unique_ptr<ICrossSteuerelement>(new Weiter(fake)); }, nullptr);
  Laufe(3400);
  EXPECT_GE(link.Zustand(), 4);
  EXPECT_EQ(zweiter.Zustand(), 0);
}

TEST(OfficeLiteOhneSteuerelement, ReportsUnavailableAndSwitchesTheLinkOff) {
  Roboterdaten robot;
  robot.VerbindungAktiv = 1;
  // The factory yields an empty pointer. The first step must then give up with 0, and Beende has
  // nothing to end.
  OfficeLiteVerbindung link([] { return std::unique_ptr<ICrossSteuerelement>(); }, nullptr);
  EXPECT_EQ(link.Schritt(robot, 0, false), 0);
  EXPECT_EQ(robot.VerbindungAktiv, 0);
  EXPECT_FALSE(link.Beende());
}

}  // namespace
