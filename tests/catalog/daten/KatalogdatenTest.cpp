// The shipped catalogue in data/: the component files are what the
// generator writes, the mesh files what the script writes, every mesh file
// loads with our loader, and the scan lists every entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Katalogdaten.h"
#include "catalog/Katalogbaum.h"
#include "catalog/Katalogsymbole.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "platform/d3d/D3DXMesh.h"
#include "platform/ini/Profile.h"
#include "platform/services/TestServices.h"

namespace fs = std::filesystem;

namespace {

// Reads the file in binary, so that line ends and zero bytes take part in the comparison. A file
// that can't be opened gives an empty string, which is why both tests assert that the shipped file
// exists before they compare.
std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class KatalogdatenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
    std::string vorlage = (fs::temp_directory_path() / "korvanta-katalogdaten-XXXXXX").string();
    // mkdtemp writes the final name over the six X in place, so it needs the mutable buffer, and
    // ordner may be taken from it only afterwards.
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    ordner = vorlage;
  }
  void TearDown() override {
    // Profiles are flushed while the folder still exists. The error_code overload keeps a failed
    // removal from throwing in the teardown.
    FlushAllProfiles();
    std::error_code ec;
    fs::remove_all(ordner, ec);
    ResetGlobals();
  }
  const fs::path daten = KORVANTA_DATA;
  fs::path ordner;
  RecordingMessageBoxes boxen;
  // Declared after boxen because it takes its address; members are destroyed in reverse order, so
  // this one ends first.
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

TEST_F(KatalogdatenTest, KomponentendateienSindWasDerGeneratorSchreibt) {
  ASSERT_TRUE(SchreibeKatalogkomponenten(ordner, daten));
  for (const Katalogkomponente& k : Katalogkomponenten()) {
    SCOPED_TRACE(k.Datei);
    EXPECT_EQ(k.Datei.find('U'), std::string::npos);
    // Without the cast a signed char above 0x7F would be negative and pass as less than 0x80.
    for (char c : k.Datei) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    ASSERT_TRUE(fs::exists(daten / "Components" / k.Datei)) << "scripts/erzeuge-katalog schreibt sie";
    EXPECT_EQ(Bytes(daten / "Components" / k.Datei), Bytes(ordner / "Components" / k.Datei));
  }
  // The loop above goes from entry to file; the count covers the other direction, a .cmp file that
  // no entry names.
  std::size_t dateien = 0;
  for (const auto& e : fs::directory_iterator(daten / "Components")) dateien += e.path().extension() == ".cmp";
  EXPECT_EQ(dateien, Katalogkomponenten().size());
}

TEST_F(KatalogdatenTest, MeshdateienSindWasDasSkriptSchreibtUndLadenMitUnseremLader) {
  // The build passes the script's path in the environment; without it the test fails rather than
  // being skipped.
  const char* skript = std::getenv("KORVANTA_MESHSKRIPT");
  ASSERT_NE(skript, nullptr);
  const std::string befehl = "python3 '" + std::string(skript) + "' '" + ordner.string() + "'";
  ASSERT_EQ(std::system(befehl.c_str()), 0);
  int modelle = 0;
  for (const auto& e : fs::recursive_directory_iterator(ordner / "FilesX")) {
    if (!e.is_regular_file()) continue;
    // The path relative to the generated tree names the shipped twin under daten as well.
    const fs::path relativ = fs::relative(e.path(), ordner);
    SCOPED_TRACE(relativ.string());
    ASSERT_TRUE(fs::exists(daten / relativ));
    EXPECT_EQ(Bytes(daten / relativ), Bytes(e.path()));
    // Files such as textures are done once their bytes match; only models go on to the loader.
    if (e.path().extension() != ".x") continue;
    ++modelle;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materialien = nullptr;
    DWORD anzahl = 0;
    ASSERT_EQ(D3DXLoadMeshFromX((daten / relativ).string().c_str(), D3DXMESH_SYSTEMMEM, nullptr, nullptr, &materialien,
                                nullptr, &anzahl, &mesh),
              D3D_OK);
    EXPECT_EQ(anzahl, 2u);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->GetNumFaces(), 0u);
    const auto* m = static_cast<const D3DXMATERIAL*>(materialien->GetBufferPointer());
    EXPECT_EQ(m[0].pTextureFilename, nullptr);
    // Fatal, since the path below is built from this pointer. Material 0 is the plain one,
    // material 1 the textured one.
    ASSERT_NE(m[1].pTextureFilename, nullptr);
    // The texture lies in the folder of the model's name.
    EXPECT_TRUE(fs::exists(daten / relativ.parent_path() / relativ.stem() / m[1].pTextureFilename));
    mesh->Release();
    materialien->Release();
  }
  // Keeps the test from passing on a tree without models, where the loop would check next to
  // nothing.
  EXPECT_GE(modelle, 3);
}

TEST_F(KatalogdatenTest, DerScanListetJedenEintragInDenGruppenDerSymbole) {
  FuelleKomponententabelle(daten);
  FuelleCadDateitabelle(daten);
  EXPECT_TRUE(boxen.Calls().empty());
  for (const Katalogkomponente& k : Katalogkomponenten()) {
    SCOPED_TRACE(k.Bezeichnung);
    EXPECT_EQ(ErmittleDateiname(k.Gruppe, k.Bezeichnung), k.Datei);
  }
  const KomponententabelleSatz& t = Komponententabelle;
  for (int g = 0; g < t.Gruppenanzahl; ++g) EXPECT_EQ(Symbolname(t.Symbol[g]), t.Gruppenname[g]);
  EXPECT_EQ(t.Gruppenanzahl, 7);
  EXPECT_GE(CadDateitabelle.Gruppenanzahl, 3);
  // A mesh model has no component file, so the same lookup answers with the marker instead of a
  // file name.
  EXPECT_EQ(ErmittleDateiname("Greifen", "Saugnapf"), CadDateimarke);
}

}  // namespace
