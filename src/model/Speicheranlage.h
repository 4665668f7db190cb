#pragma once
// Allocation of mesh side lists and temporary records. Every allocation asks
// the creation hook of the mesh layer first, so tests can make any one of
// them fail; the caller reports a failure with MeldeSpeicherfehler.

#include "model/Feld.h"
#include "model/Utilities.h"
#include "platform/d3d/D3DXMesh.h"

// n elements (n = 0 gives an empty list); false and empty when it fails.
template <class T>
bool LegeFeldAn(Feld<T>& feld, int n) {
  if (n > 0 && D3DXTestCreationFails()) {
    feld.Freigeben();
    return false;
  }
  return feld.Anlegen(n);
}
