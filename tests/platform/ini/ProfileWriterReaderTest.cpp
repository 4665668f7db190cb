// The one-text writer and reader against ProfileFile, whose Set and Find
// define what a file holds and reads as: random runs of writes and random
// files, with names in every case, blanks around them, the characters that
// make a name read back as another (] = ; [), line breaks and NUL bytes.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "platform/ini/Profile.h"
#include "platform/ini/ProfileFile.h"
#include "platform/ini/ProfileReader.h"
#include "platform/ini/ProfileWriter.h"

namespace {

using namespace std::string_literals;

const std::vector<std::string> Sektionen = {
    "Koerperdaten", "KOERPERDATEN", " Koerperdaten ", "Texturen", "\xC4nderung", "\xE4nderung", "a]b", "",
    "Zeile\nzwei",  "mit\0Null"s};
const std::vector<std::string> Schluessel = {"K0",         "k0",     " K0\t", "K1",   "Anzahl", "ANZAHL",    "a=b",
                                             ";Kommentar", "[Kopf]", "",      "\xFC", "\xDC",   "Zeile\r\n", "K2\0x"s};
const std::vector<std::string> Werte = {"1#2#3#", "", "  blank  ", "\"zitiert\"", "a\nb", "x\0y"s, "=", "[x]"};

template <class T>
const T& Wahl(std::mt19937& zufall, const std::vector<T>& v) {
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(zufall)];
}

// ProfileFile::Set as WriteProfileValue calls it.
void SetzeWieDasProfil(ini::ProfileFile& f, std::string_view s, std::string_view k, std::string_view v) {
  std::string a, b, c;
  f.Set(ini::ProfileOneLine(s, a), ini::ProfileOneLine(k, b), ini::ProfileOneLine(v, c));
}

TEST(ProfileWriter, SameBytesAsProfileFileOnRandomRuns) {
  std::mt19937 zufall(20261227);
  for (int lauf = 0; lauf < 3000; ++lauf) {
    ini::ProfileWriter w;
    ini::ProfileFile f;
    const int n = std::uniform_int_distribution<int>(0, 14)(zufall);
    // Most runs write the way the station files do: section after section,
    // each key once; some go back or use the awkward names.
    const bool wild = lauf % 3 == 0;
    int schluessel = 0;
    std::string sektion = Wahl(zufall, Sektionen);
    for (int i = 0; i < n; ++i) {
      if (wild || zufall() % 5 == 0) sektion = Wahl(zufall, Sektionen);
      const std::string key = wild ? Wahl(zufall, Schluessel) : "K" + std::to_string(schluessel++);
      const std::string& wert = Wahl(zufall, Werte);
      w.Set(sektion, key, wert);
      SetzeWieDasProfil(f, sektion, key, wert);
    }
    ASSERT_EQ(w.Empty(), n == 0);
    ASSERT_EQ(w.Bytes(), f.Serialize()) << "run " << lauf;
  }
}

TEST(ProfileWriter, GoingBackUpdatesInPlace) {
  ini::ProfileWriter w;
  w.Set("A", "x", "1");
  w.Set("B", "y", "2");
  w.Set("a", " X ", "3");  // the first section again, its key in another case
  w.Set("B", "z", "4");
  EXPECT_EQ(w.Bytes(), "[A]\r\nx=3\r\n[B]\r\ny=2\r\nz=4\r\n");
  w.Set("B", "y", "5");
  EXPECT_EQ(w.Bytes(), "[A]\r\nx=3\r\n[B]\r\ny=5\r\nz=4\r\n");
}

// A writer takes over the storage of the one before it, never its content.
TEST(ProfileWriter, NextWriterStartsEmpty) {
  {
    ini::ProfileWriter w;
    w.Set("S", "k", std::string(5000, 'x'));
    ASSERT_EQ(w.Bytes().size(), 5000u + 9u);
  }
  ini::ProfileWriter w;
  EXPECT_TRUE(w.Empty());
  EXPECT_EQ(w.Bytes(), "");
  w.Set("T", "a", "1");
  EXPECT_EQ(w.Bytes(), "[T]\r\na=1\r\n");
}

std::string ZufallsDatei(std::mt19937& zufall) {
  static const std::vector<std::string> zeilen = {"[Koerperdaten]",
                                                  " [ koerperdaten ] ",
                                                  "[Texturen]",
                                                  "[\xC4nderung]",
                                                  "[]",
                                                  "[offen",
                                                  "K0=1#2#",
                                                  "k0 = zweiter",
                                                  "K1=\"q\"",
                                                  "K1='halb\"",
                                                  "  K2  =  x  ",
                                                  ";K3=kommentiert",
                                                  "K4",
                                                  "=leer",
                                                  "Anzahl=3",
                                                  "\xDC=gross",
                                                  "\xFC=klein",
                                                  "",
                                                  "   ",
                                                  "K5=a\0b"s,
                                                  "K6=[x]",
                                                  "K7==",
                                                  "\tK8\t=\tt\t"};
  std::string text;
  const int n = std::uniform_int_distribution<int>(0, 30)(zufall);
  for (int i = 0; i < n; ++i) text += Wahl(zufall, zeilen) + (zufall() % 2 ? "\r\n" : "\n");
  if (zufall() % 2) text += Wahl(zufall, zeilen);  // no line end at the end
  return text;
}

// The reader answers the key as the profile file does.
void FindenGleich(const ini::ProfileFile& f, const ini::ProfileReader& r, const std::string& s, const std::string& k,
                  int lauf) {
  std::string erwartet;
  std::string_view gefunden;
  const bool da = f.Find(s, k, erwartet);
  ASSERT_EQ(r.Find(s, k, gefunden), da) << "run " << lauf << " [" << s << "] " << k;
  if (da) {
    ASSERT_EQ(gefunden, erwartet) << "run " << lauf << " [" << s << "] " << k;
  }
}

TEST(ProfileReader, FindsWhatProfileFileFinds) {
  std::mt19937 zufall(4711);
  const std::vector<std::string> sektionen = {"Koerperdaten", "KOERPERDATEN", " Texturen", "\xE4nderung", "",
                                              "offen",        "fehlt"};
  const std::vector<std::string> schluessel = {"K0",     "k0",   "K1", " K2 ", "K3", ";K3", "K4",   "",
                                               "Anzahl", "\xFC", "K5", "K6",   "K7", "K8",  "fehlt"};
  for (int lauf = 0; lauf < 2000; ++lauf) {
    const std::string text = ZufallsDatei(zufall);
    ini::ProfileFile f;
    f.Parse(text);
    ini::ProfileReader r;
    r.Parse(text);
    for (const auto& s : sektionen)
      for (const auto& k : schluessel) ASSERT_NO_FATAL_FAILURE(FindenGleich(f, r, s, k, lauf));
  }
}

// A load asks for the keys in the order the file holds them, section by
// section, and now and then for one out of order: the answers stay those
// of the full lookup, duplicate keys and sections included.
TEST(ProfileReader, KeysInFileOrderFindWhatProfileFileFinds) {
  std::mt19937 zufall(815);
  const std::vector<std::string> sektionen = {"Koerperdaten", "Texturen", "\xC4nderung", "offen"};
  const std::vector<std::string> schluessel = {"K0", "k0", "K1", "K2", "K4", "Anzahl", "K6", "K7", "K8"};
  for (int lauf = 0; lauf < 2000; ++lauf) {
    std::string text, sektion = "Koerperdaten";
    std::vector<std::pair<std::string, std::string>> folge;  // section and key of each key line
    text += "[" + sektion + "]\r\n";
    for (int i = 0; i < 40; ++i) {
      if (zufall() % 6 == 0) {
        sektion = Wahl(zufall, sektionen);
        text += "[" + sektion + "]\r\n";
      } else {
        folge.emplace_back(sektion, Wahl(zufall, schluessel));
        text += folge.back().second + "=" + std::to_string(i) + "\r\n";
      }
    }
    ini::ProfileFile f;
    f.Parse(text);
    ini::ProfileReader r;
    r.Parse(text);
    for (const auto& [s, datei] : folge) {
      const std::string k = zufall() % 4 ? datei : Wahl(zufall, schluessel);
      ASSERT_NO_FATAL_FAILURE(FindenGleich(f, r, s, k, lauf));
    }
  }
}

TEST(ProfileReader, ManyKeysOfOneSection) {
  std::string text = "[S]\r\n";
  for (int i = 0; i < 5000; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
  text += "k17=zweiter\r\n";
  ini::ProfileReader r;
  r.Parse(text);
  std::string_view v;
  for (int i = 0; i < 5000; i += 499) {
    ASSERT_TRUE(r.Find("s", "K" + std::to_string(i), v));
    EXPECT_EQ(v, std::to_string(i * 7));
  }
  ASSERT_TRUE(r.Find("S", "K17", v));
  EXPECT_EQ(v, "119");  // the first of two wins
  EXPECT_FALSE(r.Find("S", "K5000", v));
}

// A reader parsing new bytes forgets the section it found last in the old ones.
TEST(ProfileReader, AReusedReaderFindsInItsNewText) {
  ini::ProfileReader r;
  std::string_view v;
  r.Parse("[A]\r\nk=1\r\n");
  ASSERT_TRUE(r.Find("A", "k", v));
  EXPECT_EQ(v, "1");
  r.Parse("[B]\r\nk=0\r\n[A]\r\nk=2\r\n");
  ASSERT_TRUE(r.Find("A", "k", v));
  EXPECT_EQ(v, "2");
  r.Parse("[B]\r\nk=0\r\n");
  EXPECT_FALSE(r.Find("A", "k", v));
  ASSERT_TRUE(r.Find("B", "k", v));
  EXPECT_EQ(v, "0");
}

// The empty section name is looked up on the first call as on any other.
TEST(ProfileReader, AFreshReaderFindsTheEmptySection) {
  std::string_view v;
  {
    ini::ProfileReader leer;
    EXPECT_FALSE(leer.Find("", "k", v));
  }
  const std::string text = "[X]\r\nk=1\r\n[]\r\nk=2\r\n";
  ini::ProfileFile f;
  f.Parse(text);
  std::string erwartet;
  ASSERT_TRUE(f.Find("", "k", erwartet));
  ini::ProfileReader r;
  r.Parse(text);
  ASSERT_TRUE(r.Find("", "k", v));
  EXPECT_EQ(v, erwartet);
  EXPECT_EQ(v, "2");
}

// The bytes a reader takes apart are the ones the profile functions read,
// writes still pending in a batch included.
TEST(ReadProfileBytes, SeesPendingWritesAndTheDisk) {
  TempFolder tmp;
  const auto datei = tmp / "a.ini";
  std::string bytes;
  EXPECT_FALSE(ReadProfileBytes(datei, bytes));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", datei));
  ASSERT_TRUE(ReadProfileBytes(datei, bytes));
  EXPECT_EQ(bytes, "[S]\r\nk=1\r\n");
  {
    ProfileBatch batch(datei);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", datei));
    ASSERT_TRUE(ReadProfileBytes(datei, bytes));
    EXPECT_EQ(bytes, "[S]\r\nk=2\r\n");
  }
  { std::ofstream(datei, std::ios::binary) << "[S]\nk=3\n"; }
  ASSERT_TRUE(ReadProfileBytes(datei, bytes));
  EXPECT_EQ(bytes, "[S]\nk=3\n");
}

}  // namespace
