#pragma once
// Byte offsets of the components of a flexible vertex format (-1: absent).

#include "platform/d3d/D3DXMesh.h"

struct FvfLayout {
  int position = -1;
  bool rhw = false;
  int normal = -1;
  int psize = -1;
  int diffuse = -1;
  int specular = -1;
  int texCount = 0;
  int tex[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  UINT size = 0;  // 0: the format has no supported position

  static FvfLayout Of(DWORD fvf);
};

// A plain position (D3DFVF_XYZ) with a normal: the normal follows the position
// at byte 12. Asked per mesh where Of would be too much.
inline bool PositionUndNormale(DWORD fvf) {
  return (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ && (fvf & D3DFVF_NORMAL) != 0;
}
inline constexpr int NormaleNachPosition = 12;
