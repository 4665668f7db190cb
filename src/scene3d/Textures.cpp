/*
 * Loads the textures named in a list and keeps one owned reference per array slot, with slot i
 * matching name i. A name is cut to its base part, converted from Windows-1252 to UTF-8 and joined
 * to the folder before Direct3D loads the file. LadeTexturfeld rebuilds the whole array, while
 * HaengeTexturAn grows it and fills the new slots. A file that can't be loaded leaves a null slot
 * and isn't reported; a failed array allocation is.
 */
#include "scene3d/Textures.h"

#include <cstring>

#include "model/Utilities.h"
#include "platform/text/Windows1252.h"

bool Texturfeld::Ersetze(int n) {
  if (n < 0 || D3DXTestCreationFails()) return false;
  Feld<IDirect3DTexture9*> neu;
  if (!neu.Anlegen(n)) return false;
  Freigeben();
  eintraege_ = std::move(neu);
  return true;
}

bool Texturfeld::Wachse(int n) {
  if (n < Laenge() || D3DXTestCreationFails()) return false;
  Feld<IDirect3DTexture9*> neu;
  if (!neu.Anlegen(n)) return false;
  // The pointers move over without AddRef, so the references now belong to the new array and the
  // old slots must not be released.
  for (int i = 0; i < Laenge(); ++i) neu[i] = eintraege_[i];
  eintraege_ = std::move(neu);
  return true;
}

void Texturfeld::Setze(int i, IDirect3DTexture9* textur) {
  if (!eintraege_.IndexGueltig(i)) {
    // The reference was handed over, so it is dropped here when no slot can hold it.
    if (textur != nullptr) textur->Release();
    return;
  }
  if (eintraege_[i] != nullptr) eintraege_[i]->Release();
  eintraege_[i] = textur;
}

void Texturfeld::Freigeben() {
  for (int i = 0; i < Laenge(); ++i) {
    if (eintraege_[i] != nullptr) eintraege_[i]->Release();
    eintraege_[i] = nullptr;
  }
  eintraege_.Freigeben();
}

std::string Texturbasisname(std::string_view name) {
  const auto ende = name.find('\0');
  if (ende != std::string_view::npos) name = name.substr(0, ende);
  // The colon counts as a separator too: "C:holz.bmp" gives "holz.bmp".
  const auto trenner = name.find_last_of("/\\:");
  if (trenner != std::string_view::npos) name = name.substr(trenner + 1);
  if (name.empty() || name == "." || name == "..") return {};
  return std::string(name);
}

std::string Texturdatei(const std::string& ordner, std::string_view name) {
  // Names from station files never leave the texture folder.
  const std::string basis = Texturbasisname(name);
  if (basis.empty()) return {};
  return ordner + "/" + text::Cp1252ToUtf8(basis);
}

namespace {

IDirect3DTexture9* LadeDatei(const std::string& ordner, std::string_view name, IDirect3DDevice9* device) {
  const std::string datei = Texturdatei(ordner, name);
  if (datei.empty()) return nullptr;
  IDirect3DTexture9* t = nullptr;
  if (FAILED(D3DXCreateTextureFromFile(device, datei.c_str(), &t))) return nullptr;
  return t;
}

// A name that fills its whole field has no terminator, so the search stops at the field's size.
std::string_view Eintragsname(const Texturname& n) { return std::string_view(n.data(), strnlen(n.data(), n.size())); }

}  // namespace

HRESULT LadeTexturfeld(Texturfeld& feld, const Texturliste& liste, const std::string& ordner, IDirect3DDevice9* device,
                       const char* tag) {
  feld.Freigeben();
  const int n = liste.Anzahl();
  if (n <= 0) return D3D_OK;
  if (!feld.Ersetze(n)) {
    MeldeSpeicherfehler(1, tag);
    return D3DERR_INVALIDCALL;
  }
  for (int i = 0; i < n; ++i)
    feld.Setze(i, LadeDatei(ordner, Eintragsname(liste.Namen[static_cast<std::size_t>(i)]), device));
  return D3D_OK;
}

HRESULT HaengeTexturAn(Texturfeld& feld, const Texturliste& liste, int listenanzahl, const std::string& ordner,
                       const char* name, IDirect3DDevice9* device, const char* tag) {
  if (listenanzahl < 0) listenanzahl = 0;
  const int alt = feld.Laenge();
  // With 3 entries and listenanzahl 5 the array grows to 6: slots 3 and 4 are loaded from the
  // list, slot 5 from name. A longer array keeps its length.
  if (!feld.Wachse(listenanzahl + 1 > alt ? listenanzahl + 1 : alt)) {
    MeldeSpeicherfehler(1, tag);
    return D3D_OK;
  }
  // Names another view appended after this array was built.
  for (int i = alt; i < listenanzahl && i < liste.Anzahl(); ++i)
    feld.Setze(i, LadeDatei(ordner, Eintragsname(liste.Namen[static_cast<std::size_t>(i)]), device));
  feld.Setze(listenanzahl, LadeDatei(ordner, name != nullptr ? name : "", device));
  return D3D_OK;
}
