/*
 * Works out how a station's scene elements hang together and moves them between bases. Owners are
 * followed upwards one record at a time; carried elements are found by searching Basisliste, so
 * that list has to be built before GetAssociatedElements or TransformiereAssoziierteInWelt gives a
 * useful result. Re-mounting measures an element's world axes before and after the change of base
 * and writes the difference back into the record. The public lists and their counts are
 * overwritten by the next call that fills them.
 */
#include "model/ElementRelations.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/CollisionLog.h"
#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/MeshModel.h"
#include "model/Shellhaken.h"
#include "model/Speicheranlage.h"
#include "model/VectorRoutines.h"
#include "model/WorldTransform.h"

namespace {

// Longest possible chain of distinct elements in the station, plus one.
long Kettengrenze(int station) {
  // With an invalid station the chain loops get a single step, and the table is not indexed.
  if (!StationGueltig(station)) return 1;
  // With 3 bodies and 2 components the bound is 6, enough for a chain through all five; a longer
  // walk must have met an element twice.
  return 1L + Stationstabelle[station].Koerperanzahl + Stationstabelle[station].Komponentenanzahl;
}

// Writable pose fields of a body or component.
struct Pose {
  float* Position = nullptr;
  float* Drehung = nullptr;
  float* Versatz = nullptr;
  float* Eigendrehung = nullptr;
  Elementverweis* Basis = nullptr;
  // Held by value, while the other fields point into the record; writing here would not change the
  // element's owner.
  Elementverweis Mutter = KeinVerweis;
  std::uint32_t* Flags = nullptr;
};

// On false p keeps what it held before. On true its pointers refer to the station's own record, so
// they hold only as long as that record stays where it is.
bool PoseVon(int station, Elementverweis v, Pose& p) {
  if (Koerperdaten* k = KoerperVon(station, v)) {
    p = {k->Position, k->Drehung, k->Versatz, k->Eigendrehung, &k->Basis, k->Mutter, &k->Flags};
    return true;
  }
  if (Komponentendaten* k = KomponenteVon(station, v)) {
    p = {k->Position, k->Drehung, k->Versatz, k->Eigendrehung, &k->Basis, k->Mutter, &k->Flags};
    return true;
  }
  return false;
}

void Schreibe(float* ziel, const D3DXVECTOR3& v) {
  ziel[0] = v.x;
  ziel[1] = v.y;
  ziel[2] = v.z;
}

D3DXVECTOR3 Vektor(const float* f) { return D3DXVECTOR3(f[0], f[1], f[2]); }

float Punkt(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }

// Sum of the Position fields along the Basis chain, the element's own included.
D3DXVECTOR3 Positionssumme(int station, Elementverweis v) {
  // The Position values are added as stored, without turning them by any base's rotation. The walk
  // also ends at the first reference for which LageVon finds no record.
  D3DXVECTOR3 summe(0, 0, 0);
  Elementlage lage;
  for (long schritt = Kettengrenze(station); v != KeinVerweis && schritt > 0 && LageVon(station, v, lage); --schritt) {
    summe += Vektor(lage.Position);
    v = lage.Basis;
  }
  return summe;
}

}  // namespace

Koerperdaten* KoerperVon(int station, Elementverweis element) {
  // A body's reference serves directly as its index, whereas a component's reference must first go
  // through KomponentenIndex.
  return IstKoerper(element) ? Koerper(station, element) : nullptr;
}

Komponentendaten* KomponenteVon(int station, Elementverweis element) {
  return IstKomponente(element) ? Komponente(station, KomponentenIndex(element)) : nullptr;
}

std::string Elementname(int station, Elementverweis element) {
  if (const Koerperdaten* k = KoerperVon(station, element)) return Feldtext(k->Name);
  if (const Komponentendaten* k = KomponenteVon(station, element)) return Feldtext(k->Texte[2]);
  return {};
}

// --- owner chain ----------------------------------------------------------------
Elementverweis Elementbeziehungen::ErmittleMutter(Elementverweis element) {
  // The count is cleared before the allocation, so a failure leaves an empty chain and not the
  // previous element's owners.
  Mutterkettenanzahl = 0;
  if (!LegeFeldAn(Mutterkette, MutterkettenRaum)) {
    MeldeSpeicherfehler(1, "ErmittleMutter:1");
    return KeinVerweis;
  }
  if (element == KeinVerweis) return KeinVerweis;
  auto merke = [&](Elementverweis v) {
    // Owners beyond the 31st are dropped from the list, but the walk goes on, so the returned
    // topmost owner is still right for deeper nesting.
    if (Mutterkettenanzahl < MutterkettenEintraege) Mutterkette[Mutterkettenanzahl++] = v;
  };
  Elementverweis aktuell = element;
  // A body can only be the first link handled here; from its owner on, the loop looks up
  // components. For a body owned by component A, itself owned by B, the chain becomes A, B and B
  // is returned.
  if (IstKoerper(element)) {
    const Koerperdaten* k = KoerperVon(station_, element);
    if (!k || k->Mutter == KeinVerweis) return element;
    merke(k->Mutter);
    aktuell = k->Mutter;
  }
  for (long schritt = Kettengrenze(station_); schritt > 0; --schritt) {
    const Komponentendaten* c = KomponenteVon(station_, aktuell);
    if (!c || c->Mutter == KeinVerweis) return aktuell;
    merke(c->Mutter);
    aktuell = c->Mutter;
  }
  return aktuell;  // an owner loop: stop where the bound ends the walk
}

// --- base array -------------------------------------------------------------------
void Elementbeziehungen::ErzeugeBaseArray() {
  Basislistenanzahl = 0;
  if (!StationGueltig(station_)) return;
  const Stationsdaten& s = Stationstabelle[station_];
  basislisteKoerper_ = s.Koerperanzahl;
  basislisteKomponenten_ = s.Komponentenanzahl;
  // Room for every body and component, so the two loops below cannot run past the end however many
  // qualify.
  if (!LegeFeldAn(Basisliste, s.Koerperanzahl + s.Komponentenanzahl)) {
    MeldeSpeicherfehler(1, "ErzeugeBaseArray:1");
    return;
  }
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    const Koerperdaten* k = Koerper(station_, i);
    if (k && (k->Basis != KeinVerweis || (k->Flags & FlagFrei))) Basisliste[Basislistenanzahl++] = KoerperVerweis(i);
  }
  for (int i = 0; i < s.Komponentenanzahl; ++i) {
    const Komponentendaten* k = Komponente(station_, i);
    if (k && (k->Basis != KeinVerweis || (k->Flags & FlagFrei)))
      Basisliste[Basislistenanzahl++] = KomponentenVerweis(i);
  }
}

void Elementbeziehungen::ErzeugeBaseArrayWennNoetig() {
  if (!StationGueltig(station_)) return;
  const Stationsdaten& s = Stationstabelle[station_];
  // Only the two counts are compared. A changed Basis or FlagFrei with equal counts does not cause
  // a rebuild, so such a change needs a direct call of ErzeugeBaseArray. The initial -1 values
  // make the first call build.
  if (s.Koerperanzahl != basislisteKoerper_ || s.Komponentenanzahl != basislisteKomponenten_) ErzeugeBaseArray();
}

void Elementbeziehungen::GetAssociatedElements(Elementverweis element) {
  Assoziiertenanzahl = 0;
  if (!LegeFeldAn(Assoziiertenliste, Basislistenanzahl)) {
    MeldeSpeicherfehler(1, "GetAssociatedElements:1");
    return;
  }
  std::vector<char> aufgenommen(static_cast<std::size_t>(Basislistenanzahl), 0);
  // Depth first with an explicit stack: (element, next base-array position).
  std::vector<std::pair<Elementverweis, int>> stapel{{element, 0}};
  while (!stapel.empty()) {
    // These are references into the stack's top entry. emplace_back below may move the stack's
    // storage, which is why the inner loop is left right after it without touching them again.
    auto& [traeger, pos] = stapel.back();
    bool hinab = false;
    while (pos < Basislistenanzahl) {
      // The position moves on before the test, so a carrier resumes behind this entry once the
      // child's own search is finished.
      int i = pos++;
      Elementverweis e = Basisliste[i];
      Pose p;
      // Skipping the start element and everything already taken ends loops and keeps the result
      // within Basislistenanzahl entries. With B on A, C on B and D on A in the list, starting
      // from A gives B, C, D.
      if (e == element || aufgenommen[i] || !PoseVon(station_, e, p) || *p.Basis != traeger) continue;
      aufgenommen[i] = 1;
      Assoziiertenliste[Assoziiertenanzahl++] = e;
      stapel.emplace_back(e, 0);
      hinab = true;
      break;
    }
    if (!hinab) stapel.pop_back();
  }
}

// --- world points ---------------------------------------------------------------------
void Elementbeziehungen::TransformierePunkteInWelt(Koerperdaten& satz, D3DXVECTOR3* punkte, int anzahl, int modus) {
  D3DXMATRIX w;
  // satz.Index must hold the element's own reference, since it is handed over as the start of the
  // chain and is used again below to find the topmost owner.
  Kettenende ende = BerechneWeltmatrix(station_, LageVon(satz), satz.Index, modus, w);
  if (ende == Kettenende::ZurueckZumStart) {
    Elementverweis oben = ErmittleMutter(satz.Index);
    Pose p;
    if (oben != KeinVerweis && PoseVon(station_, oben, p) && (*p.Flags & FlagFrei)) {
      ZeigeMeldung("Der folgende freie Körper kollidiert unvorhergesehen:\n\n- " + Elementname(station_, oben) +
                       "\n\nEigenschaft Gravitation wird entfernt und\ndie Simulation zurückgesetzt.",
                   Meldungsart::Ok);
      FordereSimulationsresetAn(1);
      // The pose is fetched again because the message and the reset request have run since, and
      // the pointers in p are good only while the records stay in place.
      if (PoseVon(station_, oben, p)) *p.Flags &= ~FlagFrei;
      // The points keep their local coordinates in this case; callers get them back unchanged.
      return;
    }
  }
  for (int i = 0; i < anzahl; ++i) D3DXVec3TransformCoord(&punkte[i], &punkte[i], &w);
}

bool Elementbeziehungen::ErmittleEinheitsvektor(Elementverweis element, int modus, Einheitsvektoren& e) {
  std::unique_ptr<Koerperdaten> satz;
  if (!D3DXTestCreationFails()) satz.reset(new (std::nothrow) Koerperdaten());
  if (!satz) {
    MeldeSpeicherfehler(1, "ErmittleEinheitsvektor:1");
    return false;
  }
  if (element == KeinVerweis) {
    // No base means the world itself: origin zero and the unit axes.
    e = Einheitsvektoren{};
    return true;
  }
  // Only what the transform reads is copied.
  Elementlage lage;
  if (!LageVon(station_, element, lage)) {
    e = Einheitsvektoren{};
    return true;
  }
  // TransformierePunkteInWelt takes a body record, so the placement is copied into a temporary
  // one; that way components go through the same path as bodies.
  std::memcpy(satz->Position, lage.Position, sizeof satz->Position);
  std::memcpy(satz->Drehung, lage.Drehung, sizeof satz->Drehung);
  std::memcpy(satz->Drehpunkt, lage.Drehpunkt, sizeof satz->Drehpunkt);
  std::memcpy(satz->Versatz, lage.Versatz, sizeof satz->Versatz);
  std::memcpy(satz->Eigendrehung, lage.Eigendrehung, sizeof satz->Eigendrehung);
  satz->Basis = lage.Basis;
  satz->Index = element;
  // The origin and the tips of the three unit axes. Subtracting the transformed origin leaves pure
  // directions: if p[0] becomes (5,0,0) and p[1] becomes (5,1,0), X is (0,1,0).
  D3DXVECTOR3 p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TransformierePunkteInWelt(*satz, p, 4, modus);
  e.Ursprung = p[0];
  e.X = p[1] - p[0];
  e.Y = p[2] - p[0];
  e.Z = p[3] - p[0];
  return true;
}

// --- re-mounting --------------------------------------------------------------------------
void Elementbeziehungen::SetzeBasiselement(Elementverweis element, Elementverweis neueBasis) {
  Pose p;
  if (!PoseVon(station_, element, p)) return;
  // Has to be summed before Basis is overwritten, because the sum follows the old chain.
  D3DXVECTOR3 a = Positionssumme(station_, element);
  D3DXVECTOR3 b = neueBasis == KeinVerweis ? D3DXVECTOR3(0, 0, 0) : Positionssumme(station_, neueBasis);
  Einheitsvektoren achsen;
  ErmittleEinheitsvektor(neueBasis, OhneBewegung, achsen);
  D3DXVECTOR3 d = a - b;
  // The difference is expressed along the new base's axes. With d = (0,2,0) and a base whose X
  // axis is (0,1,0), the stored Position is (2,0,0).
  Schreibe(p.Position, D3DXVECTOR3(Punkt(achsen.X, d), Punkt(achsen.Y, d), Punkt(achsen.Z, d)));
  *p.Basis = neueBasis;
}

void Elementbeziehungen::Umhaengen(Elementverweis element, Elementverweis neueBasis, bool ueberLage) {
  Pose p;
  if (!PoseVon(station_, element, p)) return;
  Einheitsvektoren vorher;
  // The pose to be kept must be measured before SetzeBasiselement changes Basis and Position.
  ErmittleEinheitsvektor(element, MitBewegung, vorher);
  SetzeBasiselement(element, neueBasis);
  float* winkelZiel = ueberLage ? p.Drehung : p.Eigendrehung;
  float* wegZiel = ueberLage ? p.Position : p.Versatz;
  // The target fields are zeroed so that the second measurement shows the frame without them; what
  // then separates it from the first is exactly what they have to supply.
  Schreibe(winkelZiel, D3DXVECTOR3(0, 0, 0));
  Schreibe(wegZiel, D3DXVECTOR3(0, 0, 0));
  Einheitsvektoren nachher;
  const int modus = ueberLage && IstKomponente(element) ? OhneBewegung : MitBewegung;
  ErmittleEinheitsvektor(element, modus, nachher);

  const D3DXVECTOR3 a[3] = {nachher.X, nachher.Y, nachher.Z};
  const D3DXVECTOR3 b[3] = {vorher.X, vorher.Y, vorher.Z};
  float winkel[3] = {0, 0, 0};
  BerechneRelativeDrehung(b, a, winkel);
  // The record's angles are in degrees, the computed ones in radians: a quarter turn of about
  // 1.571 is stored as 90.
  for (int i = 0; i < 3; ++i) winkelZiel[i] = D3DXToDegree(winkel[i]);
  // A world offset, projected on the axes measured after mounting. From (1,1,0) to (4,1,0) d is
  // (3,0,0); with X = (0,1,0) and Y = (-1,0,0) the stored offset is (0,-3,0).
  D3DXVECTOR3 d = vorher.Ursprung - nachher.Ursprung;
  Schreibe(wegZiel, D3DXVECTOR3(Punkt(nachher.X, d), Punkt(nachher.Y, d), Punkt(nachher.Z, d)));
}

void Elementbeziehungen::SetzeBasis(Elementverweis element, Elementverweis neueBasis) {
  // The row is written before the re-mount and only on this path; SetzeBasisUndLage leaves no
  // trace in the log.
  if (ProtokollOffen && Protokoll) {
    const float richtung[3] = {0, 0, 0};
    Protokoll->FuegeEintragHinzu(ProtokollTransformation, element, neueBasis, Unendlich, richtung);
  }
  Umhaengen(element, neueBasis, false);
}

void Elementbeziehungen::SetzeBasisUndLage(Elementverweis element, Elementverweis neueBasis) {
  Umhaengen(element, neueBasis, true);
}

void Elementbeziehungen::TransformAssociatedElements(Elementverweis element, Elementverweis neueBasis) {
  if (!StationGueltig(station_)) return;
  const Stationsdaten& s = Stationstabelle[station_];
  Feld<Elementverweis> liste;
  if (!LegeFeldAn(liste, s.Koerperanzahl + s.Komponentenanzahl)) {
    MeldeSpeicherfehler(1, "TransformAssociatedElements:1");
    return;
  }
  // The elements are collected first, since SetzeBasis changes the very Basis field these loops
  // test. Owned elements are passed over.
  int n = 0;
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    const Koerperdaten* k = Koerper(station_, i);
    if (k && k->Basis == element && k->Mutter == KeinVerweis) liste[n++] = KoerperVerweis(i);
  }
  for (int i = 0; i < s.Komponentenanzahl; ++i) {
    const Komponentendaten* k = Komponente(station_, i);
    if (k && k->Basis == element && k->Mutter == KeinVerweis) liste[n++] = KomponentenVerweis(i);
  }
  for (int i = 0; i < n; ++i) SetzeBasis(liste[i], neueBasis);
}

// --- world meshes -------------------------------------------------------------------------
HRESULT Elementbeziehungen::TransformiereKoerperInWelt(int koerper) {
  Koerperdaten* k = Koerper(station_, koerper);
  if (!k) return D3DERR_INVALIDCALL;
  TransformiereMeshInWelt(station_, *k, true, Aktualisierungsfreigabe);
  return S_OK;
}

HRESULT Elementbeziehungen::TransformiereKomponenteInWelt(int komponente) {
  return TransformiereKomponente(komponente, 0);
}

HRESULT Elementbeziehungen::TransformiereKomponente(int komponente, int tiefe) {
  const Komponentendaten* c = Komponente(station_, komponente);
  if (!c || !c->Mitglieder || c->Mitgliederanzahl <= 0) return D3DERR_INVALIDCALL;
  // Member lists that contain their owner again must not recurse for ever.
  if (tiefe >= Kettengrenze(station_)) return D3DERR_INVALIDCALL;
  HRESULT hr = D3DERR_INVALIDCALL;
  // The stored count may exceed the array, and Feld aborts the program on an index outside it, so
  // the smaller of the two is used.
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    Elementverweis m = c->Mitglieder[i];
    if (IstKomponente(m)) {
      hr = TransformiereKomponente(KomponentenIndex(m), tiefe + 1);
    } else if (IstKoerper(m)) {
      hr = TransformiereKoerperInWelt(m);
    }
  }
  // This is the result of the last body or component in the list; without any such member it stays
  // D3DERR_INVALIDCALL.
  return hr;
}

void Elementbeziehungen::TransformiereAssoziierteInWelt(Elementverweis element) {
  // Refills Assoziiertenliste from Basisliste; the element itself is not in it, so its own mesh is
  // not transformed here.
  GetAssociatedElements(element);
  for (int i = 0; i < Assoziiertenanzahl; ++i) {
    Elementverweis e = Assoziiertenliste[i];
    if (IstKomponente(e)) {
      TransformiereKomponenteInWelt(KomponentenIndex(e));
    } else {
      TransformiereKoerperInWelt(e);
    }
  }
}
