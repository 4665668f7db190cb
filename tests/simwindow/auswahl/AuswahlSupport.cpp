/*
 * Builds the small station that the selection tests click on and computes where its parts appear
 * on screen. BaueFixturstation fills the global tables of station 0 in a fixed order: arrays,
 * boxes, components, special states, and meshes last, since those are made from the finished body
 * data. SetzeKamera and Bildpunkt belong together: the projection reads the eye, target, up sign
 * and aspect ratio stored in the scene, so the camera must be set first. Koerperpunkt joins both
 * halves by projecting a body's world origin.
 */
#include "AuswahlSupport.h"

#include <algorithm>
#include <cstdio>

#include "model/ElementRelations.h"
#include "model/Modellschleifen.h"
#include "scene3d/MeshBuilder.h"

namespace auswahltest {

void Quader(int i, const char* name, float sx, float sy, float sz, float px, float py, float pz) {
  Koerperdaten& k = *Koerper(0, i);
  k.Index = i;
  std::snprintf(k.Name, sizeof k.Name, "%s", name);
  k.Form = FormWort(0, 0);
  k.Parameter[0] = sx;
  k.Parameter[1] = sz;  // the builder takes length, depth, height
  k.Parameter[2] = sy;
  k.Parameteranzahl = 3;
  k.Position[0] = px;
  k.Position[1] = py;
  k.Position[2] = pz;
  // The value lies beyond the positive range of a signed 32-bit integer, hence the explicit cast.
  k.Farbe = static_cast<std::int32_t>(0xFF808080u);
  // The simulation reset brings a body back to its start pose.
  std::copy(k.Position, k.Position + 3, k.Startlage);
  k.Material = 0;
}

// Links both directions: the component lists its members, and every member gets the component as
// owner and as base.
void Komponente(int c, const char* name, std::initializer_list<Elementverweis> mitglieder) {
  // The leading colons reach the global accessor, which this function's own name hides.
  Komponentendaten& k = *::Komponente(0, c);
  k.Index = c;
  std::snprintf(k.Texte[2], sizeof k.Texte[2], "%s", name);
  // The member array must be allocated before the loop writes into it.
  ASSERT_TRUE(k.Mitglieder.Anlegen(static_cast<int>(mitglieder.size())));
  k.Mitgliederanzahl = static_cast<int>(mitglieder.size());
  int i = 0;
  for (Elementverweis m : mitglieder) {
    k.Mitglieder[i++] = m;
    // A reference names a body or a component; the lookup of the other kind gives null and its
    // branch is skipped.
    if (Koerperdaten* b = KoerperVon(0, m)) {
      b->Mutter = KomponentenVerweis(c);
      b->Basis = KomponentenVerweis(c);
    }
    if (Komponentendaten* u = KomponenteVon(0, m)) {
      u->Mutter = KomponentenVerweis(c);
      u->Basis = KomponentenVerweis(c);
    }
  }
}

void BaueFixturstation() {
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  Anwendungsdaten.Stationsanzahl = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
  Stationsdaten& st = Stationstabelle[0];
  st.Koerperanzahl = kKoerper;
  st.Komponentenanzahl = kKomponenten;
  // Whatever stood there before goes.
  for (int i = 0; i < kKoerper; ++i) st.Koerperliste[i] = Koerperdaten();
  for (int i = 0; i < kKomponenten; ++i) st.Komponentenliste[i] = Komponentendaten();
  Quader(kKlotz, "Klotz", 100, 100, 100, -600, 50, 0);
  Quader(kGestell, "Gestell", 100, 100, 100, 0, 50, 300);
  Quader(kBand, "Bandk\xf6rper", 300, 100, 100, 300, 50, 0);
  Quader(kMotor, "Motor", 100, 100, 100, -250, 50, -300);
  Quader(kWelle, "Welle", 100, 60, 60, -50, 30, -300);
  Quader(kWerkstueck,
         "Werkst\xfc"
         "ck",
         80, 80, 80, 0, 90, 0);
  Quader(kVorlagenteil, "Vorlagenteil", 100, 100, 100, 600, 50, 300);
  Quader(kPlatte, "Platte", 200, 20, 200, -600, 10, -350);
  // Replaces the form that Quader has set and must come before the meshes are made.
  Koerper(0, kPlatte)->Form = FormWort(1, 1);
  // Components listed before their owners are filled: each sets its members' owner.
  Komponente(2, "Antrieb", {KoerperVerweis(kMotor), KoerperVerweis(kWelle)});
  Komponente(1, "Bandgruppe", {KoerperVerweis(kBand), kAntrieb});
  Komponente(0, "Anlage", {KoerperVerweis(kGestell), kBandgruppe});
  Komponente(3, "Vorlage", {KoerperVerweis(kVorlagenteil)});
  ::Komponente(0, 3)->Verborgen = 1;
  Koerperdaten& w = *Koerper(0, kWerkstueck);
  w.Flags = FlagFrei;
  // Only the base is set, not the owner, so the workpiece rests on the band without belonging to
  // its component.
  w.Basis = KoerperVerweis(kBand);
  // A free element starts from its pose in the world; the simulation puts
  // it back there and lets it rest on what is below.
  w.Startlage[0] = 300;
  // The band's 50 plus the relative 90. The lower side is then at 140 - 40 = 100, the top of the
  // band.
  w.Startlage[1] = 140;
  w.Startlage[2] = 0;
  Koerper(0, kKlotz)->Flags = FlagFrei;
  for (int i = 0; i < kKoerper; ++i) ASSERT_EQ(CreatePartMesh(0, i), S_OK) << i;
}

void SetzeKamera(CD3DrawSystem& szene, int breite, int hoehe) {
  szene.Stationsindex = 0;
  szene.Augpunkt = D3DXVECTOR3(0, 1400, -1600);
  szene.Zielpunkt = D3DXVECTOR3(0, 0, 0);
  szene.KameraOben = 1.0f;
  // Must match the window size later given to Bildpunkt and to the clicks.
  szene.Seitenverhaeltnis = static_cast<float>(breite) / static_cast<float>(hoehe);
}

// Leaves x and y untouched when it returns false.
bool Bildpunkt(const CD3DrawSystem& szene, const D3DXVECTOR3& p, int& x, int& y, int breite, int hoehe) {
  D3DXMATRIX ansicht, projektion, m;
  const D3DXVECTOR3 oben(0.0f, szene.KameraOben, 0.0f);
  D3DXMatrixLookAtLH(&ansicht, &szene.Augpunkt, &szene.Zielpunkt, &oben);
  D3DXMatrixPerspectiveFovLH(&projektion, D3DX_PI / 4.0f, szene.Seitenverhaeltnis, 1.0f, 10000.0f);
  D3DXMatrixMultiply(&m, &ansicht, &projektion);
  D3DXVECTOR3 q;
  D3DXVec3TransformCoord(&q, &p, &m);
  if (q.z < 0.0f || q.z > 1.0f) return false;
  // Maps -1..1 to 0..width and rounds; the next line also flips y, which grows downwards on
  // screen. The centre (0, 0) becomes (320, 240) at 640 x 480.
  x = static_cast<int>((q.x + 1.0f) * 0.5f * static_cast<float>(breite) + 0.5f);
  y = static_cast<int>((1.0f - q.y) * 0.5f * static_cast<float>(hoehe) + 0.5f);
  return true;
}

void Koerperpunkt(const CD3DrawSystem& szene, int koerper, int& x, int& y, int breite, int hoehe) {
  Elementbeziehungen b(0);
  Einheitsvektoren w;
  ASSERT_TRUE(b.ErmittleEinheitsvektor(koerper, 1, w));
  ASSERT_TRUE(Bildpunkt(szene, w.Ursprung, x, y, breite, hoehe));
}

}  // namespace auswahltest
