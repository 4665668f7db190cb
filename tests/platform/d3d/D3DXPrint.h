#pragma once
// Readable gtest output for the D3DX value types.
#include <ostream>

#include "platform/d3d/D3DXMath.h"

inline void PrintTo(const D3DXVECTOR3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const D3DXVECTOR2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
