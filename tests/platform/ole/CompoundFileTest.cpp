#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "../../support/CommandOutput.h"
#include "../TempFolder.h"
#include "platform/ole/CompoundFile.h"

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// Runs the distribution's olefile on a file: one line per stream,
// "<path> <size> <hex of the content>".
std::string Olefile(const fs::path& file) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, olefile\n"
      "o = olefile.OleFileIO(sys.argv[1])\n"
      "for e in sorted(o.listdir()):\n"
      "    d = o.openstream(e).read()\n"
      "    print('/'.join(e), len(d), d.hex())\n\" '" +
      file.string() + "' 2>&1";
  return CommandOutput(cmd);
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return s;
}

}  // namespace

TEST(CompoundFile, RoundTripOfStreamSizesAroundTheSmallStreamLimit) {
  TempFolder tmp;
  // 4096 bytes is where a stream leaves the small-stream container.
  for (std::size_t size : {0u, 1u, 63u, 64u, 4095u, 4096u, 4097u, 70000u}) {
    CompoundFile f;
    f.SetStream("Contents", Pattern(size));
    const fs::path p = tmp / ("f" + std::to_string(size) + ".udf");
    ASSERT_EQ(f.Save(p.string()), CompoundFile::Result::Ok) << size;
    CompoundFile g;
    ASSERT_EQ(g.Open(p.string()), CompoundFile::Result::Ok) << size;
    ASSERT_NE(g.Stream("Contents"), nullptr);
    EXPECT_EQ(*g.Stream("Contents"), Pattern(size)) << size;
  }
}

TEST(CompoundFile, AnIndependentReaderListsAndReadsTheStreams) {
  TempFolder tmp;
  CompoundFile f;
  f.SetStream("Contents", "{\\rtf1 Hallo}");
  f.SetStream("Ablage/Innen", Pattern(5000));
  const fs::path p = tmp / "SPS1.udf";
  ASSERT_EQ(f.Save(p.string()), CompoundFile::Result::Ok);
  const std::string out = Olefile(p);
  EXPECT_EQ(out, "Ablage/Innen 5000 " + Hex(Pattern(5000)) + "\nContents 13 " + Hex("{\\rtf1 Hallo}") + "\n");

  CompoundFile g;
  ASSERT_EQ(g.Open(p.string()), CompoundFile::Result::Ok);
  EXPECT_THAT(g.StreamNames(), ElementsAre("Ablage/Innen", "Contents"));
}

TEST(CompoundFile, DamagedOrTruncatedFilesAreRefusedAndKeepNothing) {
  CompoundFile good;
  good.SetStream("Contents", Pattern(9000));
  good.SetStream("Klein", Pattern(100));
  std::string bytes;
  ASSERT_EQ(good.SaveBytes(bytes), CompoundFile::Result::Ok);
  ASSERT_GT(bytes.size(), 1024u);

  // Cut at every header and sector boundary and in between.
  for (std::size_t len : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{511}, std::size_t{512},
                          std::size_t{513}, std::size_t{1024}, std::size_t{1536}, bytes.size() / 2, bytes.size() - 1}) {
    CompoundFile f;
    f.SetStream("Alt", "bleibt");
    const CompoundFile::Result r = f.OpenBytes(bytes.substr(0, len));
    EXPECT_NE(r, CompoundFile::Result::Ok) << len;
    // A refused read leaves what the object held.
    ASSERT_NE(f.Stream("Alt"), nullptr) << len;
  }
  EXPECT_EQ(CompoundFile().OpenBytes("{\\rtf1 kein Verbund}"), CompoundFile::Result::NotCompound);

  // Random damage anywhere behind the signature: whatever the result, no
  // crash and no read outside the bytes (the sanitizers watch).
  std::mt19937 rng(17);
  for (int i = 0; i < 300; ++i) {
    std::string broken = bytes;
    const int flips = 1 + static_cast<int>(rng() % 16);
    for (int k = 0; k < flips; ++k) broken[8 + rng() % (broken.size() - 8)] = static_cast<char>(rng());
    CompoundFile f;
    (void)f.OpenBytes(broken);
  }
}

namespace {
void SetLe(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}
std::uint32_t Le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
}  // namespace

// A root directory entry that cannot be right (siblings, which the reader
// would keep for ever, a name longer than its field, a child beyond the
// directory) is refused before the reader takes it in; the leak check at
// exit watches that nothing stays behind.
TEST(CompoundFile, ADamagedRootEntryIsRefused) {
  CompoundFile good;
  good.SetStream("Contents", Pattern(300));
  std::string bytes;
  ASSERT_EQ(good.SaveBytes(bytes), CompoundFile::Result::Ok);
  const std::size_t root = (static_cast<std::size_t>(Le32(bytes, 0x30)) + 1) * 512;
  ASSERT_LE(root + 128, bytes.size());
  ASSERT_EQ(Le32(bytes, root + 76), 1u);  // the stream is the root's child
  struct Fall {
    const char* name;
    std::size_t at;
    std::uint32_t wert;
    int bytes;
  };
  const Fall faelle[] = {
      {"left sibling on the stream", root + 68, 1, 4},   {"right sibling on the stream", root + 72, 1, 4},
      {"left sibling far out", root + 68, 5000, 4},      {"right sibling far out", root + 72, 0x7FFFFFFF, 4},
      {"child far out", root + 76, 0x00FFFFFF, 4},       {"name length 66", root + 64, 66, 2},
      {"name length 0xFFFF", root + 64, 0xFFFF, 2},      {"directory beyond the file", 0x30, 100000, 4},
      {"directory sector special", 0x30, 0xFFFFFFFD, 4},
  };
  for (const Fall& f : faelle) {
    std::string broken = bytes;
    SetLe(broken, f.at, f.wert, f.bytes);
    CompoundFile c;
    c.SetStream("Alt", "bleibt");
    EXPECT_EQ(c.OpenBytes(broken), CompoundFile::Result::NotCompound) << f.name;
    EXPECT_NE(c.Stream("Alt"), nullptr) << f.name;
  }
  // All of it at once, as a fuzzer found it.
  std::string broken = bytes;
  SetLe(broken, root + 64, 0x1234, 2);
  SetLe(broken, root + 68, 1, 4);
  SetLe(broken, root + 72, 0x22222222, 4);
  SetLe(broken, root + 76, 0x33333333, 4);
  EXPECT_EQ(CompoundFile().OpenBytes(broken), CompoundFile::Result::NotCompound);

  // A root not marked as one is read, as the reader has always done.
  std::string unmarked = bytes;
  SetLe(unmarked, root + 66, 1, 1);
  CompoundFile c;
  ASSERT_EQ(c.OpenBytes(unmarked), CompoundFile::Result::Ok);
  ASSERT_NE(c.Stream("Contents"), nullptr);
  EXPECT_EQ(*c.Stream("Contents"), Pattern(300));
}

// A directory over several sectors passes the check on its chain.
TEST(CompoundFile, ALongDirectoryStillReads) {
  CompoundFile f;
  for (int i = 0; i < 40; ++i) f.SetStream("Strom" + std::to_string(i), Pattern(static_cast<std::size_t>(i)));
  std::string bytes;
  ASSERT_EQ(f.SaveBytes(bytes), CompoundFile::Result::Ok);
  CompoundFile g;
  ASSERT_EQ(g.OpenBytes(bytes), CompoundFile::Result::Ok);
  EXPECT_EQ(g.StreamNames().size(), 40u);
  ASSERT_NE(g.Stream("Strom39"), nullptr);
  EXPECT_EQ(*g.Stream("Strom39"), Pattern(39));
}

TEST(CompoundFile, MissingFileIsNotFound) {
  TempFolder tmp;
  EXPECT_EQ(CompoundFile().Open((tmp / "fehlt.udf").string()), CompoundFile::Result::NotFound);
}

TEST(CompoundFile, AFailedWriteLeavesThePreviousFileAndNoTemporaryFile) {
  TempFolder tmp;
  const fs::path p = tmp / "SPS1.udf";
  CompoundFile f;
  f.SetStream("Contents", "erste Fassung");
  ASSERT_EQ(f.Save(p.string()), CompoundFile::Result::Ok);
  const std::string before = ReadBytes(p);

  // A name the format cannot hold fails before anything is written.
  CompoundFile bad;
  bad.SetStream("Contents", "zweite Fassung");
  bad.SetStream("viel-zu-langer-Name-eines-Stroms-hier", "x");
  EXPECT_EQ(bad.Save(p.string()), CompoundFile::Result::BadName);
  EXPECT_EQ(ReadBytes(p), before);

  // The target cannot be replaced (a folder stands in its place).
  fs::create_directory(tmp / "Ordner.udf");
  EXPECT_EQ(f.Save((tmp / "Ordner.udf").string()), CompoundFile::Result::WriteError);
  EXPECT_TRUE(fs::is_directory(tmp / "Ordner.udf"));
  // No folder to write into.
  EXPECT_EQ(f.Save((tmp / "fehlt" / "SPS1.udf").string()), CompoundFile::Result::WriteError);

  int entries = 0;
  for (const auto& e : fs::directory_iterator(tmp.Path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // SPS1.udf and the folder, no temporary left
  EXPECT_EQ(ReadBytes(p), before);
}

TEST(CompoundFile, StreamNames) {
  EXPECT_TRUE(CompoundFile::ValidName("Contents"));
  EXPECT_TRUE(CompoundFile::ValidName("A/B"));
  EXPECT_TRUE(CompoundFile::ValidName(std::string(31, 'x')));
  EXPECT_FALSE(CompoundFile::ValidName(std::string(32, 'x')));
  EXPECT_FALSE(CompoundFile::ValidName(""));
  EXPECT_FALSE(CompoundFile::ValidName("A//B"));
  EXPECT_FALSE(CompoundFile::ValidName("A\\B"));
  EXPECT_FALSE(CompoundFile::ValidName("A:B"));
}
