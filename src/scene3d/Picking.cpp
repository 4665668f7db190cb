// Mouse positions to scene positions: the body under the mouse, the world
// ray through a client point and the snapped floor point.

#include <cmath>
#include <vector>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "scene3d/D3DrawSystem.h"

std::int32_t Rasterwert(float v) {
  const float grob = std::trunc(v / 10.0f + 0.5f);
  return static_cast<std::int32_t>(std::trunc(grob * 10.0f));
}

void CD3DrawSystem::GetPickRay(int x, int y, UINT breite, UINT hoehe, D3DXVECTOR3& ursprung,
                               D3DXVECTOR3& richtung) const {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4.0f, Seitenverhaeltnis, 1.0f, 10000.0f);
  const float w = breite == 0 ? 1.0f : static_cast<float>(breite);
  const float h = hoehe == 0 ? 1.0f : static_cast<float>(hoehe);
  const float u = (2.0f * static_cast<float>(x) / w - 1.0f) / p._11;
  const float v = -(2.0f * static_cast<float>(y) / h - 1.0f) / p._22;
  D3DXMATRIX ansicht, m;
  const D3DXVECTOR3 oben(0.0f, KameraOben, 0.0f);
  D3DXMatrixLookAtLH(&ansicht, &Augpunkt, &Zielpunkt, &oben);
  D3DXMatrixInverse(&m, nullptr, &ansicht);
  richtung = D3DXVECTOR3(u * m._11 + v * m._21 + m._31, u * m._12 + v * m._22 + m._32, u * m._13 + v * m._23 + m._33);
  ursprung = D3DXVECTOR3(m._41, m._42, m._43);
}

int CD3DrawSystem::PickKoerper(int x, int y, UINT breite, UINT hoehe, float& abstand, DWORD& subset) {
  D3DXVECTOR3 o, d;
  GetPickRay(x, y, breite, hoehe, o, d);
  abstand = Unendlich;
  Statusaktuell = 0;
  int bester = -1;
  DWORD besteFlaeche = 0;
  if (!StationGueltig(Stationsindex)) return -1;
  Stationsdaten& st = Stationstabelle[Stationsindex];
  const int n = Koerperzahl(st);
  for (int i = 0; i < n; ++i) {
    ID3DXMesh* mesh = st.Koerperliste[i].Render.Weltmesh.get();
    // A body without a world mesh (a model file that failed to load) cannot be hit.
    if (mesh == nullptr) continue;
    BOOL treffer = 0;
    DWORD flaeche = 0;
    float bu = 0, bv = 0, t = 0;
    if (FAILED(D3DXIntersect(mesh, &o, &d, &treffer, &flaeche, &bu, &bv, &t, nullptr, nullptr))) return -1;
    // Strictly closer only: at equal distance the lower index stays.
    if (treffer && t < abstand) {
      abstand = t;
      bester = i;
      besteFlaeche = flaeche;
    }
  }
  if (bester < 0) return -1;
  ID3DXMesh* mesh = st.Koerperliste[bester].Render.Weltmesh.get();
  std::vector<DWORD> neuAlt(mesh->GetNumFaces());
  if (FAILED(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, neuAlt.data(), nullptr))) return -1;
  // The hit face moved with the sort: find its new place.
  DWORD flaecheNeu = besteFlaeche;
  for (DWORD f = 0; f < neuAlt.size(); ++f) {
    if (neuAlt[f] == besteFlaeche) {
      flaecheNeu = f;
      break;
    }
  }
  DWORD anzahl = 0;
  if (FAILED(mesh->GetAttributeTable(nullptr, &anzahl))) return -1;
  std::vector<D3DXATTRIBUTERANGE> tabelle(anzahl);
  if (anzahl > 0 && FAILED(mesh->GetAttributeTable(tabelle.data(), &anzahl))) return -1;
  subset = besteFlaeche;
  for (const auto& e : tabelle) {
    if (flaecheNeu >= e.FaceStart && flaecheNeu < e.FaceStart + e.FaceCount) {
      subset = e.AttribId;
      break;
    }
  }
  return bester;
}

bool CD3DrawSystem::GetRasterpunktUnterMaus(std::int32_t& x, std::int32_t& z, int mx, int my, UINT breite,
                                            UINT hoehe) const {
  D3DXVECTOR3 o, d;
  GetPickRay(mx, my, breite, hoehe, o, d);
  // Parallel to the floor, or away from it: no floor point.
  if (d.y == 0.0f) return false;
  const float t = -o.y / d.y;
  if (t < 0.0f) return false;
  const float px = o.x + t * d.x, pz = o.z + t * d.z;
  if (!std::isfinite(px) || !std::isfinite(pz) || std::fabs(px) > 2.0e9f || std::fabs(pz) > 2.0e9f) return false;
  x = Rasterwert(px);
  z = Rasterwert(pz);
  return true;
}
