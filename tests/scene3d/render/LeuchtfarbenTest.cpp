// Every lamp the catalogue ships, drawn unlit and lit as the simulation
// leaves it (lamp on, `Leuchtstaerke` 4.0): the lit lamp is plainly brighter
// in each colour. The dome is drawn as a sphere of the lamp's colour.
#include <filesystem>
#include <string>
#include <vector>

#include "RenderSupport.h"
#include "platform/ini/Profile.h"
#include "project/Komponentendatei.h"

namespace fs = std::filesystem;

namespace rendertest {
namespace {

constexpr uint32_t kKugel = FormWort(0, 6);

struct Leuchte {
  std::string Datei, Koerper;
  uint32_t Farbe;
};

// The bodies of the shipped components with a "Leuchten" property: the
// property lines name their body first, category and kind at 6 and 7.
std::vector<Leuchte> GelieferteLeuchten() {
  std::vector<Leuchte> l;
  for (const auto& e : fs::directory_iterator(fs::path(KORVANTA_DATA) / "Components")) {
    if (e.path().extension() != ".cmp") continue;
    const std::string datei = e.path().string();
    const int n = GetPrivateProfileInt("Eigenschaften", "Anzahl", 0, datei);
    for (int i = 0; i < n; ++i) {
      const std::string zeile =
          GetPrivateProfileString("Eigenschaften", ("E" + std::to_string(i)).c_str(), "", 512, datei);
      std::vector<std::string> f(1);
      for (char c : zeile) c == '#' ? (void)f.emplace_back() : f.back().push_back(c);
      if (f.size() < 8 || f[5] != "2" || f[6] != "2") continue;
      Koerperdaten k;
      projekt::LadeKoerper(std::stoi(f[0]), datei, k);
      l.push_back({e.path().filename().string(), k.Name, static_cast<uint32_t>(k.Farbe) & 0xFFFFFFu});
    }
  }
  return l;
}

class Leuchtfarben : public SzenenFixture {};

TEST_F(Leuchtfarben, JedeGelieferteLeuchteLeuchtetSichtbarHeller) {
  const std::vector<Leuchte> leuchten = GelieferteLeuchten();
  ASSERT_FALSE(leuchten.empty());
  Koerperzahl(1);
  ErzeugeSystem();
  for (const Leuchte& l : leuchten) {
    SCOPED_TRACE(l.Datei + " " + l.Koerper);
    Koerperdaten& k = K(0);
    k = Koerperdaten();
    k.Form = kKugel;
    k.Parameteranzahl = 5;
    const float p[5] = {150, 0, 360, 0, 180};
    std::copy(p, p + 5, k.Parameter);
    k.Position[1] = 100.0f;
    k.Farbe = static_cast<int32_t>(0xFF000000u | l.Farbe);
    ASSERT_EQ(CreatePartMesh(0, 0), S_OK);
    // The sum of the channels over the lamp's pixels, and the brightest one.
    auto hell = [&](int& hoechste) {
      EXPECT_EQ(Zeichne(), S_OK);
      long summe = 0;
      hoechste = 0;
      int x = 0, y = 0;
      EXPECT_TRUE(Bildpunkt({0, 100, 0}, x, y));
      for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
          const Rgb c = Pixel(x + dx, y + dy);
          summe += c.r + c.g + c.b;
          hoechste = std::max({hoechste, c.r, c.g, c.b});
        }
      return summe / (25 * 25);
    };
    int ausHoechste = 0, anHoechste = 0;
    const long aus = hell(ausHoechste);
    Ablegen("leuchte-aus");
    k.Leuchtet = 1;
    k.Leuchtstaerke = 4.0f;
    const long an = hell(anHoechste);
    Ablegen("leuchte-an");
    EXPECT_GT(an, aus * 13 / 10 + 30) << "aus " << aus << ", an " << an;
    EXPECT_GE(anHoechste, 240);
    EXPECT_GE(anHoechste, ausHoechste + 40) << "unlit, the lamp must not shine already";
    ReleaseMeshes(0);
  }
}

}  // namespace
}  // namespace rendertest
