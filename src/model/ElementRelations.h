#pragma once
// Ownership (Mutter) and mounting (Basis) of a station's scene elements: the
// owner chain, the list of mounted or free elements, the elements carried by
// an element, world points and axes, and re-mounting on a new base while the
// world pose stays. The scene object of a station holds one of these and
// forwards to it. Every walk along an owner or base chain is bounded, so a
// loop in the records ends it.

#include <string>

#include "model/Feld.h"
#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMesh.h"

class Protokollmodell;

struct Einheitsvektoren {
  D3DXVECTOR3 Ursprung{0, 0, 0};
  D3DXVECTOR3 X{1, 0, 0};
  D3DXVECTOR3 Y{0, 1, 0};
  D3DXVECTOR3 Z{0, 0, 1};
};

class Elementbeziehungen {
 public:
  static constexpr int MutterkettenRaum = 32;
  static constexpr int MutterkettenEintraege = 31;  // owners stored; further ones are only followed

  explicit Elementbeziehungen(int station = 0) : station_(station) {}
  int Station() const { return station_; }
  void SetzeStation(int station) { station_ = station; }

  // Topmost owner (the element itself when unowned, -1 for -1); fills Mutterkette.
  Elementverweis ErmittleMutter(Elementverweis element);
  // Every body, then every component, that is mounted on something or free.
  void ErzeugeBaseArray();
  // Rebuilds the base array when the station's counts differ from the last build.
  void ErzeugeBaseArrayWennNoetig();
  // Everything mounted on the element, directly or further up, depth first.
  void GetAssociatedElements(Elementverweis element);

  // Transforms the points into world coordinates along the record's Basis
  // chain. modus 0: placements only, 1: with motion, 2: with the bases' motion.
  void TransformierePunkteInWelt(Koerperdaten& satz, D3DXVECTOR3* punkte, int anzahl, int modus);
  // World origin and axes of an element; false (outputs untouched) when the
  // temporary record cannot be had.
  bool ErmittleEinheitsvektor(Elementverweis element, int modus, Einheitsvektoren& ergebnis);

  void SetzeBasiselement(Elementverweis element, Elementverweis neueBasis);
  // Re-mount keeping the world pose through Versatz and Eigendrehung.
  void SetzeBasis(Elementverweis element, Elementverweis neueBasis);
  // Re-mount keeping the world pose through Position and Drehung.
  void SetzeBasisUndLage(Elementverweis element, Elementverweis neueBasis);
  // Re-mounts every unowned element mounted directly on the element.
  void TransformAssociatedElements(Elementverweis element, Elementverweis neueBasis);

  HRESULT TransformiereKoerperInWelt(int koerper);
  HRESULT TransformiereKomponenteInWelt(int komponente);
  void TransformiereAssoziierteInWelt(Elementverweis element);

  // Lists of the last calls.
  Feld<Elementverweis> Mutterkette;
  int Mutterkettenanzahl = 0;
  Feld<Elementverweis> Basisliste;
  int Basislistenanzahl = 0;
  Feld<Elementverweis> Assoziiertenliste;
  int Assoziiertenanzahl = 0;

  // While 0 the world meshes are left as they are.
  int Aktualisierungsfreigabe = 1;
  // The collision log of the owning view (rows only while ProtokollOffen).
  Protokollmodell* Protokoll = nullptr;

 private:
  HRESULT TransformiereKomponente(int komponente, int tiefe);
  void Umhaengen(Elementverweis element, Elementverweis neueBasis, bool ueberLage);
  int station_;
  int basislisteKoerper_ = -1, basislisteKomponenten_ = -1;
};

// Element data by reference; null when the reference names no element in use.
Koerperdaten* KoerperVon(int station, Elementverweis element);
Komponentendaten* KomponenteVon(int station, Elementverweis element);
// The shown name (a body's Name, a component's third text) in UTF-8; empty for none.
std::string Elementname(int station, Elementverweis element);
