#pragma once
// The bitmaps the program folder is delivered with, drawn here so that every
// byte of them is ours: a belt, a wood and a metal picture, and the face
// pictures of the slot profiles and plates.

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// 24-bit picture, rows from the top, red, green, blue per pixel.
struct Bild {
  int breite = 0;
  int hoehe = 0;
  std::vector<std::uint8_t> rgb;

  Bild(int b, int h) : breite(b), hoehe(h), rgb(static_cast<std::size_t>(b) * h * 3) {}
  void Setze(int x, int y, int r, int g, int b);
};

// An uncompressed 24-bit BMP file (bottom-up rows padded to four bytes).
std::string BmpDatei(const Bild& bild);

struct Texturdatei {
  std::string name;
  std::string bytes;
};

// The pictures of the program's "Texture" folder.
std::vector<Texturdatei> Systemtexturen();
// The pictures the demo project's bodies show, for its own "Texture" folder.
std::vector<Texturdatei> Projekttexturen();

inline constexpr const char* Bandtextur = "Band.bmp";
inline constexpr const char* Holztextur = "Holz.bmp";
inline constexpr const char* Metalltextur = "Metall.bmp";

}  // namespace demo
