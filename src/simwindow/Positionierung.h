#pragma once
// The positioning tray "Werkzeuge" without its window: one for all
// stations. Two slots of one focus station, the body to position (P) and
// the reference body (R), a placement mode, a plane, an angle and a radius
// give point A on P's box and point B on R's box; "Anwenden" moves P by B - A.
#include <array>
#include <string>

#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/Auswahl.h"

inline constexpr int AnzahlPlatzierungsmodi = 10;
// PlatzierungsModus, in this order.
const std::array<const char*, AnzahlPlatzierungsmodi>& PlacementModeTexts();
inline constexpr const char* KreisbahnText = "anordnen auf Kreisbahn um Mitte";
inline constexpr const char* KeinKoerperText = "- kein Körper gewählt";

enum Positionierebene { EbeneYZ = 0, EbeneXZ = 1, EbeneXY = 2 };

// An axis-aligned box: minimum and maximum corner.
struct Positionierbox {
  D3DXVECTOR3 Min{0, 0, 0};
  D3DXVECTOR3 Max{0, 0, 0};
  D3DXVECTOR3 Mitte() const { return (Min + Max) * 0.5f; }
};

struct Positionierpalette {
  int Fokusstation = -1;
  Messslots Slots;  // P, R and the radio buttons 132 and 133
  std::string Modus = KreisbahnText;
  std::string Winkel = "0";
  std::string Radius = "0";
  int Ebene = EbeneYZ;
  D3DXVECTOR3 A{0, 0, 0};
  D3DXVECTOR3 B{0, 0, 0};
  // What the scene's render reads: visibility, focus station, slots, A and B.
  Messpalettenzustand Anzeige;

  // The render's copy follows the fields.
  void Spiegele();
};

// The one tray of the program.
Positionierpalette& Werkzeugpalette();

// v rotated about the unit axis k by a degrees (right-handed).
D3DXVECTOR3 DreheVektor(const D3DXVECTOR3& v, const D3DXVECTOR3& k, float grad);
// A and B for the two boxes by mode, plane, angle and radius; false (A and
// B unchanged) when the mode is none of the ten.
bool BerechnePunkte(const Positionierbox& p, const Positionierbox& r, const std::string& modus, int ebene,
                    const std::string& winkel, const std::string& radius, D3DXVECTOR3& a, D3DXVECTOR3& b);
// The box of a slot element: a body's world box, a component centred on
// its members' world boxes with its stored extents; false for none.
bool Slotbox(int station, Elementverweis element, Positionierbox& box);
// Recomputes A and B of the tray from its focus station's slot elements;
// nothing without an open scene window of the focus station or an empty slot.
void BerechnePositionierung(Positionierpalette& palette);
// The name a slot shows.
std::string Slotname(const Positionierpalette& palette, Elementverweis slot);
// "Fokus: keine" or "Fokus " + the focus station's name.
std::string Fokustext(const Positionierpalette& palette);
