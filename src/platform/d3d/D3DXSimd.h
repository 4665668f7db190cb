#pragma once
// SSE helpers of the maths and mesh routines: a point of three floats in the
// lanes 0..2 of a register. Only the 12 bytes of the point are read or
// written, so points may sit anywhere in a vertex (in place, with any stride).

#ifdef __SSE2__
#include <emmintrin.h>

#include <cstring>

#include "platform/d3d/D3DXMath.h"

namespace d3dxsimd {

// x, y, z and zero in lane 3.
inline __m128 LadePunkt(const unsigned char* p) {
  float z;
  std::memcpy(&z, p + 8, sizeof z);
  const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i_u*>(p)));
  return _mm_movelh_ps(xy, _mm_set_ss(z));
}

inline void SpeicherePunkt(unsigned char* p, __m128 v) {
  _mm_storel_epi64(reinterpret_cast<__m128i_u*>(p), _mm_castps_si128(v));
  const float z = _mm_cvtss_f32(_mm_movehl_ps(v, v));
  std::memcpy(p + 8, &z, sizeof z);
}

inline D3DXVECTOR3 AlsVektor(__m128 v) {
  float f[4];
  _mm_storeu_ps(f, v);
  return {f[0], f[1], f[2]};
}

template <int Lane>
inline __m128 Verteile(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

}  // namespace d3dxsimd
#endif
