#pragma once
// Drawing pieces the scene object and the catalogue preview share.

#include <string>

#include "model/SceneRecords.h"
#include "platform/gl/GlDevice.h"

// A plain one-colour material (0xRRGGBB), emissive by factor when asked.
HRESULT SetzeMaterialfarbe(IDirect3DDevice9* device, DWORD farbe, bool emissiv, float faktor);
// The spot light from the eye towards the target.
void Scheinwerfer(D3DLIGHT9& licht, const D3DXVECTOR3& auge, const D3DXVECTOR3& ziel);
// Screen pixel of a world point through the look-at camera and the device's
// projection; false for points level with or behind the eye.
bool Bildschirmanker(const IDirect3DDevice9& device, const D3DXVECTOR3& auge, const D3DXVECTOR3& ziel, float oben,
                     const D3DXVECTOR3& punkt, int& sx, int& sy);
// Unit vector from the target to the eye: the normal of every line vertex.
D3DXVECTOR3 Blicknormale(const D3DXVECTOR3& auge, const D3DXVECTOR3& ziel);
// The three axis strips of an axis set; with farbig the axes get red, green
// and blue, else they keep the current material.
HRESULT ZeichneAchsstreifen(IDirect3DDevice9* device, const D3DXVECTOR3 punkte[24], const D3DXVECTOR3& normale,
                            bool farbig);

// Characters of a UTF-8 text (not bytes).
int Zeichenzahl(const std::string& utf8);

// Lights 0 and 1: directional, white, switched off (light 2 draws).
HRESULT SetzeNebenlichter(IDirect3DDevice9* device);
// Scene vertex format, clear to the background and begin the scene; subsets
// of meshes are drawn on this device until EndeBild.
HRESULT BeginneBild(IDirect3DDevice9* device, const std::uint8_t hintergrund[3]);
HRESULT EndeBild(IDirect3DDevice9* device);

// Bodies in index order, Plexiglas (material 4) after the others, added to
// what lies behind them.
template <class Zeichne>
void ZeichneKoerperfolge(IDirect3DDevice9* device, Koerperdaten* koerper, int anzahl, Zeichne zeichne) {
  bool beiseite = false;
  for (int i = 0; i < anzahl; ++i) {
    if (koerper[i].Material == 4)
      beiseite = true;
    else
      zeichne(koerper[i]);
  }
  if (!beiseite) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  for (int i = 0; i < anzahl; ++i)
    if (koerper[i].Material == 4) zeichne(koerper[i]);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}
