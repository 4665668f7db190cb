#pragma once
// Textures as the meshes' owners see them: reference-counted handles whose
// pixels live with the renderer. The renderer installs the factory that reads
// a bitmap file into a texture; without one every load fails, which callers
// treat like a missing file (the subset stays untextured).

#include <functional>

#include "platform/d3d/D3DXMesh.h"

struct IDirect3DTexture9 {
  virtual DWORD AddRef() = 0;
  virtual DWORD Release() = 0;

 protected:
  virtual ~IDirect3DTexture9() = default;
};
using LPDIRECT3DTEXTURE9 = IDirect3DTexture9*;

using D3DXTextureFactory = std::function<HRESULT(IDirect3DDevice9* device, const char* file, IDirect3DTexture9** out)>;
void D3DXSetTextureFactory(D3DXTextureFactory factory);

// *out is null on failure (D3DERR_NOTAVAILABLE without a factory).
HRESULT D3DXCreateTextureFromFile(IDirect3DDevice9* device, const char* file, IDirect3DTexture9** out);
