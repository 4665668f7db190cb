/*
 * Turns the tray's mode, plane, angle and radius into one point on each of two boxes.
 * BerechnePositionierung drives it: Slotbox supplies the boxes of the two slots, BerechnePunkte
 * picks the facing sides and aligns the other two axes by table, and Spiegele hands the result to
 * the record the render reads. The state is one palette for the whole program, so a change to its
 * inputs shows up only after another BerechnePositionierung.
 */
#include "simwindow/Positionierung.h"

#include <charconv>
#include <cmath>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/SceneWindowService.h"

// The order is fixed: the index found here also selects the row in Regeln, and the last text must
// stay the circle mode, which has no row there.
const std::array<const char*, AnzahlPlatzierungsmodi>& PlacementModeTexts() {
  static const std::array<const char*, AnzahlPlatzierungsmodi> texte = {
      "zentrieren in Körpermitte",         "zentrieren an Körperkante oben",
      "zentrieren an Körperkante unten",   "zentrieren an Körperkante links",
      "zentrieren an Körperkante rechts",  "anordnen in linker, oberer Ecke",
      "anordnen in rechter, oberer Ecke",  "anordnen in linker, unterer Ecke",
      "anordnen in rechter, unterer Ecke", KreisbahnText};
  return texte;
}

namespace {
Positionierpalette palette;
// The variable exists only so that MeldeRuecksetzer runs at static initialisation; palette is
// declared above it and so is already constructed.
const bool paletteGemeldet = MeldeRuecksetzer([] { palette = Positionierpalette(); });

// How a mode treats the up/down and the left/right axis.
enum Ausrichtung { Mitte, Hin, Gegen };  // centre, the named direction, its opposite

struct Modusregel {
  Ausrichtung Hoehe, Seite;
};
// Same index as the mode texts without the last one. Row 5, the upper left corner, is {Hin, Hin}:
// towards Oben and towards Links.
constexpr Modusregel Regeln[AnzahlPlatzierungsmodi - 1] = {{Mitte, Mitte}, {Hin, Mitte},   {Gegen, Mitte},
                                                           {Mitte, Hin},   {Mitte, Gegen}, {Hin, Hin},
                                                           {Hin, Gegen},   {Gegen, Hin},   {Gegen, Gegen}};

// An axis direction: axis 0..2 and sign.
struct Richtung {
  int Achse;
  int Vorzeichen;
};

// The two in-plane axes as seen on one face, plus the circle's start and rotation axis. In the YZ
// and XY planes angle 0 lies opposite Links and 90 degrees points to Oben; in XZ angle 0 lies at
// Oben.
struct Ebenenlage {
  Richtung Oben, Links;
  D3DXVECTOR3 Start;  // of length 1, times the radius
  D3DXVECTOR3 Achse;
};

// Per plane, for the positive and the negative face.
const Ebenenlage Lagen[3][2] = {
    {{{1, 1}, {2, -1}, {0, 0, 1}, {-1, 0, 0}}, {{1, 1}, {2, 1}, {0, 0, -1}, {1, 0, 0}}},
    {{{0, -1}, {2, -1}, {-1, 0, 0}, {0, -1, 0}}, {{0, 1}, {2, 1}, {1, 0, 0}, {0, 1, 0}}},
    {{{1, 1}, {0, 1}, {-1, 0, 0}, {0, 0, -1}}, {{1, 1}, {0, -1}, {1, 0, 0}, {0, 0, 1}}},
};

float Komp(const D3DXVECTOR3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
float& Komp(D3DXVECTOR3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// A number at the start of the text; 0 when there is none.
float Zahl(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  float wert = 0.0f;
  // Reads the longest numeric prefix with a decimal point whatever the locale, so "12,5" gives 12.
  // A leading plus, an overflow or "inf" gives 0.
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), wert);
  return r.ec == std::errc() && std::isfinite(wert) ? wert : 0.0f;
}

// One axis of A and B: both take their body's maximum, minimum or centre.
void Richte(int achse, Ausrichtung a, int vorzeichen, const Positionierbox& p, const Positionierbox& r, D3DXVECTOR3& pa,
            D3DXVECTOR3& pb) {
  if (a == Mitte) {
    Komp(pa, achse) = Komp(p.Mitte(), achse);
    Komp(pb, achse) = Komp(r.Mitte(), achse);
    return;
  }
  // Hin on a positive axis and Gegen on a negative one both mean the larger coordinate. Links {2,
  // -1} with Hin therefore takes Min on Z for both bodies, which makes their edges flush.
  const bool maxima = (a == Hin) == (vorzeichen > 0);
  Komp(pa, achse) = maxima ? Komp(p.Max, achse) : Komp(p.Min, achse);
  Komp(pb, achse) = maxima ? Komp(r.Max, achse) : Komp(r.Min, achse);
}
}  // namespace

Positionierpalette& Werkzeugpalette() { return palette; }

// Touches only these five values; everything else in Anzeige, such as its visibility, stays as it
// was.
void Positionierpalette::Spiegele() {
  Anzeige.Station = Fokusstation;
  Anzeige.Element1 = Slots.P;
  Anzeige.Element2 = Slots.R;
  Anzeige.Punkt1 = A;
  Anzeige.Punkt2 = B;
}

// Rodrigues' formula; it holds only for k of length 1. The last term vanishes when v is
// perpendicular to k, as with the circle starts.
D3DXVECTOR3 DreheVektor(const D3DXVECTOR3& v, const D3DXVECTOR3& k, float grad) {
  const float a = grad * 3.14159265358979f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  D3DXVECTOR3 kxv;
  D3DXVec3Cross(&kxv, &k, &v);
  return v * c + kxv * s + k * (D3DXVec3Dot(&k, &v) * (1.0f - c));
}

bool BerechnePunkte(const Positionierbox& p, const Positionierbox& r, const std::string& modus, int ebene,
                    const std::string& winkel, const std::string& radius, D3DXVECTOR3& a, D3DXVECTOR3& b) {
  int m = -1;
  for (int i = 0; i < AnzahlPlatzierungsmodi; ++i)
    if (modus == PlacementModeTexts()[static_cast<std::size_t>(i)]) m = i;
  if (m < 0 || ebene < 0 || ebene > 2) return false;
  const int n = ebene;  // YZ: X, XZ: Y, XY: Z
  // The side of R on which P already lies decides which faces meet; equal centres count as the
  // positive side. With P at 0..2 and R at 5..9, A gets 2 and B gets 5, so moving P by 3 brings it
  // to 3..5, touching R.
  const bool negativ = Komp(r.Mitte(), n) > Komp(p.Mitte(), n);
  const Ebenenlage& l = Lagen[ebene][negativ ? 1 : 0];
  D3DXVECTOR3 pa = a, pb = b;
  Komp(pa, n) = negativ ? Komp(p.Max, n) : Komp(p.Min, n);
  Komp(pb, n) = negativ ? Komp(r.Min, n) : Komp(r.Max, n);
  if (m == AnzahlPlatzierungsmodi - 1) {
    Richte(l.Oben.Achse, Mitte, 1, p, r, pa, pb);
    Richte(l.Links.Achse, Mitte, 1, p, r, pa, pb);
    // Only B leaves the centre, and it stays in the face's plane. On the positive YZ face, radius
    // 10 and angle 90 turn (0, 0, 10) into about (0, 10, 0), above R's centre.
    pb += DreheVektor(l.Start * Zahl(radius), l.Achse, Zahl(winkel));
  } else {
    Richte(l.Oben.Achse, Regeln[m].Hoehe, l.Oben.Vorzeichen, p, r, pa, pb);
    Richte(l.Links.Achse, Regeln[m].Seite, l.Links.Vorzeichen, p, r, pa, pb);
  }
  a = pa;
  b = pb;
  return true;
}

bool Slotbox(int station, Elementverweis element, Positionierbox& box) {
  if (const Koerperdaten* k = KoerperVon(station, element)) {
    for (int i = 0; i < 3; ++i) {
      // Sorting each pair guarantees Min <= Max, whichever corner Weltbox holds first.
      Komp(box.Min, i) = std::fmin(k->Weltbox[i], k->Weltbox[i + 3]);
      Komp(box.Max, i) = std::fmax(k->Weltbox[i], k->Weltbox[i + 3]);
    }
    return true;
  }
  const Komponentendaten* c = KomponenteVon(station, element);
  if (c == nullptr) return false;
  // Starts inverted so that the first box merged in replaces both limits.
  float w[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
  Simulation(station).ErmittleAusdehnungUndMasse(KomponentenIndex(element), w);
  for (int i = 0; i < 3; ++i) {
    // The world box gives only the centre, the stored extent the size: 2..6 with an extent of 2
    // becomes 3..5. The absolute value keeps Min below Max for a negative extent.
    const float mitte = (w[i] + w[i + 3]) * 0.5f;
    const float halb = std::fabs(c->Ausdehnung[i]) * 0.5f;
    Komp(box.Min, i) = mitte - halb;
    Komp(box.Max, i) = mitte + halb;
  }
  return true;
}

void BerechnePositionierung(Positionierpalette& p) {
  // On each early return A, B and the render's copy keep their last values.
  if (!StationGueltig(p.Fokusstation) || SceneWindowService::FindeSimulationView(p.Fokusstation) == nullptr) return;
  Positionierbox bp, br;
  // Slots that name nothing of the focus station count as empty.
  if (!Slotbox(p.Fokusstation, p.Slots.P, bp) || !Slotbox(p.Fokusstation, p.Slots.R, br)) return;
  BerechnePunkte(bp, br, p.Modus, p.Ebene, p.Winkel, p.Radius, p.A, p.B);
  p.Spiegele();
}

std::string Slotname(const Positionierpalette& p, Elementverweis slot) {
  if (!StationGueltig(p.Fokusstation) || slot == KeinVerweis) return KeinKoerperText;
  if (KoerperVon(p.Fokusstation, slot) == nullptr && KomponenteVon(p.Fokusstation, slot) == nullptr)
    return KeinKoerperText;
  return Elementname(p.Fokusstation, slot);
}

std::string Fokustext(const Positionierpalette& p) {
  if (!StationGueltig(p.Fokusstation)) return "Fokus: keine";
  return "Fokus " + Stationstabelle[p.Fokusstation].Stationname;
}
