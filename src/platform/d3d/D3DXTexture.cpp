/*
 * Passes texture loads to one installed factory shared by all callers.
 */
#include "platform/d3d/D3DXTexture.h"

namespace {
D3DXTextureFactory g_factory;
}

void D3DXSetTextureFactory(D3DXTextureFactory factory) { g_factory = std::move(factory); }

HRESULT D3DXCreateTextureFromFile(IDirect3DDevice9* device, const char* file, IDirect3DTexture9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!file) return D3DERR_INVALIDCALL;
  if (!g_factory) return D3DERR_NOTAVAILABLE;
  HRESULT hr = g_factory(device, file, out);
  // A failing factory may still have stored a texture, so its reference is dropped here.
  if (FAILED(hr) && *out) {
    (*out)->Release();
    *out = nullptr;
  }
  return hr;
}
