/*
 * Draws small textures pixel by pixel in memory and encodes them as BMP byte strings. The picture
 * functions compute a tone per pixel, add grain from a coordinate hash and store it through
 * Bild::Setze, which clamps and packs the channels. Datei then runs the finished Bild through
 * BmpDatei and pairs the bytes with a file name. Projekttexturen returns the three basic pictures,
 * and Systemtexturen puts the profile and plate faces behind them. No state is kept between calls;
 * sizes, fractions and seeds in the code fix the result.
 */
#include "Demotexturen.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace demo {

namespace {

// Clamping has to come before the narrowing cast, which alone would wrap: 260 would turn into 4
// instead of 255.
std::uint8_t Byte(int wert) { return static_cast<std::uint8_t>(std::clamp(wert, 0, 255)); }

// A fixed hash, so the pictures come out the same on every run.
std::uint32_t Hash(int x, int y, std::uint32_t saat) {
  // The casts come first so that the products wrap modulo 2^32, which is defined for unsigned
  // values but not for int.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + saat * 2246822519u;
  // Each xor with a right shift carries high bits down into the low ones, which are the bits
  // Rauschen and the scratches in Metall read.
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// -1 .. 1
float Rauschen(int x, int y, std::uint32_t saat) {
  // The low 16 bits run from 0 to 65535, so 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
  return static_cast<float>(Hash(x, y, saat) & 0xFFFFu) / 32767.5f - 1.0f;
}

// Appends the low byte first, as BMP requires, independent of the machine's own byte order.
void Wort16(std::string& s, std::uint32_t w) {
  s += static_cast<char>(w & 0xFF);
  s += static_cast<char>((w >> 8) & 0xFF);
}
void Wort32(std::string& s, std::uint32_t w) {
  Wort16(s, w & 0xFFFF);
  Wort16(s, w >> 16);
}

// Brushed aluminium, streaks along the picture's rows.
Bild Aluminium(int b, int h, std::uint32_t saat, int hell = 188) {
  Bild bild(b, h);
  for (int y = 0; y < h; ++y) {
    // One value per row makes the streak; the grain below takes the next seed so that it does not
    // repeat the streak value in column 0. With hell at 188 the grey stays within 177 to 199.
    const float streifen = Rauschen(0, y, saat) * 7.0f;
    for (int x = 0; x < b; ++x) {
      const int g = hell + static_cast<int>(streifen + Rauschen(x, y, saat + 1) * 4.0f);
      bild.Setze(x, y, g, g + 2, g + 6);
    }
  }
  return bild;
}

// A slot seen from outside: a dark band between two edge lines.
void Nut(Bild& bild, float von, float bis) {
  // von and bis are fractions of the height, and von must not be negative because the loop only
  // checks the lower end of the picture. For 0.39 to 0.61 of 64 rows this gives y0 = 25 and y1 =
  // 39, so rows 25 to 38 are painted.
  const int y0 = static_cast<int>(std::lround(von * bild.hoehe));
  // At least three rows keep room for the light line, the dark line and some groove between them.
  const int y1 = std::max(y0 + 3, static_cast<int>(std::lround(bis * bild.hoehe)));
  for (int y = y0; y < y1 && y < bild.hoehe; ++y) {
    for (int x = 0; x < bild.breite; ++x) {
      int g = 62 + static_cast<int>(Rauschen(x, y, 7) * 3.0f);
      if (y == y0) g = 228;
      if (y == y1 - 1) g = 40;
      bild.Setze(x, y, g, g + 1, g + 4);
    }
  }
}

Bild Laengsansicht(std::initializer_list<float> mitten, float breite, std::uint32_t saat) {
  Bild bild = Aluminium(64, 64, saat);
  for (float m : mitten) Nut(bild, m - breite / 2.0f, m + breite / 2.0f);
  return bild;
}

// Filled by position in the calls below, so the order of the members matters.
struct Seiten {
  bool oben, unten, links, rechts;
};

// The cut face of a profile of spalten x zeilen cells: a core bore per cell
// and a slot on each outer edge of a cell where the profile has one.
Bild Querschnitt(int spalten, int zeilen, Seiten seiten, std::uint32_t saat) {
  Bild bild(64, 64);
  const float zb = 64.0f / static_cast<float>(spalten);
  const float zh = 64.0f / static_cast<float>(zeilen);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The min keeps a quotient that rounds up at the last pixel from naming a cell past the end.
      const int sx = std::min(spalten - 1, static_cast<int>(static_cast<float>(x) / zb));
      const int sy = std::min(zeilen - 1, static_cast<int>(static_cast<float>(y) / zh));
      // Position inside the cell, 0 .. 1.
      const float u = (static_cast<float>(x) + 0.5f - static_cast<float>(sx) * zb) / zb;
      const float v = (static_cast<float>(y) + 0.5f - static_cast<float>(sy) * zh) / zh;
      const float du = u - 0.5f, dv = v - 0.5f;
      // Measured in cell units, so the bore is round only in square cells: with three columns and
      // one row it is drawn three times as high as wide.
      bool dunkel = du * du + dv * dv < 0.16f * 0.16f;
      const bool quer = std::fabs(du) < 0.17f, laengs = std::fabs(dv) < 0.17f;
      if (seiten.oben && sy == 0 && v < 0.24f && quer) dunkel = true;
      if (seiten.unten && sy == zeilen - 1 && v > 0.76f && quer) dunkel = true;
      if (seiten.links && sx == 0 && u < 0.24f && laengs) dunkel = true;
      if (seiten.rechts && sx == spalten - 1 && u > 0.76f && laengs) dunkel = true;
      const bool rand = x == 0 || y == 0 || x == 63 || y == 63;
      int g = dunkel ? 52 : 208;
      // Set after the dark areas, so the outline also runs across the slot openings.
      if (rand) g = 96;
      g += static_cast<int>(Rauschen(x, y, saat) * 3.0f);
      bild.Setze(x, y, g, g + 2, g + 5);
    }
  }
  return bild;
}

Bild Band() {
  Bild bild(128, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 128; ++x) {
      int g = 50 + static_cast<int>(Rauschen(x, y, 11) * 5.0f);
      // The period of 8 divides the width of 128, so the 16 ribs continue evenly when the picture
      // is repeated lengthwise.
      if (x % 8 == 0) g = 26;  // rib
      if (x % 8 == 1) g = 78;  // its lit edge
      if (y == 0 || y == 31) g = 34;
      bild.Setze(x, y, g, g, g + 2);
    }
  }
  return bild;
}

Bild Holz() {
  Bild bild(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float xf = static_cast<float>(x);
      // The two sine waves shift the row by up to 2.5 pixels along x, which bends the rings; one
      // ring takes about 10 rows (2 pi / 0.62).
      const float t = static_cast<float>(y) + 1.8f * std::sin(xf * 0.098f + 1.3f) + 0.7f * std::sin(xf * 0.29f);
      const float jahresring = 0.5f + 0.5f * std::sin(t * 0.62f);
      // One brightness factor, about 0.67 to 1.11, scales the three channels alike and so keeps
      // the hue.
      const float f = 0.72f + 0.34f * jahresring + Rauschen(x, y, 23) * 0.05f;
      bild.Setze(x, y, static_cast<int>(168.0f * f), static_cast<int>(112.0f * f), static_cast<int>(62.0f * f));
    }
  }
  return bild;
}

Bild Metall() {
  Bild bild(64, 64);
  for (int y = 0; y < 64; ++y) {
    const float streifen = Rauschen(0, y, 31) * 14.0f;
    for (int x = 0; x < 64; ++x) {
      int g = 168 + static_cast<int>(streifen + Rauschen(x, y, 37) * 6.0f);
      // A few long scratches.
      if ((Hash(x / 16, y, 41) & 0x3Fu) == 0) g += 30;
      bild.Setze(x, y, g, g + 3, g + 8);
    }
  }
  return bild;
}

Texturdatei Datei(const char* name, const Bild& bild) { return {name, BmpDatei(bild)}; }

}  // namespace

// x and y must lie inside the picture, as the index is not checked; only the colour values are
// clamped.
void Bild::Setze(int x, int y, int r, int g, int b) {
  const std::size_t i = (static_cast<std::size_t>(y) * breite + x) * 3;
  rgb[i] = Byte(r);
  rgb[i + 1] = Byte(g);
  rgb[i + 2] = Byte(b);
}

std::string BmpDatei(const Bild& bild) {
  // Rounds the row length up to a multiple of four: 5 pixels are 15 bytes and become 16, 64 pixels
  // stay at 192.
  const std::uint32_t zeile = (static_cast<std::uint32_t>(bild.breite) * 3 + 3) & ~3u;
  const std::uint32_t daten = zeile * static_cast<std::uint32_t>(bild.hoehe);
  std::string s = "BM";
  // The 54 bytes are the 14-byte file header plus the 40-byte info header; a 64 x 64 picture makes
  // 54 + 12288 = 12342 bytes.
  Wort32(s, 54 + daten);
  Wort32(s, 0);
  Wort32(s, 54);
  Wort32(s, 40);
  Wort32(s, static_cast<std::uint32_t>(bild.breite));
  // A positive height tells readers that the bottom row comes first, which the downward loop below
  // relies on.
  Wort32(s, static_cast<std::uint32_t>(bild.hoehe));
  Wort16(s, 1);
  Wort16(s, 24);
  Wort32(s, 0);  // uncompressed
  Wort32(s, daten);
  Wort32(s, 2835);  // 72 dpi
  Wort32(s, 2835);
  Wort32(s, 0);
  Wort32(s, 0);
  for (int y = bild.hoehe - 1; y >= 0; --y) {
    for (int x = 0; x < bild.breite; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * bild.breite + x) * 3;
      // BMP stores blue, green, red, the reverse of the order in rgb.
      s += static_cast<char>(bild.rgb[i + 2]);
      s += static_cast<char>(bild.rgb[i + 1]);
      s += static_cast<char>(bild.rgb[i]);
    }
    s.append(zeile - static_cast<std::uint32_t>(bild.breite) * 3, '\0');
  }
  return s;
}

std::vector<Texturdatei> Projekttexturen() {
  return {Datei(Bandtextur, Band()), Datei(Holztextur, Holz()), Datei(Metalltextur, Metall())};
}

std::vector<Texturdatei> Systemtexturen() {
  // The value is one sixth, the centre of the first of three equal strips; with 0.5 and five
  // sixths it puts the slots at the column centres of Querschnitt(3, 1).
  constexpr float Drittel = 1.0f / 6.0f;
  std::vector<Texturdatei> t = Projekttexturen();
  // Each picture has its own seed, so that faces of the same shape still differ in grain.
  const std::vector<Texturdatei> profile = {
      // Square struts: one slot per side, the cut face with four.
      Datei("ProfilLaengs.bmp", Laengsansicht({0.5f}, 0.22f, 101)),
      Datei("ProfilFront.bmp", Querschnitt(1, 1, {true, true, true, true}, 102)),
      // Struts twice as high as wide.
      Datei("ProfilBreitVorne.bmp", Laengsansicht({0.25f, 0.75f}, 0.12f, 103)),
      Datei("ProfilBreitOben.bmp", Laengsansicht({0.5f}, 0.22f, 104)),
      Datei("ProfilBreitLinks.bmp", Querschnitt(1, 2, {true, true, true, true}, 105)),
      // Middle plate: three slots on top, one on the bottom and on each side.
      Datei("PlatteMitteVorne.bmp", Laengsansicht({0.5f}, 0.3f, 106)),
      Datei("PlatteMitteOben.bmp", Laengsansicht({Drittel, 0.5f, 1.0f - Drittel}, 0.08f, 107)),
      Datei("PlatteMitteUnten.bmp", Laengsansicht({0.5f}, 0.08f, 108)),
      Datei("PlatteMitteLinks.bmp", Querschnitt(3, 1, {true, true, true, true}, 109)),
      // Edge plate: closed at the back.
      Datei("PlatteRandHinten.bmp", Aluminium(64, 64, 110)),
      Datei("PlatteRandVorne.bmp", Laengsansicht({0.5f}, 0.3f, 111)),
      Datei("PlatteRandOben.bmp", Laengsansicht({Drittel, 0.5f, 1.0f - Drittel}, 0.08f, 112)),
      Datei("PlatteRandUnten.bmp", Laengsansicht({0.5f}, 0.08f, 113)),
      Datei("PlatteRandLinks.bmp", Querschnitt(3, 1, {true, true, false, true}, 114)),
      Datei("PlatteRandRechts.bmp", Querschnitt(3, 1, {true, true, true, false}, 115)),
      // Slotted plate 80 x 15, seen lying: four slots on top and bottom, one
      // on each narrow side.
      Datei("NutenplatteOben.bmp", Laengsansicht({0.125f, 0.375f, 0.625f, 0.875f}, 0.07f, 116)),
      Datei("NutenplatteUnten.bmp", Laengsansicht({0.125f, 0.375f, 0.625f, 0.875f}, 0.07f, 117)),
      Datei("NutenplatteVorneHinten.bmp", Laengsansicht({0.5f}, 0.3f, 118)),
      Datei("NutenplatteRechts.bmp", Querschnitt(1, 4, {true, true, true, true}, 119)),
      Datei("NutenplatteLinks.bmp", Querschnitt(1, 4, {true, true, true, true}, 120)),
  };
  t.insert(t.end(), profile.begin(), profile.end());
  return t;
}

}  // namespace demo
