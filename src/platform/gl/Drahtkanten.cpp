#include "platform/gl/Drahtkanten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Two faces whose normals differ by less than about one degree lie in one plane.
constexpr float Ebenengrenze = 0.99985f;

struct Kante {
  std::int32_t erste = -1;  // the first face that has the edge
  int zahl = 0;             // how many faces have it
  bool eben = false;        // exactly two faces of one plane
};

// The two ends of an edge, the lower one (by its bytes) first.
struct Endpunkte {
  std::array<float, 6> werte{};
  bool operator==(const Endpunkte& o) const { return std::memcmp(werte.data(), o.werte.data(), sizeof werte) == 0; }
};
struct EndpunkteHash {
  std::size_t operator()(const Endpunkte& e) const {
    std::uint32_t b[6];
    std::memcpy(b, e.werte.data(), sizeof b);
    std::size_t h = 1469598103934665603ull;
    for (std::uint32_t w : b) h = (h ^ w) * 1099511628211ull;
    return h;
  }
};

D3DXVECTOR3 Position(const ID3DXMesh& mesh, DWORD i) {
  D3DXVECTOR3 p;
  std::memcpy(&p, mesh.VertexData() + std::size_t{i} * mesh.GetNumBytesPerVertex(), sizeof p);
  return p;
}

D3DXVECTOR3 Flaechennormale(const ID3DXMesh& mesh, DWORD f) {
  const D3DXVECTOR3 a = Position(mesh, mesh.Index(f, 0));
  const D3DXVECTOR3 b = Position(mesh, mesh.Index(f, 1));
  const D3DXVECTOR3 c = Position(mesh, mesh.Index(f, 2));
  D3DXVECTOR3 n;
  const D3DXVECTOR3 u = b - a, v = c - a;
  D3DXVec3Cross(&n, &u, &v);
  const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return l > 0.0f ? n / l : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

}  // namespace

std::vector<unsigned char> Kantenmerker(const ID3DXMesh& mesh, DWORD faceStart, DWORD faceCount) {
  if (faceStart >= mesh.GetNumFaces()) return {};
  faceCount = std::min(faceCount, mesh.GetNumFaces() - faceStart);
  std::vector<unsigned char> merker(std::size_t{faceCount} * 3, 1);
  if ((mesh.GetFVF() & D3DFVF_XYZ) == 0) return merker;
  const DWORD nv = mesh.GetNumVertices();
  // Edges are matched by the places of their ends: meshes split a vertex
  // where texture coordinates or normals change, also inside a flat face.
  std::unordered_map<Endpunkte, Kante, EndpunkteHash> kanten;
  kanten.reserve(std::size_t{faceCount} * 2);
  auto schluessel = [&](DWORD f, int e, Endpunkte& s) {
    const std::uint32_t a = mesh.Index(f, e), b = mesh.Index(f, (e + 1) % 3);
    if (a >= nv || b >= nv || a == b) return false;
    D3DXVECTOR3 pa = Position(mesh, a), pb = Position(mesh, b);
    if (std::memcmp(&pb, &pa, sizeof pa) < 0) std::swap(pa, pb);
    std::memcpy(s.werte.data(), &pa, sizeof pa);
    std::memcpy(s.werte.data() + 3, &pb, sizeof pb);
    return std::memcmp(&pa, &pb, sizeof pa) != 0;
  };
  for (DWORD f = faceStart; f < faceStart + faceCount; ++f) {
    // A face with a vertex outside the mesh keeps its edges and joins no other.
    if (mesh.Index(f, 0) >= nv || mesh.Index(f, 1) >= nv || mesh.Index(f, 2) >= nv) continue;
    for (int e = 0; e < 3; ++e) {
      Endpunkte s;
      if (!schluessel(f, e, s)) continue;
      Kante& k = kanten[s];
      if (k.zahl == 0) {
        k.erste = static_cast<std::int32_t>(f);
      } else if (k.zahl == 1) {
        const D3DXVECTOR3 n1 = Flaechennormale(mesh, static_cast<DWORD>(k.erste)), n2 = Flaechennormale(mesh, f);
        k.eben = n1.x * n2.x + n1.y * n2.y + n1.z * n2.z > Ebenengrenze;
      } else {
        k.eben = false;
      }
      ++k.zahl;
    }
  }
  for (DWORD f = faceStart; f < faceStart + faceCount; ++f)
    for (int e = 0; e < 3; ++e) {
      Endpunkte s;
      if (schluessel(f, e, s) && kanten[s].eben)
        merker[std::size_t{f - faceStart} * 3 + static_cast<std::size_t>(e)] = 0;
    }
  return merker;
}
