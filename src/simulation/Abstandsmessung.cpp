/*
 * Finds the distance from an element to the nearest body along one world axis by casting rays from
 * element origins. A body casts one ray, while a component is walked member by member with one
 * best distance and one hit shared by the whole recursion. MesseFreienAbstand sets the station on
 * the collision object and on the scene's relations before the first ray. The scene reaches it
 * through a static hook, which has to be installed first.
 */
#include "simulation/Abstandsmessung.h"

#include <algorithm>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/WorldTransform.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/CollisionDetection.h"

namespace {

constexpr int kMaxTiefe = 32;

// Nearest hit over the members; true once the contact distance is reached.
bool Mitglieder(CCollisionDetection& k, Elementbeziehungen& b, int komponente, const D3DXVECTOR3& r, int filter,
                int kind, float kontakt, int tiefe, float& best, int& treffer) {
  const Komponentendaten* c = Komponente(k.Station, komponente);
  // The depth limit ends the recursion when components contain each other in a circle.
  if (c == nullptr || tiefe > kMaxTiefe) return false;
  // A stored count larger than the list cannot lead to a read past its end.
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (IstKomponente(m)) {
      // Passing true upwards ends the loops of all outer levels too.
      if (Mitglieder(k, b, KomponentenIndex(m), r, filter, kind, kontakt, tiefe + 1, best, treffer)) return true;
      continue;
    }
    if (!IstKoerper(m)) continue;
    Einheitsvektoren e;
    if (!b.ErmittleEinheitsvektor(m, MitBewegung, e)) continue;
    float abstand = Unendlich;
    const int t = k.RayCastBodies(m, filter, r, e.Ursprung, abstand, kind);
    // The strict comparison keeps the first of two equally distant hits.
    if (t >= 0 && abstand < best) {
      best = abstand;
      treffer = t;
      if (best <= kontakt) return true;
    }
  }
  return false;
}

}  // namespace

int ErmittleAbstandKomponente(CCollisionDetection& kollision, Elementbeziehungen& beziehungen, int komponente,
                              const D3DXVECTOR3& richtung, float& abstand, int filter, int kind, float kontaktabstand) {
  float best = Unendlich;
  int treffer = -1;
  Mitglieder(kollision, beziehungen, komponente, richtung, filter, kind, kontaktabstand, 0, best, treffer);
  abstand = treffer >= 0 ? best : Unendlich;
  return treffer;
}

int MesseFreienAbstand(CD3DrawSystem& szene, Elementverweis element, int richtung, float& abstand) {
  abstand = Unendlich;
  if (element == KeinVerweis || richtung < 0 || richtung > 5) return -1;
  static constexpr float kRichtungen[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  const D3DXVECTOR3 r(kRichtungen[richtung][0], kRichtungen[richtung][1], kRichtungen[richtung][2]);
  CCollisionDetection kollision;
  kollision.Station = szene.Stationsindex;
  kollision.SetzeParameter(szene.Kollision);
  // The relations belong to the scene and are shared, so their station is set for each
  // measurement.
  szene.Beziehungen.SetzeStation(szene.Stationsindex);
  // A component measures with filter 1, a single body with filter 0.
  if (IstKomponente(element))
    return ErmittleAbstandKomponente(kollision, szene.Beziehungen, KomponentenIndex(element), r, abstand, 1, StrahlAlle,
                                     szene.Kontaktabstand);
  Einheitsvektoren e;
  if (!szene.Beziehungen.ErmittleEinheitsvektor(element, MitBewegung, e)) return -1;
  return kollision.RayCastBodies(element, 0, r, e.Ursprung, abstand, StrahlAlle);
}

void InstalliereAbstandsmessung() { CD3DrawSystem::StandardAbstandsmessung = MesseFreienAbstand; }
