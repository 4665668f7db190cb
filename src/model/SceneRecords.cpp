/*
 * Keeps the ownership and editing rules behind the scene records. A mesh handle owns one
 * reference, and replacing or destroying it goes through one release routine. Property edits on
 * bodies and components share two templates that keep count and block in step, so that the block
 * exists only while properties do. The text and geometry routines hold no state between calls.
 */
#include "model/SceneRecords.h"

#include <cmath>
#include <cstring>

#include "platform/d3d/D3DXMesh.h"

MeshZeiger& MeshZeiger::operator=(MeshZeiger&& andere) noexcept {
  if (this != &andere) {
    Freigeben();
    mesh_ = andere.mesh_;
    andere.mesh_ = nullptr;
  }
  return *this;
}

MeshZeiger& MeshZeiger::operator=(ID3DXMesh* mesh) {
  // Releasing first when the same pointer comes in could destroy the very mesh that is to be kept.
  if (mesh != mesh_) {
    Freigeben();
    mesh_ = mesh;
  }
  return *this;
}

MeshZeiger::~MeshZeiger() { Freigeben(); }

void MeshZeiger::Freigeben() {
  if (mesh_ != nullptr) {
    // The member is cleared before Release, so the handle is already empty should the release lead
    // back here.
    ID3DXMesh* m = mesh_;
    mesh_ = nullptr;
    m->Release();
  }
}

void KopiereText(char* ziel, int groesse, const char* quelle) {
  if (ziel == nullptr || groesse <= 0) return;
  if (quelle == nullptr) {
    ziel[0] = '\0';
    return;
  }
  const std::size_t n = strnlen(quelle, static_cast<std::size_t>(groesse - 1));
  // memmove lets source and target overlap; n is at most groesse - 1, which leaves room for the
  // terminator.
  std::memmove(ziel, quelle, n);
  ziel[n] = '\0';
}

bool LegeEigenschaftsblockAn(Feld<Eigenschaft>& block) {
  if (block.Vorhanden()) return true;
  // Eigenschaft's own defaults are those of a fresh slot.
  return block.Anlegen(MaxEigenschaften);
}

namespace {

template <class Element>
bool Hinzufuegen(Element& k, const Eigenschaft& e) {
  // A negative count is taken as empty. The count rises only once the block exists, so a failed
  // allocation leaves the record as it was.
  const int n = k.Eigenschaftsanzahl < 0 ? 0 : k.Eigenschaftsanzahl;
  if (n >= MaxEigenschaften) return false;
  if (!LegeEigenschaftsblockAn(k.Eigenschaften)) return false;
  k.Eigenschaften[n] = e;
  k.Eigenschaftsanzahl = n + 1;
  return true;
}

template <class Element>
bool Entfernen(Element& k, int i) {
  const int n = Eigenschaftszahl(k);
  if (i < 0 || i >= n) return false;
  // With n = 4 and i = 1, entries 2 and 3 move to 1 and 2, then slot 3 returns to its defaults.
  for (int j = i; j + 1 < n; ++j) k.Eigenschaften[j] = k.Eigenschaften[j + 1];
  k.Eigenschaften[n - 1] = Eigenschaft();
  k.Eigenschaftsanzahl = n - 1;
  if (k.Eigenschaftsanzahl == 0) k.Eigenschaften.Freigeben();
  return true;
}

}  // namespace

bool FuegeEigenschaftHinzu(Koerperdaten& k, const Eigenschaft& e) { return Hinzufuegen(k, e); }
bool FuegeEigenschaftHinzu(Komponentendaten& k, const Eigenschaft& e) { return Hinzufuegen(k, e); }
bool EntferneEigenschaft(Koerperdaten& k, int i) { return Entfernen(k, i); }
bool EntferneEigenschaft(Komponentendaten& k, int i) { return Entfernen(k, i); }

void MultipliziereMatrixVektor(const float m[9], const float v[3], float e[3]) {
  // Reading v first allows e to be the same array as v.
  const float x = v[0], y = v[1], z = v[2];
  e[0] = m[0] * x + m[1] * y + m[2] * z;
  e[1] = m[3] * x + m[4] * y + m[5] * z;
  e[2] = m[6] * x + m[7] * y + m[8] * z;
}

namespace {

float RundeAuf(float x, float faktor) {
  // Half away from zero, in single precision.
  const float s = x < 0.0f ? -0.5f : 0.5f;
  return std::trunc(s + faktor * x) / faktor;
}

float Laenge(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void Kreuz(const float a[3], const float b[3], float e[3]) {
  e[0] = a[1] * b[2] - a[2] * b[1];
  e[1] = a[2] * b[0] - a[0] * b[2];
  e[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

float AbstandGeraden(const float d1[3], const float p1[3], const float d2[3], const float p2[3]) {
  float n[3];
  Kreuz(d1, d2, n);
  const float diff[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
  float ergebnis;
  const float nl = Laenge(n);
  // A length of 0.004 gives trunc(0.5 + 0.4) = 0, so the lines count as parallel and nothing is
  // divided by a tiny nl.
  if (RundeAuf(nl, 100.0f) != 0.0f) {
    ergebnis = std::fabs(diff[0] * n[0] + diff[1] * n[1] + diff[2] * n[2]) / nl;
  } else {
    float q[3];
    Kreuz(diff, d1, q);
    const float l1 = Laenge(d1);
    ergebnis = l1 == 0.0f ? Laenge(diff) : Laenge(q) / l1;
  }
  return std::fabs(RundeAuf(ergebnis, 10.0f));
}

float AbstandPunktEbene(const float p[3], float n[3], const float q[3]) {
  const float l = Laenge(n);
  // A zero normal stays as it is and yields distance 0.
  if (l != 0.0f) {
    n[0] /= l;
    n[1] /= l;
    n[2] /= l;
  }
  return (p[0] * n[0] + p[1] * n[1] + p[2] * n[2]) - (q[0] * n[0] + q[1] * n[1] + q[2] * n[2]);
}
