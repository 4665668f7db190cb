/*
 * Turns a collision or re-mounting event into a row of display texts and puts it at the front of
 * the log. Names come from the station's elements, positions and orientations from the scene if
 * one is set. ProtokollOffen is not tested here.
 */
#include "model/CollisionLog.h"

#include "model/ElementRelations.h"
#include "platform/text/CNumbers.h"

int ProtokollOffen = 0;
int BreakpointMerker = 0;

// The order must match the Spalte indexes written in FuegeEintragHinzu.
const Protokollspalte ProtokollSpaltenkoepfe[ProtokollSpalten] = {
    {"Ereignis", 100},    {"Main (ID)", 80},      {"Main (Name)", 100}, {"Main (Pos.)", 120},
    {"Main (Ori.)", 120}, {"Obj. (ID)", 80},      {"Obj. (Name)", 100}, {"Obj. (Pos.)", 120},
    {"Obj. (Ori.)", 120}, {"Main (Richt.)", 120}, {"Main (Abst.)", 75},
};

namespace {
std::string Tripel(const D3DXVECTOR3& v) { return text::FormatC("(%.2f;%.2f;%.2f)", v.x, v.y, v.z); }
std::string Verweistext(Elementverweis v) { return text::FormatC("0x%08x", static_cast<unsigned>(v)); }
}  // namespace

// The leading :: reaches the free function; without it the lookup would stop at this member.
std::string Protokollmodell::Elementname(Elementverweis v) const { return ::Elementname(station_, v); }

void Protokollmodell::FuegeEintragHinzu(int art, Elementverweis haupt, Elementverweis objekt, float abstand,
                                        const float richtung[3]) {
  Protokollzeile z;
  switch (art) {
    case ProtokollTransformation:
      z.Spalte[0] = "Transformation";
      break;
    case ProtokollLinearkollision:
      z.Spalte[0] = "Linearkollision";
      break;
    case ProtokollCircularkollision:
      z.Spalte[0] = "Circularkollision";
      break;
    // An unknown kind still yields a row, with an empty event column.
    default:
      break;
  }
  z.Spalte[1] = Verweistext(haupt);
  z.Spalte[2] = Elementname(haupt);
  z.Spalte[5] = Verweistext(objekt);
  z.Spalte[6] = Elementname(objekt);
  if (szene_) {
    Einheitsvektoren e;
    // Each element is looked up separately, so if one fails only its own two columns stay empty.
    if (szene_->ErmittleEinheitsvektor(haupt, 1, e)) {
      z.Spalte[3] = Tripel(e.Ursprung);
      z.Spalte[4] = Tripel(e.X);
    }
    if (szene_->ErmittleEinheitsvektor(objekt, 1, e)) {
      z.Spalte[7] = Tripel(e.Ursprung);
      z.Spalte[8] = Tripel(e.X);
    }
  }
  const D3DXVECTOR3 r(richtung[0], richtung[1], richtung[2]);
  // Only an exact zero vector counts as no direction; a tiny one is printed as "(0.00;0.00;0.00)".
  z.Spalte[9] = r == D3DXVECTOR3(0, 0, 0) ? std::string("keine") : Tripel(r);
  z.Spalte[10] = abstand == Unendlich ? std::string("+ oo") : text::FormatC("%.2f", abstand);
  zeilen_.push_front(std::move(z));
}
