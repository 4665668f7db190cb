// One frame of a station: background, grid, axes, light, bodies, selection
// display, rubber band, measuring marks, robot pass and texts.

#include "scene3d/Render.h"

#include <cmath>
#include <vector>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "scene3d/D3DrawSystem.h"

namespace {

// Drops the top byte, so 0xFF336699 becomes 0x336699 and a stored alpha cannot make equal colours
// differ.
constexpr DWORD Farbwert(DWORD rrggbb) { return rrggbb & 0xFFFFFFu; }

// Actuator kinds that guide along X with a 0 degree fall: belts.
constexpr std::int16_t FuehrenPlusX = 16;
constexpr std::int16_t FuehrenMinusX = 32;

// Looks at the first property alone; further ones have no influence. The count is tested first
// because index 0 must exist.
bool IstFuehrung(const Koerperdaten& k) {
  if (Eigenschaftszahl(k) < 1) return false;
  const Eigenschaft& e = k.Eigenschaften[0];
  return e.Kategorie == KategorieAktor && (e.Art == FuehrenPlusX || e.Art == FuehrenMinusX);
}

// A body whose subsets all look alike: no textures, no own materials, no
// highlighted subset, and every face in one of its subsets.
bool Einfarbig(const Koerperdaten& k, const ID3DXMesh& mesh) {
  // Decides whether DrawKoerper may replace its subset loop by a single draw, so each condition
  // excludes something that loop would treat differently.
  const int subsets = k.Render.Subsetanzahl;
  if (subsets <= 0 || k.Render.Subsetmaterialien.Vorhanden()) return false;
  // A Teilmarkierung outside 0 to subsets - 1 highlights nothing and does not prevent the single
  // draw.
  if (k.Teilmarkierung >= 0 && k.Teilmarkierung < subsets) return false;
  for (int i = 0; i < k.Render.Subsettexturen.Groesse(); ++i)
    if (k.Render.Subsettexturen[i] != nullptr) return false;
  // The subset loop stops at subsets - 1. A face with id 5 in a body of 5 subsets would be left
  // out there but drawn by the single call, so such a mesh keeps the loop.
  return mesh.GroessteAttributId() < static_cast<DWORD>(subsets);
}

// The flag alone is enough. With strength 0 the emission is black, yet the body still keeps its
// own colour instead of a selection colour.
bool Leuchtend(const Koerperdaten& k) { return k.Leuchtet != 0 || k.Leuchtstaerke > 0.0f; }

// The material colour of a body drawn in one colour that does not glow.
DWORD Einfarbe(const Koerperdaten& k) {
  // Must yield the same colours as the selection branches in DrawKoerper, or a body would change
  // colour depending on whether it is drawn in a run or alone.
  if (k.Selektiert) return k.Nebenmarkiert ? 0xFF8000u : 0xFF0000u;
  if (k.Nebenmarkiert) return 0xFF0000u;
  return Farbwert(static_cast<DWORD>(k.Farbe));
}

// Lines of a grid are bounded so that absurd extents cannot exhaust memory.
constexpr double MaxGitterlinien = 4000.0;

}  // namespace

// Unit vector from the target towards the eye. Lines have no surface of their own, so they get it
// as their normal and are lit from the viewer's side. If eye and target coincide there is no
// direction to normalise, and +y is used.
D3DXVECTOR3 Blicknormale(const D3DXVECTOR3& auge, const D3DXVECTOR3& ziel) {
  const D3DXVECTOR3 n = auge - ziel;
  D3DXVECTOR3 e;
  if (D3DXVec3Length(&n) > 0.0f)
    D3DXVec3Normalize(&e, &n);
  else
    e = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
  return e;
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no arguments.
D3DXVECTOR3 CD3DrawSystem::Blicknormale() const { return ::Blicknormale(Augpunkt, Zielpunkt); }

// Splits 0xRRGGBB into fractions and ignores the top byte: 0xFF8000 gives red 1, green 128/255 =
// 0.502 and blue 0. The material stays on the device until the next call, so callers set it just
// before the lines or faces it is for.
HRESULT SetzeMaterialfarbe(IDirect3DDevice9* device, DWORD farbe, bool emissiv, float faktor) {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  const float r = static_cast<float>((farbe >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((farbe >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(farbe & 0xFF) / 255.0f;
  D3DMATERIAL9 m;
  m.Diffuse = {r, g, b, 1.0f};
  m.Ambient = {r, g, b, 1.0f};
  m.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
  m.Power = 0.0f;
  if (emissiv) m.Emissive = {r * faktor, g * faktor, b * faktor, 1.0f};
  return device->SetMaterial(&m);
}

void Scheinwerfer(D3DLIGHT9& l, const D3DXVECTOR3& auge, const D3DXVECTOR3& ziel) {
  // Clears all fields first, so that nothing from an earlier frame or light type survives in those
  // not set below.
  l = D3DLIGHT9{};
  l.Type = D3DLIGHT_SPOT;
  l.Position = {auge.x, auge.y, auge.z};
  l.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  const D3DXVECTOR3 d = ziel - auge;
  // Reaches 1000 units past the target. An eye at (500, 500, 500) and a target at (10, 0, 0) are
  // about 860 apart, so the range is about 1860.
  l.Range = D3DXVec3Length(&d) + 1000.0f;
  l.Direction = {d.x, d.y, d.z};
  l.Theta = 0.75f;
  l.Phi = 1.0f;
  l.Falloff = 1.0f;
  // The only attenuation term set, so brightness does not fall with distance: it is 1 / 0.6
  // everywhere within the range.
  l.Attenuation0 = 0.6f;
}

// Projects a world point to back buffer pixels using the same eye, target and up direction as the
// view. sx and sy are written only when the result is true.
bool Bildschirmanker(const IDirect3DDevice9& device, const D3DXVECTOR3& auge, const D3DXVECTOR3& ziel, float oben,
                     const D3DXVECTOR3& punkt, int& sx, int& sy) {
  D3DXMATRIX v, p;
  const D3DXVECTOR3 hoch(0.0f, oben, 0.0f);
  D3DXMatrixLookAtLH(&v, &auge, &ziel, &hoch);
  device.GetTransform(D3DTS_PROJECTION, &p);
  // With the eye subtracted beforehand only the rotation part of the view matrix is needed, so its
  // translation row is left out.
  const D3DXVECTOR3 d = punkt - auge;
  const float rechts = d.x * v._11 + d.y * v._21 + d.z * v._31;
  const float aufwaerts = d.x * v._12 + d.y * v._22 + d.z * v._32;
  // The test that follows is written as a negation so that a depth that is not a number is refused
  // too.
  const float tief = d.x * v._13 + d.y * v._23 + d.z * v._33;
  // A point level with or behind the eye has no place on the screen.
  if (!(tief > 0.0f)) return false;
  const float u = rechts / tief, w = aufwaerts / tief;
  const double W = device.BackBufferWidth(), H = device.BackBufferHeight();
  // Maps -1..1 to pixels, with y turned over because rows count downward. At W = 800 and H = 600,
  // projected values of 0.5 and 0.5 give x = 1.5 * 400 = 600 and y = 0.5 * 300 = 150.
  const double fx = std::trunc((p._11 * u + 1.0) * W * 0.5), fy = std::trunc((1.0 - p._22 * w) * H * 0.5);
  // Checked while still double, since converting a value outside the int range is undefined. The
  // limit also keeps the text rectangle arithmetic in Draw3DText small.
  if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e6 || std::fabs(fy) > 1e6) return false;
  sx = static_cast<int>(fx);
  sy = static_cast<int>(fy);
  return true;
}

// Counts the bytes that begin a character; UTF-8 continuation bytes have the form 10xxxxxx and are
// skipped. "Straße" has 7 bytes and gives 6, so umlauts do not widen a label.
int Zeichenzahl(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Defines lights 0 and 1, which differ only in the z direction, and leaves both switched off.
// SetLights uses slot 2 and does not disturb them.
HRESULT SetzeNebenlichter(IDirect3DDevice9* device) {
  D3DLIGHT9 l;
  l.Type = D3DLIGHT_DIRECTIONAL;
  l.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  l.Direction = {-0.5f, -0.5f, -0.5f};
  device->SetLight(0, &l);
  device->LightEnable(0, 0);
  l.Direction = {-0.5f, -0.5f, 0.5f};
  device->SetLight(1, &l);
  return device->LightEnable(1, 0);
}

// Opens a frame and pairs with EndeBild. If it fails, no scene is open and no subset drawer is
// registered, so the caller returns without calling EndeBild.
HRESULT BeginneBild(IDirect3DDevice9* device, const std::uint8_t h[3]) {
  device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  HRESULT r = device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(0xFF, h[0], h[1], h[2]), 1.0f, 0);
  if (FAILED(r)) return r;
  r = device->BeginScene();
  if (FAILED(r)) return r;
  // The drawer holds the device pointer. It stays registered until EndeBild puts an empty one in
  // its place.
  D3DXSetSubsetDrawer(
      [device](ID3DXMesh& mesh, DWORD, DWORD start, DWORD anzahl) { device->DrawMeshFaces(mesh, start, anzahl); });
  return D3D_OK;
}

HRESULT EndeBild(IDirect3DDevice9* device) {
  // Removed before EndScene, so the drawer is gone even when EndScene fails.
  D3DXSetSubsetDrawer({});
  return device->EndScene();
}

// p holds three strips of 8 points, one per axis, each giving 7 connected segments. Without farbig
// all three take the material the caller has set.
HRESULT ZeichneAchsstreifen(IDirect3DDevice9* device, const D3DXVECTOR3 p[24], const D3DXVECTOR3& n, bool farbig) {
  static constexpr DWORD Achsfarben[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
  device->SetTexture(0, nullptr);
  for (int a = 0; a < 3; ++a) {
    Szenenvertex v[8];
    for (int i = 0; i < 8; ++i) v[i] = {p[8 * a + i], n};
    if (farbig) ::SetzeMaterialfarbe(device, Achsfarben[a], false, 1.0f);
    const HRESULT r = device->DrawPrimitiveUP(D3DPT_LINESTRIP, 7, v, sizeof(Szenenvertex));
    if (FAILED(r)) return r;
  }
  return D3D_OK;
}

HRESULT CD3DrawSystem::SetzeMaterialfarbe(DWORD farbe, bool emissiv, float faktor) {
  return ::SetzeMaterialfarbe(Device, farbe, emissiv, faktor);
}

HRESULT CD3DrawSystem::SetLights() {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  // Starts as a spot light; the code below turns it into another type and then adjusts the fields
  // that do not fit.
  Scheinwerfer(Licht, Augpunkt, Zielpunkt);
  switch (Anwendungsdaten.Lichtquelle) {
    case 1:
      Licht.Type = D3DLIGHT_DIRECTIONAL;
      break;
    case 2:
      Licht.Type = D3DLIGHT_POINT;
      break;
    default:
      break;
  }
  // Darkening comes after the chosen light source and overrides it.
  if (Ansicht != nullptr && Ansicht->Abdunkeln) Licht.Type = D3DLIGHT_POINT;
  if (Licht.Type != D3DLIGHT_SPOT) {
    Licht.Theta = Licht.Phi = Licht.Falloff = 0.0f;
    Licht.Attenuation0 = 0.0f;
  }
  // Must follow the block above, which would reset the attenuation to 0. The constant 0.1 raises
  // the dim 0.05 to 0.05 / 0.1 = 0.5 at any distance.
  if (Licht.Type == D3DLIGHT_POINT) {
    Licht.Attenuation0 = 0.1f;
    Licht.Diffuse = {0.05f, 0.05f, 0.05f, 0.0f};
  }
  Device->SetLight(2, &Licht);
  Device->LightEnable(2, 1);
  Device->SetRenderState(D3DRS_LIGHTING, 1);
  return D3D_OK;
}

// Draws lines at y = 0 with spacing s over the scene extents, in the current material. Bad spacing
// or extents are refused before anything is drawn.
HRESULT CD3DrawSystem::DrawGitter(float s) {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  // The negated comparison refuses not only zero and negative spacing but also NaN.
  if (!(s > 0.0f) || !std::isfinite(s)) return D3DERR_INVALIDCALL;
  const float* e = Szenenausdehnung;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(e[i])) return D3DERR_INVALIDCALL;
  // Extents snap to multiples of s towards zero: -250 and 430 at s = 100 become -200 and 400. The
  // lines later run one s further at both ends, from -300 to 500, and so still cover the extents.
  const float x0 = std::trunc(e[0] / s) * s, x1 = std::trunc(e[1] / s) * s;
  const float z0 = std::trunc(e[4] / s) * s, z1 = std::trunc(e[5] / s) * s;
  const double nzd = std::trunc((z1 - z0) / s + 1.0f), nxd = std::trunc((x1 - x0) / s + 1.0f);
  // Tested as double before the conversion to int. Reversed extents can make a count negative, and
  // at least one line must remain. From -200 to 400 at s = 100 the count is 600 / 100 + 1 = 7.
  if (nzd < 0 || nxd < 0 || nzd > MaxGitterlinien || nxd > MaxGitterlinien || nzd + nxd < 1) return D3DERR_INVALIDCALL;
  const int nz = static_cast<int>(nzd), nx = static_cast<int>(nxd);
  Device->SetTexture(0, nullptr);
  const D3DXVECTOR3 n = Blicknormale();
  std::vector<Szenenvertex> v;
  v.reserve(static_cast<std::size_t>(2 * (nx + nz)));
  for (int i = 0; i < nz; ++i) {
    // Computed from the index rather than by repeated adding, so rounding errors do not build up
    // across the grid.
    const float z = z0 + static_cast<float>(i) * s;
    v.push_back({D3DXVECTOR3(x0 - s, 0.0f, z), n});
    v.push_back({D3DXVECTOR3(x1 + s, 0.0f, z), n});
  }
  for (int j = 0; j < nx; ++j) {
    const float x = x0 + static_cast<float>(j) * s;
    v.push_back({D3DXVECTOR3(x, 0.0f, z0 - s), n});
    v.push_back({D3DXVECTOR3(x, 0.0f, z1 + s), D3DXVECTOR3(0.0f, 0.0f, 1.0f)});
  }
  return Device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<UINT>(nx + nz), v.data(), sizeof(Szenenvertex));
}

namespace {

// Takes two opposite corners in either order, box[0..2] and box[3..5]. fmin and fmax prefer the
// number when one side is NaN, so such a box entry does not spoil the bounds.
void Erweitere(float minimum[3], float maximum[3], const float box[6]) {
  for (int a = 0; a < 3; ++a) {
    const float lo = std::fmin(box[a], box[a + 3]), hi = std::fmax(box[a], box[a + 3]);
    minimum[a] = std::fmin(minimum[a], lo);
    maximum[a] = std::fmax(maximum[a], hi);
  }
}

// Union box of the member bodies of a component, members of members included.
void Komponentenbox(int station, int komponente, float minimum[3], float maximum[3], int tiefe) {
  const Komponentendaten* k = Komponente(station, komponente);
  // The depth limit ends the recursion if components contain each other in a circle. An unknown
  // component adds nothing.
  if (k == nullptr || tiefe > 64) return;
  // The smaller of stored count and array size, so a count that is too high cannot read past the
  // list.
  const int n = std::min(k->Mitgliederanzahl, k->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = k->Mitglieder[i];
    if (IstKomponente(m)) {
      Komponentenbox(station, KomponentenIndex(m), minimum, maximum, tiefe + 1);
    } else if (const Koerperdaten* b = Koerper(station, m)) {
      Erweitere(minimum, maximum, b->Weltbox);
    }
  }
}

}  // namespace

// Draws the world box of a body, or the joint box of a component, as 12 edges in the material set
// by the caller. For a component it also stores the box size in Ausdehnung, so the call changes
// model data.
HRESULT CD3DrawSystem::DrawMarkierungen(Elementverweis element) {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  // Inverted bounds, so the first box merged in replaces them completely.
  float mn[3] = {Unendlich, Unendlich, Unendlich}, mx[3] = {-Unendlich, -Unendlich, -Unendlich};
  if (IstKomponente(element)) {
    Komponentendaten* k = Komponente(Stationsindex, KomponentenIndex(element));
    if (k == nullptr) return D3DERR_INVALIDCALL;
    Komponentenbox(Stationsindex, KomponentenIndex(element), mn, mx, 0);
    for (int a = 0; a < 3; ++a) k->Ausdehnung[a] = std::fabs(mx[a] - mn[a]);
  } else {
    const Koerperdaten* b = Koerper(Stationsindex, element);
    if (b == nullptr) return D3DERR_INVALIDCALL;
    Erweitere(mn, mx, b->Weltbox);
  }
  // Corners 0 to 3 go around the lower face and 4 to 7 lie directly above them. The edge table
  // relies on this: {2, 6} is a vertical edge.
  const D3DXVECTOR3 c[8] = {{mn[0], mn[1], mn[2]}, {mx[0], mn[1], mn[2]}, {mx[0], mn[1], mx[2]}, {mn[0], mn[1], mx[2]},
                            {mn[0], mx[1], mn[2]}, {mx[0], mx[1], mn[2]}, {mx[0], mx[1], mx[2]}, {mn[0], mx[1], mx[2]}};
  static constexpr int Kanten[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  const D3DXVECTOR3 n = Blicknormale();
  Szenenvertex v[24];
  for (int i = 0; i < 12; ++i) {
    v[2 * i] = {c[Kanten[i][0]], n};
    v[2 * i + 1] = {c[Kanten[i][1]], n};
  }
  Device->SetTexture(0, nullptr);
  return Device->DrawPrimitiveUP(D3DPT_LINELIST, 12, v, sizeof(Szenenvertex));
}

// Only size 20 is accepted. A missing font counts as success, so a frame goes on without its
// texts.
HRESULT CD3DrawSystem::Draw2DText(const Szenentext& text) {
  if (text.Groesse != 20) return D3DERR_INVALIDCALL;
  if (!Schrift) return 0;
  // Alpha is forced to opaque here, so a caller may pass 0 and still get black text.
  return Schrift->DrawText(text.Text, text.Rechteck, DT_VCENTER, text.Farbe | 0xFF000000u);
}

bool CD3DrawSystem::TextAnker(const D3DXVECTOR3& punkt, int& sx, int& sy) const {
  return Device != nullptr && Bildschirmanker(*Device, Augpunkt, Zielpunkt, KameraOben, punkt, sx, sy);
}

// Writes text centred on the screen position of a world point. A wrong size is an error even when
// the point is out of view, whereas a point without a screen position or a missing font is not.
HRESULT CD3DrawSystem::Draw3DText(const Szenentext& text) {
  int sx = 0, sy = 0;
  const bool sichtbar = TextAnker(text.Punkt, sx, sy);
  if (text.Groesse != 20) return D3DERR_INVALIDCALL;
  if (!sichtbar || !Schrift) return 0;
  const int l = Zeichenzahl(text.Text);
  RECT r;
  // Half the width is estimated from the character count: 9 characters at size 20 give 60 pixels
  // to each side. Multiplying before the integer division keeps the rounding loss below one pixel.
  r.left = sx - l * text.Groesse / 3;
  r.right = sx + l * text.Groesse / 3;
  r.top = sy - text.Groesse / 2;
  r.bottom = sy + text.Groesse / 2;
  // Opaque black marks a note and gets a pale yellow ground behind it. Alpha is compared and
  // passed on unchanged, so unlike in Draw2DText callers must include it.
  if (text.Farbe == 0xFF000000u) Device->ColorFill(r, 0xFFFFFFE1u);
  return Schrift->DrawText(text.Text, r, DT_CENTER | DT_VCENTER, text.Farbe);
}

// Draws one body from its world mesh. A missing mesh is an error, a hidden body is a success
// without drawing.
HRESULT CD3DrawSystem::DrawKoerper(Koerperdaten& k) {
  ID3DXMesh* mesh = k.Render.Weltmesh.get();
  if (mesh == nullptr || Device == nullptr) return D3DERR_INVALIDCALL;
  if (KoerperVerborgen(k)) return D3D_OK;
  const bool fuehrung = IstFuehrung(k);
  const int subsets = k.Render.Subsetanzahl;
  if (Einfarbig(k, *mesh)) {
    // Every subset would get the same material and no texture: one draw for all.
    if (Leuchtend(k))
      SetzeMaterialfarbe(Farbwert(static_cast<DWORD>(k.Farbe)), true, k.Leuchtstaerke);
    else
      SetzeMaterialfarbe(Einfarbe(k), false);
    Device->SetTexture(0, nullptr);
    return Device->DrawMeshFaces(*mesh, 0, mesh->GetNumFaces());
  }
  for (int i = 0; i < subsets; ++i) {
    DWORD farbe = Farbwert(static_cast<DWORD>(k.Farbe));
    bool eigenesMaterial = false;
    // Order of precedence: glowing, selected, secondary or part highlight, the subset's own
    // material, body colour. The first that applies wins.
    if (k.Leuchtet != 0 || k.Leuchtstaerke > 0.0f) {
      SetzeMaterialfarbe(farbe, true, k.Leuchtstaerke);
    } else if (k.Selektiert) {
      farbe = k.Nebenmarkiert ? 0xFF8000u : 0xFF0000u;
      SetzeMaterialfarbe(farbe, false);
    } else if (k.Nebenmarkiert || i == k.Teilmarkierung) {
      farbe = 0xFF0000u;
      SetzeMaterialfarbe(farbe, false);
    } else if (k.Render.Subsetmaterialien.IndexGueltig(i)) {
      Device->SetMaterial(&k.Render.Subsetmaterialien[i]);
      eigenesMaterial = true;
    } else {
      SetzeMaterialfarbe(farbe, false);
    }
    (void)eigenesMaterial;
    IDirect3DTexture9* textur = k.Render.Subsettexturen.IndexGueltig(i) ? k.Render.Subsettexturen[i] : nullptr;
    if (textur != nullptr) {
      // A textured subset replaces the material chosen above. White leaves the texture colours as
      // they are, a highlighted subset is tinted red, and a selected or secondary body keeps its
      // tint.
      if (i == k.Teilmarkierung)
        SetzeMaterialfarbe(0xFF0000u, false);
      else if (!k.Selektiert && !k.Nebenmarkiert)
        SetzeMaterialfarbe(0xFFFFFFu, false);
      if (fuehrung) {
        D3DXMATRIX t;
        D3DXMatrixIdentity(&t);
        // For two-component texture coordinates Direct3D takes the shift from the third matrix
        // row, so _31 moves the belt texture along u. Other forms keep the identity.
        if (k.Form == 0) t._31 = k.Bandtexturversatz;
        Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        Device->SetTransform(D3DTS_TEXTURE0, &t);
      }
      Device->SetTexture(0, textur);
    } else {
      Device->SetTexture(0, nullptr);
    }
    const HRESULT r = mesh->DrawSubset(static_cast<DWORD>(i));
    // Resets the shift before the result is checked, so a failed draw does not leave the next body
    // with a moved texture.
    if (fuehrung && textur != nullptr) {
      D3DXMATRIX t;
      D3DXMatrixIdentity(&t);
      Device->SetTransform(D3DTS_TEXTURE0, &t);
    }
    if (FAILED(r)) return r;
  }
  // Lines and marks drawn afterwards would otherwise be covered with the last texture.
  Device->SetTexture(0, nullptr);
  return D3D_OK;
}

// A body is hidden by its own flag or by that of the component ErmittleMutter returns for it.
// Without a mother there is no lookup.
bool CD3DrawSystem::KoerperVerborgen(const Koerperdaten& k) {
  if (k.Verborgen) return true;
  if (k.Mutter != KeinVerweis) {
    // Element indices count per station, so the lookup must be set to this station before it is
    // asked.
    Beziehungen.SetzeStation(Stationsindex);
    const Elementverweis oberste = Beziehungen.ErmittleMutter(KoerperVerweis(k.Index));
    if (IstKomponente(oberste)) {
      const Komponentendaten* m = Komponente(Stationsindex, KomponentenIndex(oberste));
      if (m != nullptr && m->Verborgen) return true;
    }
  }
  return false;
}

// Plans first and draws afterwards. Neighbouring single-colour bodies are gathered into runs that
// share one colour batch, and all others are drawn alone, with the index order kept within each
// pass.
void CD3DrawSystem::ZeichneStationskoerper(Koerperdaten* koerper, int anzahl) {
  // A wireframe draws each body's edges on their own; the colour runs draw faces.
  if (Device->GetRenderState(D3DRS_FILLMODE) == D3DFILL_WIREFRAME) {
    ZeichneKoerperfolge(Device, koerper, anzahl, [this](Koerperdaten& k) { DrawKoerper(k); });
    return;
  }
  // The steps of both passes (opaque bodies, then Plexiglas), in index order each.
  farbliste_.clear();
  // These lists are members and are only emptied, so their memory is reused from frame to frame.
  schritte_.clear();
  durchsichtige_.clear();
  bool laufOffen = false;  // a run only grows within one pass
  auto plane = [&](int i) {
    Koerperdaten& k = koerper[i];
    ID3DXMesh* mesh = k.Render.Weltmesh.get();
    // What DrawKoerper leaves without drawing or setting anything.
    if (mesh == nullptr || KoerperVerborgen(k)) return;
    // Glowing bodies are left out because the batch carries just one plain colour per mesh.
    if (!Leuchtend(k) && Einfarbig(k, *mesh) && IDirect3DDevice9::FarbstapelTauglich(*mesh)) {
      // Koerper = -1 marks a run; Von and Bis bound its entries in farbliste_, Bis excluded. Two
      // plain bodies, a textured one and another plain one give {-1, 0, 2}, {2, 0, 0}, {-1, 2, 3}.
      if (!laufOffen) schritte_.push_back({-1, farbliste_.size(), farbliste_.size()});
      laufOffen = true;
      farbliste_.push_back({mesh, Einfarbe(k)});
      schritte_.back().Bis = farbliste_.size();
    } else {
      // A body drawn alone closes the run; continuing it would draw later bodies ahead of this
      // one.
      laufOffen = false;
      schritte_.push_back({i, 0, 0});
    }
  };
  for (int i = 0; i < anzahl; ++i) {
    if (koerper[i].Material == 4)
      durchsichtige_.push_back(i);
    else
      plane(i);
  }
  const std::size_t durchsichtigAb = schritte_.size();
  const bool beiseite = !durchsichtige_.empty();
  // Without this the first see-through body could extend the last opaque run and be drawn without
  // blending.
  laufOffen = false;
  for (int i : durchsichtige_) plane(i);
  // Nothing has been drawn yet, so on failure all bodies can be drawn singly without any appearing
  // twice.
  if (FAILED(Device->SetzeFarbstapel(farbliste_.data(), farbliste_.size()))) {
    ZeichneKoerperfolge(Device, koerper, anzahl, [this](Koerperdaten& k) { DrawKoerper(k); });
    return;
  }
  auto gehe = [&](std::size_t von, std::size_t bis) {
    for (std::size_t s = von; s < bis; ++s) {
      const Zeichenschritt& z = schritte_[s];
      if (z.Koerper >= 0) {
        DrawKoerper(koerper[z.Koerper]);
        continue;
      }
      // The material the last body of the run leaves behind when drawn on its own.
      SetzeMaterialfarbe(farbliste_[z.Bis - 1].Farbe, false);
      // A run is opened together with its first entry, so it is never empty and the index Bis - 1
      // above is valid.
      Device->DrawFarbstapel(z.Von, z.Bis);
    }
  };
  gehe(0, durchsichtigAb);
  if (!beiseite) return;
  // Additive blending: the body's colour is added to what is already there, so 0x404040 over
  // 0x202020 gives 0x606060. The opaque bodies must therefore be in the picture first.
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  gehe(durchsichtigAb, schritte_.size());
  // Switched off again so that the marks, robot and texts that follow are not blended.
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

// Draws and presents one frame. Later parts rely on device states set by earlier ones, so each
// step that changes fill, cull or blend mode puts it back.
HRESULT CD3DrawSystem::DrawScene() {
  if (SwapChain == nullptr || Device == nullptr) return D3DERR_INVALIDCALL;
  Device->SetRenderTarget(SwapChain);
  SetView();
  const bool draht = Anwendungsdaten.Zustandsflags[Zustand::Drahtmodell] != 0;
  Device->SetRenderState(D3DRS_FILLMODE, draht ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  HRESULT r = BeginneBild(Device, Hintergrundfarbe);
  if (FAILED(r)) return r;
  LetzterAbstandstext.clear();

  if (Ansicht != nullptr && Ansicht->Basisgitter) {
    // DrawGitter and DrawAbstaende are each preceded by a material here, since the grid sets none
    // itself.
    SetzeMaterialfarbe(D3DCOLOR_XRGB(Gitterfarbe[0], Gitterfarbe[1], Gitterfarbe[2]) & 0xFFFFFFu, false);
    DrawGitter(100.0f);
    SetzeMaterialfarbe(0x00FF00u, false);
    DrawAbstaende(0xFF00FF00u, KeinVerweis);
  }
  SetLights();
  if (Rotationsfreigabe == 0) {
    Szenentext t;
    t.Text = "Maus-Rotation deaktiviert";
    t.Farbe = 0;
    t.Rechteck = {10, 10, 250, 30};
    Draw2DText(t);
  }
  if (!Auswahltext.empty()) {
    Szenentext t;
    t.Text = Auswahltext;
    // Scaling the position by 1.25 moves the label outward from the origin: (400, 0, 0) becomes
    // (500, 0, 0), clear of the marked place.
    t.Punkt = 1.25f * Auswahlposition;
    t.Farbe = 0xFFFF0000u;
    Draw3DText(t);
    SetzeMaterialfarbe(0xFF0000u, false);
    DrawAbstaende(0xFF0000u, Auswahlelement);
    DrawKoordinatenSystem(0xFF0000u, Auswahlelement);
  }
  if (Zweitauswahl != KeinVerweis) {
    Szenentext t;
    t.Text = Auswahltext;
    t.Punkt = 1.25f * Auswahlposition;
    t.Farbe = 0xFFFF8000u;
    Draw3DText(t);
    SetzeMaterialfarbe(0xFF8000u, false);
    DrawAbstaende(0xFF8000u, Zweitauswahl);
    DrawKoordinatenSystem(0xFF8000u, Zweitauswahl);
  }
  // A negative coordinate means no rubber band is being drawn.
  if (Auswahlrahmen[0] >= 0 && Auswahlrahmen[1] >= 0 && Auswahlrahmen[2] >= 0 && Auswahlrahmen[3] >= 0 && Linie) {
    const float l = static_cast<float>(Auswahlrahmen[0]), o = static_cast<float>(Auswahlrahmen[1]);
    const float re = static_cast<float>(Auswahlrahmen[2]), u = static_cast<float>(Auswahlrahmen[3]);
    // The first corner is repeated at the end to close the outline.
    const D3DXVECTOR2 p[5] = {{l, o}, {re, o}, {re, u}, {l, u}, {l, o}};
    Linie->Draw(p, 5, 0xFFFFFFFFu);
  }

  // For an invalid station the reference falls back to entry 0 just to be bound; the body count is
  // then 0, so nothing of that station is drawn.
  Stationsdaten& st = Stationstabelle[StationGueltig(Stationsindex) ? Stationsindex : 0];
  const int n = StationGueltig(Stationsindex) ? Koerperzahl(st) : 0;
  // The address of element 0 may be taken only when the list has one.
  if (n > 0) ZeichneStationskoerper(&st.Koerperliste[0], n);

  if (Messpalette != nullptr) {
    // A visible palette of another station draws nothing here and leaves the tool flag alone; only
    // a hidden palette clears it.
    if (Messpalette->Sichtbar && Messpalette->Station == Stationsindex) {
      SetzeMaterialfarbe(0x0000FFu, false);
      if (Messpalette->Element1 != KeinVerweis) DrawMarkierungen(Messpalette->Element1);
      if (Messpalette->Element2 != KeinVerweis) DrawMarkierungen(Messpalette->Element2);
      if (Messpalette->Element1 != KeinVerweis && Messpalette->Element2 != KeinVerweis)
        DrawPfeil(Messpalette->Punkt1, Messpalette->Punkt2);
    } else if (!Messpalette->Sichtbar) {
      Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] = 0;
    }
  }

  // The robot pass runs as wireframe with both face sides shown. Both states are restored before
  // its result is checked, so a failure does not carry them into later drawing.
  Device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  HRESULT roboter = D3D_OK;
  if (Roboterzeichnung) roboter = Roboterzeichnung(*this);
  Device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  if (FAILED(roboter)) {
    // The scene is open at this point, so it must be closed before leaving; the unfinished frame
    // is not presented.
    EndeBild(Device);
    return roboter;
  }
  // Comes after the bodies and the robot so that the note is drawn over them. Its opaque black
  // selects the pale ground in Draw3DText.
  if (!Hinweistext.empty()) {
    Szenentext t;
    t.Text = Hinweistext;
    t.Punkt = Hinweisposition;
    t.Farbe = 0xFF000000u;
    Draw3DText(t);
  }
  r = EndeBild(Device);
  if (FAILED(r)) return r;
  // The frame is shown only after the scene has been closed successfully.
  r = SwapChain->Present();
  if (FAILED(r)) return r;
  return D3D_OK;
}
