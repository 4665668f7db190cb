#pragma once
// The texture arrays of a scene object. Entry i belongs to name i of its
// texture list; an entry whose file failed to load is empty. The array keeps
// its own length, and every lookup is bounded by it, so a list that grew
// through another view never reads past this array.

#include <string>
#include <string_view>

#include "model/Anwendungsdaten.h"
#include "model/Feld.h"
#include "platform/d3d/D3DXTexture.h"

class Texturfeld {
 public:
  Texturfeld() = default;
  ~Texturfeld() { Freigeben(); }
  Texturfeld(const Texturfeld&) = delete;
  Texturfeld& operator=(const Texturfeld&) = delete;

  bool Vorhanden() const { return eintraege_.Vorhanden(); }
  int Laenge() const { return eintraege_.Groesse(); }
  // Null outside the array.
  IDirect3DTexture9* operator[](long i) const { return eintraege_.IndexGueltig(i) ? eintraege_[i] : nullptr; }
  IDirect3DTexture9* const* Daten() const { return Vorhanden() ? &eintraege_[0] : nullptr; }

  // A new array of n empty entries; false (old array kept) when it cannot be had.
  bool Ersetze(int n);
  // Grows to n entries keeping the present ones; false (unchanged) on failure.
  bool Wachse(int n);
  void Setze(int i, IDirect3DTexture9* textur);  // takes the reference
  // Releases every texture and frees the array.
  void Freigeben();

 private:
  Feld<IDirect3DTexture9*> eintraege_;
};

// A texture name as it may be used in a path: the part after the last
// separator; empty for names that give no file ("", ".", "..").
std::string Texturbasisname(std::string_view name);
// "<ordner>/<base name>"; empty when the name gives no file.
std::string Texturdatei(const std::string& ordner, std::string_view name);

// Releases the array and builds it anew from the list (nothing for an empty
// list). D3DERR_INVALIDCALL after reporting the tag when it cannot be had.
HRESULT LadeTexturfeld(Texturfeld& feld, const Texturliste& liste, const std::string& ordner, IDirect3DDevice9* device,
                       const char* tag);
// Grows the array to listenanzahl + 1 entries: the named file goes into the
// last, names of the list the array had no room for are loaded too. On a
// failed allocation the tag is reported and the array stays as it was.
HRESULT HaengeTexturAn(Texturfeld& feld, const Texturliste& liste, int listenanzahl, const std::string& ordner,
                       const char* name, IDirect3DDevice9* device, const char* tag);
