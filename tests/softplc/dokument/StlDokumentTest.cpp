/*
 * Checks the way of an STL program to disk and back. SchreibeProgrammRtf turns the line model into
 * RTF, LiesProgrammRtf parses RTF into a neutral result, and UebernimmLesung moves that result
 * into a model; the document functions wrap the RTF in the "Contents" stream of a compound file.
 * The RTF tests work in memory and also feed foreign and damaged input, while the document tests
 * use a temporary folder. Loading reports through a flag and a message, saving through a message
 * that is empty on success.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "../../platform/TempFolder.h"
#include "../../support/CommandOutput.h"
#include "platform/ole/CompoundFile.h"
#include "softplc/StlCode.h"
#include "softplc/StlDokument.h"
#include "softplc/StlRtf.h"
#include "softplc/StlSyntax.h"

namespace fs = std::filesystem;

namespace {

// Gives n lines counting the header, without a break at the end. The remainder keeps the address
// below 200, while the comment holds the full line number and so makes each line distinct.
std::string Zeilen(int n) {
  std::string text = "***** OB 1 *****";
  for (int i = 1; i < n; ++i) text += "\r\n\tL\tMW " + std::to_string(i % 200) + "\t// Zeile " + std::to_string(i);
  return text;
}

// Text and colour runs of the model after writing and reading it back.
StlTextModell ZurueckGelesen(const StlTextModell& m) {
  StlRtfLesung lesung;
  EXPECT_TRUE(LiesProgrammRtf(SchreibeProgrammRtf(m), lesung));
  // The writer's own output must be balanced and use only control words the reader knows. These
  // are EXPECTs because a function that returns a value cannot use ASSERT.
  EXPECT_FALSE(lesung.Unausgeglichen);
  EXPECT_EQ(lesung.UnbekannteSteuerworte, 0);
  StlTextModell zurueck;
  UebernimmLesung(lesung, zurueck);
  return zurueck;
}

// Reads the file with Python's olefile package, so an error shared by the program's own writer and
// reader cannot hide. Standard error is merged in, so a Python failure shows up in the compared
// text.
std::string Olefile(const fs::path& file) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, olefile\n"
      "o = olefile.OleFileIO(sys.argv[1])\n"
      "print(o.listdir())\n"
      "sys.stdout.buffer.write(o.openstream('Contents').read())\" '" +
      file.string() + "' 2>&1";
  return CommandOutput(cmd);
}

}  // namespace

TEST(StlRtf, RoundTripTable) {
  // The texts contain what RTF itself uses as syntax. The characters \'41 must come back as typed
  // and not as "A", and leading blanks must survive although a control word swallows one blank
  // behind it.
  struct Fall {
    const char* name;
    std::string text;
  } faelle[] = {
      {"umlauts",
       "// Z\xe4hler \xfc"
       "berwacht \xd6l, \xdf und \x80"},
      {"backslash and braces", "// a\\b {c} \\par }{ \\'41"},
      {"tabs", "\tU\tE 0.0\t\t// Kommentar\t"},
      {"empty lines", "\r\n\r\n***** OB 1 *****\r\n\r\n\tBE\r\n"},
      {"leading blanks and digits", "   12 34\r\n 5"},
      {"control characters of 1252 top half", "\x81\x8d\x9f\xa0\xff"},
      {"empty text", ""},
      {"4096 lines", Zeilen(4096)},
  };
  for (const Fall& f : faelle) {
    StlTextModell m(f.text);
    // The comparison is with the model's text and not the table's, since the model has already
    // settled the line breaks.
    EXPECT_EQ(ZurueckGelesen(m).Text(), m.Text()) << f.name;
  }
}

TEST(StlRtf, ColourRunsAndRedLinesComeBack) {
  StlTextModell m("***** OB 1 *****\r\n\tU\tE 0.0\t// {Kommentar}\r\nFALSCH x");
  // Runs count characters of the plain text, here 5, 6 and 5 for the 16 characters of the header.
  // The stored fragment is left empty, so the writer can only use text and runs.
  m.ErsetzeZeile(0, "***** OB 1 *****", {{0, 5, FarbeBausteinwort}, {5, 6, FarbeNormal}, {11, 5, FarbeBausteinwort}},
                 "");
  m.ErsetzeZeile(1, "\tU\tE 0.0\t// {Kommentar}", {{0, 8, FarbeNormal}, {8, 15, FarbeKommentar}}, "");
  m.MarkiereRot(2);
  StlTextModell z = ZurueckGelesen(m);
  EXPECT_EQ(z.Text(), m.Text());
  EXPECT_EQ(z.Farben(0), (std::vector<StlFarbabschnitt>{
                             {0, 5, FarbeBausteinwort}, {5, 6, FarbeNormal}, {11, 5, FarbeBausteinwort}}));
  EXPECT_EQ(z.Farben(1), (std::vector<StlFarbabschnitt>{{0, 8, FarbeNormal}, {8, 15, FarbeKommentar}}));
  // RTF has no mark for an error line; the red state is recovered from the colour alone.
  EXPECT_TRUE(z.IstRot(2));
  EXPECT_FALSE(z.IstRot(1));
}

TEST(StlRtf, ComesOutInTheEditorsFrame) {
  StlTextModell m("a\r\nb");
  const std::string rtf = SchreibeProgrammRtf(m);
  EXPECT_EQ(rtf.rfind(std::string(StlRtfKopf), 0), 0u);
  // The paragraph word stands between lines, not behind the last one. Otherwise each save and load
  // would add an empty line.
  EXPECT_NE(rtf.find("a\\par\nb}"), std::string::npos);
}

TEST(StlRtf, ForeignRichTextIsReadAsFarAsItGoes) {
  struct Fall {
    const char* name;
    std::string rtf;
    std::string text;
    bool unausgeglichen;
    int unbekannt;
  } faelle[] = {
      {"unknown control words", "{\\rtf1\\ansi\\qwertz12 A\\zzz B\\par C}", "AB\r\nC", false, 2},
      {"ignorable destination", "{\\rtf1{\\*\\generator Wordpad;}{\\*\\neu {x}y}T}", "T", false, 0},
      {"font table and info skipped", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\info{\\title Z}}X}", "X", false, 0},
      {"group left open", "{\\rtf1 Anfang\\par {\\b fett", "Anfang\r\nfett", true, 0},
      {"closed too often", "{\\rtf1 A}} B", "A", true, 0},
      {"text behind the end", "{\\rtf1 A}\r\n \r\n", "A", false, 0},
      {"unicode with stand-in", "{\\rtf1 \\u228?\\u8364?\\u20013?x}", "\xe4\x80?x", false, 0},
      {"uc0 without stand-in", "{\\rtf1\\uc0 \\u246 x}", "\xf6x", false, 0},
      {"hex escapes", "{\\rtf1 \\'e4\\'C4\\'zz}", "\xe4\xc4zz", false, 0},
      {"tab word and line", "{\\rtf1 a\\tab b\\line c}", "a\tb\r\nc", false, 0},
      {"quotes", "{\\rtf1 \\lquote x\\rquote}", "\x91x\x92", false, 0},
      {"binary data skipped", "{\\rtf1 {\\pict\\bin4 }}}}}A}", "A", false, 0},
      {"deep nesting", "{\\rtf1 " + std::string(2000, '{') + "x" + std::string(2000, '}') + "}", "x", false, 0},
      {"cut inside a control word", "{\\rtf1 A\\pa", "A", true, 1},
      {"cut inside a hex escape", "{\\rtf1 A\\'e", "Ae", true, 0},
  };
  for (const Fall& f : faelle) {
    StlRtfLesung l;
    // Unbalanced or cut input still counts as read; only text that does not start as RTF is
    // refused.
    ASSERT_TRUE(LiesProgrammRtf(f.rtf, l)) << f.name;
    StlTextModell m;
    UebernimmLesung(l, m);
    EXPECT_EQ(m.Text(), f.text) << f.name;
    EXPECT_EQ(l.Unausgeglichen, f.unausgeglichen) << f.name;
    EXPECT_EQ(l.UnbekannteSteuerworte, f.unbekannt) << f.name;
  }
  StlRtfLesung l;
  EXPECT_FALSE(LiesProgrammRtf("kein rtf", l));
  EXPECT_FALSE(LiesProgrammRtf("", l));
}

// Only \par and \line end a line: an escaped CR or LF is passed over like a
// raw one, and so is every other control byte but the tab.
TEST(StlRtf, EscapedLineBreaksAndControlBytesLeaveNoBreakInALine) {
  // The empty first entry makes red colour 1 here, while in the program's own header red is colour
  // 0. The reader therefore has to go by the table in the file and not by a fixed number.
  const std::string farben = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}";
  struct Fall {
    const char* name;
    std::string rtf;
    std::vector<std::string> zeilen;
  } faelle[] = {
      {"escaped CR", "{\\rtf1 a\\'0db}", {"ab"}},
      {"escaped LF and CR, upper case", "{\\rtf1 a\\'0a\\'0D b}", {"a b"}},
      {"unicode CR and LF", "{\\rtf1 a\\u13?b\\u10?c}", {"abc"}},
      {"escaped tab stays", "{\\rtf1 a\\'09b\\u9?c}", {"a\tb\tc"}},
      {"other control bytes", "{\\rtf1 a\\'01\\'1fb\\u7?\\'00c}", {"abc"}},
      {"breaks beside paragraphs", "{\\rtf1 x\\'0d\\'0a\\par\\'0d\\par y\\'0a}", {"x", "", "y"}},
      {"red line with a CR", farben + "\\cf1 FALSCH\\'0d\\par\\cf0 OK}", {"FALSCH", "OK"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    StlRtfLesung l;
    ASSERT_TRUE(LiesProgrammRtf(f.rtf, l));
    ASSERT_EQ(l.Zeilen.size(), f.zeilen.size());
    for (size_t z = 0; z < f.zeilen.size(); ++z) EXPECT_EQ(l.Zeilen[z].Text, f.zeilen[z]) << z;
    // Checked again in the model, because the model splits its text at a bare CR and a leftover
    // one could turn into an extra line.
    StlTextModell m;
    UebernimmLesung(l, m);
    ASSERT_EQ(m.Zeilenanzahl(), static_cast<int>(f.zeilen.size()));
    for (size_t z = 0; z < f.zeilen.size(); ++z) EXPECT_EQ(m.Zeile(static_cast<int>(z)), f.zeilen[z]) << z;
  }
  StlRtfLesung l;
  ASSERT_TRUE(LiesProgrammRtf(farben + "\\cf1 FALSCH\\'0d\\par\\cf0 OK}", l));
  StlTextModell m;
  UebernimmLesung(l, m);
  // The dropped CR must not cost the line its red mark.
  EXPECT_TRUE(m.IstRot(0));
  EXPECT_FALSE(m.IstRot(1));
}

TEST(StlRtf, RandomDamageNeverCrashes) {
  const std::string gut = SchreibeProgrammRtf(StlTextModell(Zeilen(50)));
  // The standard fixes the sequence of this generator, so the constant seed repeats the same
  // damage in every run.
  std::mt19937 rng(4711);
  // These are the characters that steer an RTF reader, so the damage hits groups, escapes and
  // numbers rather than plain text. The terminating zero is left out of the choice.
  const char stuecke[] = "{}\\'*u-09 \r\n";
  for (int i = 0; i < 2000; ++i) {
    std::string kaputt = gut.substr(0, 5 + rng() % (gut.size() - 5));
    for (int k = 0; k < 8; ++k) kaputt[5 + rng() % (kaputt.size() - 5)] = stuecke[rng() % (sizeof stuecke - 1)];
    StlRtfLesung l;
    LiesProgrammRtf(kaputt, l);
    // Callers may rely on at least one line, whatever the input was.
    ASSERT_FALSE(l.Zeilen.empty());
  }
}

TEST(StlDokument, SaveAndLoadGiveTheSameTextAndAnIndependentReaderSeesIt) {
  TempFolder tmp;
  const fs::path p = tmp / "AnlageSPS1.udf";
  StlTextModell m("***** OB 1 *****\r\n\tU\tE 0.0\t// Z\xe4hler {1}\r\n\t=\tA 0.0\r\n\tBE");
  ASSERT_EQ(SpeichereStlDokument(p.string(), m), "");
  const std::string ole = Olefile(p);
  EXPECT_EQ(ole.substr(0, ole.find('\n')), "[['Contents']]");
  // In the file the umlaut is a hex escape and the braces are escaped, so the stream itself is
  // plain ASCII here.
  EXPECT_NE(ole.find("// Z\\'e4hler \\{1\\}\\par"), std::string::npos) << ole;

  StlTextModell z;
  StlLadebericht b = LadeStlDokument(p.string(), z);
  EXPECT_TRUE(b.Geladen);
  EXPECT_EQ(b.Meldung, "");
  EXPECT_EQ(z.Text(), m.Text());
}

TEST(StlDokument, BadFilesGiveAMessageLeaveTheModelAndTheFile) {
  TempFolder tmp;
  const fs::path p = tmp / "SPS1.udf";
  ASSERT_EQ(SpeichereStlDokument(p.string(), StlTextModell(Zeilen(300))), "");
  const std::string gut = ReadBytes(p);

  // This container and the next are valid, so loading gets past the file format and has to fail on
  // the missing stream or on its content.
  CompoundFile ohneInhalt;
  ohneInhalt.SetStream("Anderes", "x");
  std::string ohneInhaltBytes;
  ASSERT_EQ(ohneInhalt.SaveBytes(ohneInhaltBytes), CompoundFile::Result::Ok);
  CompoundFile keinRtf;
  keinRtf.SetStream("Contents", "nur Text");
  std::string keinRtfBytes;
  ASSERT_EQ(keinRtf.SaveBytes(keinRtfBytes), CompoundFile::Result::Ok);

  const std::string beschaedigt =
      "Die Programmdatei\n" + p.string() + "\nist beschädigt oder keine SPS-Programmdatei !\n\nLaden nicht möglich";
  // Half a file and the first 512 bytes, the size of a compound file header, stand for an
  // interrupted copy. All rows expect the same message.
  struct Fall {
    const char* name;
    std::string bytes;
    std::string meldung;
  } faelle[] = {
      {"empty file", "", beschaedigt},
      {"truncated", gut.substr(0, gut.size() / 2), beschaedigt},
      {"header only", gut.substr(0, 512), beschaedigt},
      {"plain text", "\tU\tE 0.0\r\n", beschaedigt},
      {"no Contents stream", ohneInhaltBytes, beschaedigt},
      {"Contents not rich text", keinRtfBytes, beschaedigt},
  };
  for (const Fall& f : faelle) {
    WriteBytes(p, f.bytes);
    // Starts with text of its own, to show that a failed load replaces nothing.
    StlTextModell m("bleibt");
    StlLadebericht b = LadeStlDokument(p.string(), m);
    EXPECT_FALSE(b.Geladen) << f.name;
    EXPECT_EQ(b.Meldung, f.meldung) << f.name;
    EXPECT_EQ(m.Text(), "bleibt") << f.name;
    EXPECT_EQ(ReadBytes(p), f.bytes) << f.name;
  }
  StlTextModell m;
  // A missing file has its own wording, so the user can tell it from a damaged one.
  EXPECT_EQ(LadeStlDokument((tmp / "SPS9.udf").string(), m).Meldung,
            "Die Programmdatei\n" + (tmp / "SPS9.udf").string() + "\nkann nicht geöffnet werden !");
}

TEST(StlDokument, AnUnbalancedProgramIsReadWithAWarning) {
  TempFolder tmp;
  const fs::path p = tmp / "SPS1.udf";
  CompoundFile f;
  // Two groups are still open at the end, so the reader reports the text as unbalanced.
  f.SetStream("Contents", "{\\rtf1 ***** OB 1 *****\\par\tBE\\par {\\cf2 // offen");
  ASSERT_EQ(f.Save(p.string()), CompoundFile::Result::Ok);
  StlTextModell m;
  StlLadebericht b = LadeStlDokument(p.string(), m);
  // Geladen and Meldung are independent: here the program is loaded and there is still a message.
  // A caller must not take a filled message for a failure.
  EXPECT_TRUE(b.Geladen);
  EXPECT_EQ(b.Meldung,
            "Die Programmdatei\n" + p.string() + "\nist unvollständig. Das Programm wurde gelesen, soweit es reicht.");
  EXPECT_EQ(m.Text(), "***** OB 1 *****\r\n\tBE\r\n// offen");
}

TEST(StlDokument, AHundredThousandLinesLoad) {
  TempFolder tmp;
  const fs::path p = tmp / "SPS1.udf";
  StlTextModell m(Zeilen(100000));
  ASSERT_EQ(SpeichereStlDokument(p.string(), m), "");
  StlTextModell z;
  EXPECT_TRUE(LadeStlDokument(p.string(), z).Geladen);
  EXPECT_EQ(z.Zeilenanzahl(), 100000);
  // The last line proves that nothing was cut off or shifted on the way.
  EXPECT_EQ(z.Zeile(99999), m.Zeile(99999));
}

TEST(StlDokument, AFailedSaveKeepsThePreviousFile) {
  TempFolder tmp;
  const fs::path p = tmp / "SPS1.udf";
  ASSERT_EQ(SpeichereStlDokument(p.string(), StlTextModell("alt")), "");
  const std::string vorher = ReadBytes(p);
  const fs::path ordner = tmp / "SPS2.udf";
  // A folder under the target name makes the save fail without relying on file permissions.
  fs::create_directory(ordner);
  EXPECT_EQ(SpeichereStlDokument(ordner.string(), StlTextModell("neu")),
            "Die Programmdatei\n" + ordner.string() +
                "\nkann nicht gespeichert werden !\n\nDie bisherige Datei bleibt erhalten.");
  EXPECT_EQ(ReadBytes(p), vorher);
}

// The file name counts stations from 1 to 16 and the result from 0 to 15; everything else gives
// -1. The number must be written in its plain form, so 01 is refused, and one too long for an int
// must not wrap into the valid range.
TEST(StlDokument, StationOfTheDocument) {
  struct Fall {
    std::string pfad;
    std::string praefix;
    int station;
  } faelle[] = {
      {"/p/AnlageSPS1.udf", "/p/Anlage", 0},
      {"/p/AnlageSPS16.udf", "/p/Anlage", 15},
      {"/p/AnlageSPS17.udf", "/p/Anlage", -1},
      {"/p/AnlageSPS0.udf", "/p/Anlage", -1},
      {"/p/AnlageSPS01.udf", "/p/Anlage", -1},
      {"/p/AnlageSPS-1.udf", "/p/Anlage", -1},
      {"/p/AnlageSPS.udf", "/p/Anlage", -1},
      {"/p/AnlageSPS1.udfx", "/p/Anlage", -1},
      {"/p/AnlageSPS1x.udf", "/p/Anlage", -1},
      {"/q/AnlageSPS3.udf", "/p/Anlage", -1},
      {"/p/AndereSPS3.udf", "/p/Anlage", -1},
      // "SPS" inside the folder or the project name.
      {"/SPS-Kurs/SPSAnlageSPS3.udf", "/SPS-Kurs/SPSAnlage", 2},
      {"/SPS-Kurs/SPSAnlageSPS3.udf", "/SPS-Kurs/SPS", -1},
      {"/p/AnlageSPS99999999999999.udf", "/p/Anlage", -1},
  };
  // "SPS" has to follow the prefix directly. With the prefix "/SPS-Kurs/SPS" the rest begins with
  // "Anlage", so the later "SPS3" does not count.
  for (const Fall& f : faelle) EXPECT_EQ(StationDesDokuments(f.pfad, f.praefix), f.station) << f.pfad;
}
