/*
 * Pins the text records of project files, in which each field ends with "#" and is known by its
 * place alone. The reader hands out fields from left to right and gives zero or empty text once
 * they run out, so fields must be read in the order they were written. Body, component, property
 * and texture lines build on this. Their tests write a record, compare the exact text and read it
 * back, then try oversized, shortened or unusable input. Text is held in single bytes, such as F6
 * for an umlaut.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/Globals.h"
#include "project/IniSatzformat.h"

using namespace projekt;

TEST(Satzleser, FieldsFromTheLeftThenEmpty) {
  struct Fall {
    const char* zeile;
    std::vector<int> erwartet;
  };
  // Numbers are read up to the first character that does not fit: "12abc" gives 12, "abc" gives 0
  // and "3.7" gives 3.
  const Fall faelle[] = {
      {"5#-1#", {5, -1, 0}},          {"", {0, 0}},
      {"12abc#abc#3.7#", {12, 0, 3}}, {"7#8", {7, 0, 0}},  // a trailing value without "#" is never read
      {"  42#+9#", {42, 9}},
  };
  for (const auto& f : faelle) {
    Satzleser l(f.zeile);
    for (int w : f.erwartet) EXPECT_EQ(l.Ganzzahl(), w) << f.zeile;
  }
}

TEST(Satzleser, TextsRealsAndShortLines) {
  Satzleser l("abc##7#");
  EXPECT_EQ(l.Text(), "abc");
  // An empty field still takes its place, so the 7 is found as the third field.
  EXPECT_EQ(l.Text(), "");
  EXPECT_EQ(l.Ganzzahl(), 7);
  EXPECT_EQ(l.Text(), "");
  // An empty field and a missing one both read as empty text; this call tells them apart.
  EXPECT_FALSE(l.HatFeld());

  Satzleser r("1e2#-0.5#x#");
  EXPECT_FLOAT_EQ(r.Real(), 100.0f);
  EXPECT_FLOAT_EQ(r.Real(), -0.5f);
  EXPECT_FLOAT_EQ(r.Real(), 0.0f);
  EXPECT_FLOAT_EQ(r.Real(), 0.0f);
}

TEST(Satzzeile, FieldFormats) {
  Satzzeile z;
  z.Real(12.345f);
  z.Real(-3.0f);
  z.Ganzzahl(-1);
  z.Text("");
  // A "#" inside a text would end the field early and shift all later ones, so it is written as
  // "_".
  z.Text("a#b");
  EXPECT_EQ(z.Wert(), "12.35#-3.00#-1##a_b#");
}

TEST(Satzleser, SixteenBitFieldsTakeTheLowBits) {
  // 65537 is 65536 + 1, so the low sixteen bits give 1; -1 keeps its sign.
  Satzleser l("65537#-1#");
  EXPECT_EQ(l.Ganzzahl16(), 1);
  EXPECT_EQ(l.Ganzzahl16(), -1);
}

TEST(IstFehlend, OnlyTheExactWord) {
  EXPECT_TRUE(IstFehlend("Unknown"));
  EXPECT_FALSE(IstFehlend("unknown"));
  EXPECT_FALSE(IstFehlend("Unknown#"));
}

namespace {

// Builds a body with quarter steps such as 10.25 and 20.25, which two decimals hold without loss,
// so values can be compared after a round trip. The model name is filled for any form, to show
// when it is written.
Koerperdaten BeispielKoerper(std::uint32_t form, int parameter) {
  Koerperdaten k;
  std::strcpy(k.Name, "F\xF6rderband");
  k.Basis = 3;
  k.Mutter = KomponentenVerweis(2);
  k.Form = form;
  k.Parameteranzahl = parameter;
  for (int i = 0; i < parameter; ++i) k.Parameter[i] = 10.0f * (i + 1) + 0.25f;
  const float lage[9] = {1.5f, -2.25f, 3.0f, 0.0f, 90.0f, -45.5f, 5.0f, 6.0f, 7.0f};
  std::memcpy(k.Position, lage, sizeof k.Position);
  // The nine numbers are position, rotation and pivot, three each, in the order the line uses.
  std::memcpy(k.Drehung, lage + 3, sizeof k.Drehung);
  std::memcpy(k.Drehpunkt, lage + 6, sizeof k.Drehpunkt);
  k.Material = 4;
  k.Farbe = -16711936;
  k.Flags = 3;
  std::strcpy(k.Modellname, "Getriebemotor");
  return k;
}

}  // namespace

TEST(Koerperzeile, LayoutOfABodyWithThreeParameters) {
  const Koerperdaten k = BeispielKoerper(0x00010002, 3);
  const std::string z = Koerperzeile(k, false);
  // The parent 268435458 is 268435456 + 2: a component reference carries that offset, which keeps
  // it apart from a plain body index such as 3. The form 0x00010002 appears as 65538.
  EXPECT_EQ(z,
            "F\xF6rderband##3#268435458#65538#3#10.25#20.25#30.25#1.50#-2.25#3.00#0.00#90.00#-45.50#5.00#6.00#7.00#"
            "4#-16711936#3##");
  // 22 fields, ending with the flags' "#" and the empty mesh-model field.
  EXPECT_EQ(std::count(z.begin(), z.end(), '#'), 22);
}

TEST(Koerperzeile, RoundTrip) {
  for (int p : {0, 3, 10}) {
    const Koerperdaten k = BeispielKoerper(0x00000001, p);
    Koerperdaten g;
    LeseKoerperzeile(Koerperzeile(k, false), g);
    EXPECT_STREQ(g.Name, k.Name);
    EXPECT_EQ(g.Basis, k.Basis);
    EXPECT_EQ(g.Mutter, k.Mutter);
    EXPECT_EQ(g.Form, k.Form);
    EXPECT_EQ(g.Parameteranzahl, p);
    for (int i = 0; i < p; ++i) EXPECT_FLOAT_EQ(g.Parameter[i], k.Parameter[i]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(g.Position[i], k.Position[i]);
      EXPECT_FLOAT_EQ(g.Drehung[i], k.Drehung[i]);
      EXPECT_FLOAT_EQ(g.Drehpunkt[i], k.Drehpunkt[i]);
      // Reading also fills the start pose from the same fields: position from 0, rotation from 3,
      // pivot from 6.
      EXPECT_FLOAT_EQ(g.Startlage[i], k.Position[i]);
      EXPECT_FLOAT_EQ(g.Startlage[3 + i], k.Drehung[i]);
      EXPECT_FLOAT_EQ(g.Startlage[6 + i], k.Drehpunkt[i]);
    }
    EXPECT_EQ(g.Material, 4);
    EXPECT_EQ(g.Farbe, -16711936);
    EXPECT_EQ(g.Flags, 3u);
    // Form 1 is no mesh model, so its name is not written and comes back empty. The written lines
    // can still be equal.
    EXPECT_STREQ(g.Modellname, "");
    EXPECT_EQ(Koerperzeile(g, false), Koerperzeile(k, false));
  }
}

TEST(Koerperzeile, MeshModelKeepsNameAndDropsParametersInStationFiles) {
  const Koerperdaten k = BeispielKoerper(0x00050000, 3);
  const std::string station = Koerperzeile(k, false);
  const std::string komponente = Koerperzeile(k, true);
  // The form 0x00050000 is 327680. In a station line the count is 0 and the pose follows at once;
  // a component line keeps all three parameters.
  EXPECT_NE(station.find("#327680#0#1.50#"), std::string::npos) << station;
  EXPECT_NE(komponente.find("#327680#3#10.25#20.25#30.25#1.50#"), std::string::npos) << komponente;
  Koerperdaten g;
  LeseKoerperzeile(station, g);
  EXPECT_STREQ(g.Modellname, "Getriebemotor");
  EXPECT_EQ(g.Parameteranzahl, 0);
  LeseKoerperzeile(komponente, g);
  EXPECT_EQ(g.Parameteranzahl, 3);
}

// Model names, like texture names, are plain file names of the project
// folder: one that names another folder names no model.
TEST(Koerperzeile, ModelNameWithFolderPartsNamesNoModel) {
  struct Fall {
    const char* name;
    const char* erwartet;
  };
  const Fall faelle[] = {
      {"Getriebemotor", "Getriebemotor"},
      {"F\xF6rderband 2", "F\xF6rderband 2"},
      {"../../../aussen", ""},
      {"..\\..\\aussen", ""},
      {"/etc/passwd", ""},
      {"Unter/Ordner", ""},
      {"C:aussen", ""},
      {"..", ""},
      {".", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string zeile = std::string("Motor##-1#-1#327680#0#") + "0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#" +
                              "3#0#0#" + f.name + "#";
    Koerperdaten g;
    // Filled beforehand, so an empty result proves that the reader cleared the name and did not
    // just leave it alone.
    std::strcpy(g.Modellname, "vorher");
    LeseKoerperzeile(zeile, g);
    EXPECT_STREQ(g.Modellname, f.erwartet);
  }
}

TEST(Koerperzeile, OversizedFieldsAreCutWithoutShiftingTheRest) {
  // 12 parameters: the two beyond the record are skipped, the pose still lines up.
  std::string zeile = std::string(100, 'N') + "##-1#-1#1#12#";
  for (int i = 0; i < 12; ++i) zeile += "1.00#";
  zeile += "7.00#8.00#9.00#0.00#0.00#0.00#0.00#0.00#0.00#2#5#1#" + std::string(80, 'M') + "#";
  Koerperdaten g;
  LeseKoerperzeile(zeile, g);
  EXPECT_EQ(std::strlen(g.Name), sizeof g.Name - 1);
  EXPECT_EQ(g.Parameteranzahl, MaxFormparameter);
  // If the two surplus parameters were not read past, this would be 1 instead of 7.
  EXPECT_FLOAT_EQ(g.Position[0], 7.0f);
  EXPECT_EQ(g.Material, 2);
  EXPECT_EQ(g.Flags, 1u);
  EXPECT_EQ(std::strlen(g.Modellname), sizeof g.Modellname - 1);

  Koerperdaten h;
  LeseKoerperzeile("Kurz##-1#", h);  // a line cut short reads as zeros
  EXPECT_STREQ(h.Name, "Kurz");
  EXPECT_EQ(h.Basis, -1);
  // A missing parent reads as 0, not as -1.
  EXPECT_EQ(h.Mutter, 0);
  EXPECT_EQ(h.Parameteranzahl, 0);
}

TEST(Komponentenzeile, RoundTripWithMembers) {
  Komponentendaten k;
  std::strcpy(k.Texte[0], "Band 500");
  std::strcpy(k.Texte[1], "F\xF6rdertechnik");
  std::strcpy(k.Texte[2], "");
  k.Basis = -1;
  k.Mutter = KomponentenVerweis(3);
  // The member list needs its space before entries are set, and the count is kept separately.
  ASSERT_TRUE(k.Mitglieder.Anlegen(3));
  k.Mitgliederanzahl = 3;
  k.Mitglieder[0] = 1;
  k.Mitglieder[1] = KomponentenVerweis(3);
  k.Mitglieder[2] = 4095;
  k.Position[1] = 20.0f;
  k.Drehung[2] = -90.0f;
  k.Flags = 1;
  const std::string z = Komponentenzeile(k);
  EXPECT_EQ(z,
            "Band 500#F\xF6rdertechnik##-1#268435459#3#1#268435459#4095#0.00#20.00#0.00#0.00#0.00#-90.00#0.00#0.00#"
            "0.00#1#");
  Komponentendaten g;
  ASSERT_TRUE(LeseKomponentenzeile(z, g));
  // Comparing the rewritten line covers all written fields at once.
  EXPECT_EQ(Komponentenzeile(g), z);
  EXPECT_FLOAT_EQ(g.Startlage[1], 20.0f);
  EXPECT_EQ(g.Mitglieder.Groesse(), 3);
}

TEST(Komponentenzeile, MemberCountLargerThanTheLine) {
  Komponentendaten g;
  ASSERT_TRUE(LeseKomponentenzeile("a#b#c#-1#-1#2000000000#5#6#", g));
  // The line claims two billion members but has two fields left, so the count is cut to what is
  // there before it can size the list. A negative count becomes 0.
  EXPECT_EQ(g.Mitgliederanzahl, 2);
  EXPECT_EQ(g.Mitglieder[0], 5);
  EXPECT_EQ(g.Mitglieder[1], 6);
  ASSERT_TRUE(LeseKomponentenzeile("a#b#c#-1#-1#-4#", g));
  EXPECT_EQ(g.Mitgliederanzahl, 0);
}

TEST(Eigenschaftszeile, RoundTripOfAllSixteenFields) {
  Eigenschaft e;
  std::strcpy(e.Bezeichnung, "Band vor");
  std::strcpy(e.Kommentar, "F\xF6rderband vorw\xE4rts");
  std::strcpy(e.BMK, "M1");
  e.Kategorie = 2;
  e.Art = 0x1000;
  e.Ausloesung = 1;
  e.Rueckstellung = 3;
  e.NegGrenze = -10.5f;
  e.PosGrenze = 200.0f;
  e.Geschwindigkeit = 25.13f;
  e.Schritt = 1.0f;
  e.NegGrenzeGesetzt = 1;
  e.PosGrenzeGesetzt = 0;
  e.Laufverweis = -1;
  e.Takten = 7;
  // The owner is not part of the property: it is written in front and comes back through its own
  // argument. The identifier is passed in too, 0x00100003 giving 1048579.
  const std::string z = Eigenschaftszeile(KomponentenVerweis(2), 0x00100003, e);
  EXPECT_EQ(z, "268435458#1048579#Band vor#F\xF6rderband vorw\xE4rts#M1#2#4096#1#3#-10.50#200.00#25.13#1.00#1#0#-1#7#");
  Eigenschaft g;
  std::int32_t besitzer = 0;
  LeseEigenschaftszeile(z, besitzer, g);
  EXPECT_EQ(besitzer, KomponentenVerweis(2));
  EXPECT_EQ(g.Kennung, 0x00100003);
  EXPECT_EQ(Eigenschaftszeile(besitzer, g.Kennung, g), z);
}

TEST(Texturzeile, RoundTripAndLimits) {
  Texturname namen[3] = {};
  std::strcpy(namen[0].data(), "Holz.bmp");
  std::strcpy(namen[2].data(), "Stahl.bmp");
  const std::string z = Texturzeilentext(7, 3, namen);
  // The unnamed middle slot keeps its empty field; without it "Stahl.bmp" would slip from slot 2
  // to slot 1.
  EXPECT_EQ(z, "7#3#Holz.bmp##Stahl.bmp#");
  const Texturzeile t = LeseTexturzeile(z);
  EXPECT_EQ(t.Koerper, 7);
  ASSERT_EQ(t.Slotanzahl, 3);
  EXPECT_EQ(t.Namen[0], "Holz.bmp");
  EXPECT_EQ(t.Namen[1], "");
  EXPECT_TRUE(t.HatNamen());
  EXPECT_FALSE(LeseTexturzeile("1#2###").HatNamen());

  std::string lang = "0#60#";
  // Sixty names of 70 characters exceed both limits, so slots and names are cut.
  for (int i = 0; i < 60; ++i) lang += std::string(70, 'x') + "#";
  const Texturzeile l = LeseTexturzeile(lang);
  EXPECT_EQ(l.Slotanzahl, MaxTexturslots);
  EXPECT_EQ(l.Namen[0].size(), static_cast<std::size_t>(TexturnameLaenge - 1));
}
