/*
 * Carries elements along straight and curved belts and tips over those that drop off a belt's end.
 * Foerderbeginn settles the running direction and gathers the frames of element and belt, and
 * FoerdereAufBand then steps the element along the belt's centre line. FoerdereAusKurve lines up
 * an element near the exit of a curve, while KippeVomBand shifts and turns one that has left its
 * belt. Gleitwinkel links the two curve steps: both set the yaw to that angle plus the arc
 * covered. SchiebenErlaubt is 0 while either of them moves the element and 1 afterwards.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

// Snaps to the nearest multiple of 30 degrees. std::fmod keeps the sign of its argument, so 50
// leaves 20 and becomes 60, and -50 becomes -60. A remainder of exactly 15 goes towards zero: 45
// becomes 30.
float RasteGleitwinkel(float winkel) {
  const float m = std::fmod(winkel, 30.0f);
  float w = winkel - m;
  if (m < -15.0f)
    w -= 30.0f;
  else if (m > 15.0f)
    w += 30.0f;
  return w;
}

// Gives 1 for travel along the belt's +X, -1 for the opposite way and 0 for standing still. Two
// set run flags cancel out; otherwise the first actuator property whose Art fits the set flag
// decides, and without one nothing moves.
int Stationssimulation::Bandrichtung(const Koerperdaten& b) const {
  if (b.Bandlauf[0] && b.Bandlauf[1]) return 0;
  const int n = Eigenschaftszahl(b);
  for (int i = 0; i < n; ++i) {
    const Eigenschaft& p = b.Eigenschaften[i];
    if (p.Kategorie != KategorieAktor) continue;
    if ((p.Art == 16 || p.Art == 256) && b.Bandlauf[0]) return 1;
    if ((p.Art == 32 || p.Art == 1024) && b.Bandlauf[1]) return -1;
  }
  return 0;
}

namespace {

bool IstBogenband(const Koerperdaten& b) { return b.Form == FormWort(2, 0); }

float Bogenmass(float grad) { return grad * 3.1415927f / 180.0f; }
float Gradmass(float bogen) { return bogen * 180.0f / 3.1415927f; }

// Horizontal unit vector from a to b; false for no horizontal distance.
bool Waagrecht(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3& u) {
  u = b - a;
  u.y = 0.0f;
  const float l = Laenge(u);
  if (!(l > 0.0f)) return false;
  u = u * (1.0f / l);
  return true;
}

// Rounding can push the dot product of two unit vectors slightly past 1, where std::acos returns
// NaN.
float SichererArcus(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

// Where a curved belt's line starts (forward from P3, backward from P4) at
// the element's height, in the world.
D3DXVECTOR3 Bogenstart(Elementbeziehungen& b, Koerperdaten& band, int richtung, float hoehe) {
  const float r = (band.Parameter[0] + band.Parameter[1]) * 0.5f;
  const float a = Bogenmass(richtung > 0 ? band.Parameter[3] : band.Parameter[4]);
  D3DXVECTOR3 p{std::cos(a) * r, hoehe, std::sin(a) * r};
  b.TransformierePunkteInWelt(band, &p, 1, MitBewegung);
  return p;
}

// The direction in the element's axes, normalised and scaled; false for none.
bool LokaleRichtung(const D3DXVECTOR3& d, const Einheitsvektoren& r, float faktor, float lokal[3]) {
  D3DXVECTOR3 o = InRahmen(d, r);
  const float l = Laenge(o);
  if (!(l > 0.0f)) return false;
  o = o * (faktor / l);
  lokal[0] = o.x, lokal[1] = o.y, lokal[2] = o.z;
  return true;
}

}  // namespace

bool Stationssimulation::Bahnlage(Komponentendaten& e, const Einheitsvektoren& el1, const Einheitsvektoren& wb,
                                  float schritt) {
  // A component keeps its lateral pose: taken on its first belt frame,
  // given back when it passes its start position along the belt.
  float* werte[4] = {e.Position, e.Drehung, e.Versatz, e.Eigendrehung};
  if (!e.LaufposeGesetzt) {
    for (int i = 0; i < 4; ++i) e.Laufpose[2 * i] = werte[i][0], e.Laufpose[2 * i + 1] = werte[i][2];
    e.LaufposeGesetzt = 1;
    return false;
  }
  const D3DXVECTOR3 a{e.Startlage[0] - el1.Ursprung.x, 0.0f, e.Startlage[2] - el1.Ursprung.z};
  const float l = Laenge(a);
  // An undefined angle (no distance) counts as cosine 0.
  const float cosinus = l > 0.0f ? Punkt(a, wb.X) / l : 0.0f;
  // The start must lie almost straight ahead along wb.X and nearer than one step: with a step of 5
  // and a distance of 3 the pose is given back in this frame.
  if (RundeEineStelle(cosinus) != 1.0f || !(schritt > l)) return false;
  for (int i = 0; i < 4; ++i) werte[i][0] = e.Laufpose[2 * i], werte[i][2] = e.Laufpose[2 * i + 1];
  return true;
}

// On false the caller must not use l, which may be only partly filled. Element includes the
// element's own travel and serves for positions; Achsen leaves it out and serves for the local
// direction of a move.
bool Stationssimulation::Foerderbeginn(Elementverweis e, int band, Foerderlage& l) {
  l.Band = Koerper(station_, band);
  if (!l.Band) return false;
  l.Richtung = Bandrichtung(*l.Band);
  return l.Richtung != 0 && Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, l.Element) &&
         Beziehungen.ErmittleEinheitsvektor(e, OhneBewegung, l.Achsen) &&
         Beziehungen.ErmittleEinheitsvektor(band, MitBewegung, l.Bandrahmen);
}

void Stationssimulation::FoerdereAufBand(Elementverweis e, int band) {
  Foerderlage l;
  if (!Foerderbeginn(e, band, l)) return;
  Koerperdaten* b = l.Band;
  const int richtung = l.Richtung;
  const Einheitsvektoren &el1 = l.Element, &el0 = l.Achsen, &wb = l.Bandrahmen;
  // Cleared only after Foerderbeginn has succeeded, since the early return above would otherwise
  // leave it at 0.
  SchiebenErlaubt = 0;
  const float schritt = Linearfaktor * Fuehrungsgeschwindigkeit * Fuehrungsfaktor;
  const D3DXVECTOR3 xb = wb.X;
  const float welt[3] = {xb.x * richtung, xb.y * richtung, xb.z * richtung};
  float lokal[3];
  if (IstBogenband(*b)) {
    const D3DXVECTOR3 p = Bogenstart(Beziehungen, *b, richtung, el1.Ursprung.y - wb.Ursprung.y);
    D3DXVECTOR3 u1, u2;
    const float r = Laenge(p - wb.Ursprung);
    if (schritt > 0.0f && r > 0.0f && Waagrecht(wb.Ursprung, el1.Ursprung, u1) && Waagrecht(wb.Ursprung, p, u2)) {
      // The arc covered so far plus this frame's share: a step of 10 at radius 200 adds 0.05 rad,
      // about 2.9 degrees. The arc cosine carries no sign, so richtung supplies the sense of
      // rotation.
      const float theta = SichererArcus(Punkt(u1, u2)) + schritt / r;
      const D3DXVECTOR3 t = wb.Ursprung + DreheUmAchse(p - wb.Ursprung, wb.Y, richtung * theta);
      const D3DXVECTOR3 d = t - el1.Ursprung;
      if (LokaleRichtung(d, el0, 0.65f, lokal)) BewegeKoerperLinear(e, Laenge(d), welt, lokal);
      // The element turns with the belt, at most by the arc's sweep.
      const float bogen = std::fabs(b->Parameter[4] - b->Parameter[3]);
      // theta may run past the end of the arc, but the turn stops there: on a 90 degree arc, 100
      // degrees still gives 90. The yaw is set afresh from Gleitwinkel, so no error builds up over
      // the frames.
      const float winkel = richtung * std::min(bogen, Gradmass(theta));
      if (auto* k = KoerperVon(station_, e))
        k->Eigendrehung[1] = k->Gleitwinkel + winkel;
      else if (auto* c = KomponenteVon(station_, e))
        c->Eigendrehung[1] = c->Gleitwinkel + winkel;
      Neuzeichnen(e);
    }
  } else {
    const float p0 = b->Parameter[0];
    D3DXVECTOR3 a{-richtung * p0 * 0.5f, el1.Ursprung.y - wb.Ursprung.y, 0.0f};
    Beziehungen.TransformierePunkteInWelt(*b, &a, 1, MitBewegung);
    // The foot of the element's origin on the belt's line through a.
    const D3DXVECTOR3 f = a + xb * Punkt(el1.Ursprung - a, xb);
    // Sideways correction and travel share one direction: 3 off the line with a step of 4 gives a
    // vector of length 5, so shares of 0.6 and 0.8 before scaling. An off-centre element is eased
    // back while it advances.
    const D3DXVECTOR3 v = (f - el1.Ursprung) + xb * (richtung * schritt);
    if (schritt > 0.0f && LokaleRichtung(v, el0, p0 <= 100.0f ? 0.25f : 1.0f, lokal))
      BewegeKoerperLinear(e, schritt, welt, lokal);
    // Drawn and in the way of the next checks where its pose was given back.
    if (auto* c = KomponenteVon(station_, e); c && Bahnlage(*c, el1, wb, schritt)) Neuzeichnen(e);
  }
  SchiebenErlaubt = 1;
}

void Stationssimulation::FoerdereAusKurve(Elementverweis e, int band) {
  Foerderlage l;
  if (!Foerderbeginn(e, band, l) || !IstBogenband(*l.Band)) return;
  Koerperdaten* b = l.Band;
  const int richtung = l.Richtung;
  const Einheitsvektoren &el1 = l.Element, &el0 = l.Achsen, &wb = l.Bandrahmen;
  SchiebenErlaubt = 0;
  const D3DXVECTOR3 p = Bogenstart(Beziehungen, *b, richtung, el1.Ursprung.y - wb.Ursprung.y);
  const float bogen = richtung > 0 ? b->Parameter[4] - b->Parameter[3] : b->Parameter[3] - b->Parameter[4];
  D3DXVECTOR3 u1, u2;
  // Both angles are cut to whole degrees: a 90 degree arc qualifies from 70 on, while 69.9 counts
  // as 69 and does not.
  if (Waagrecht(wb.Ursprung, el1.Ursprung, u1) && Waagrecht(wb.Ursprung, p, u2) &&
      std::trunc(Gradmass(SichererArcus(Punkt(u1, u2)))) >= std::trunc(std::fabs(bogen)) - 20.0f) {
    // Within the last 20 degrees: put it at the exit, facing along it.
    const D3DXVECTOR3 ende = wb.Ursprung + DreheUmAchse(p - wb.Ursprung, wb.Y, Bogenmass(bogen));
    const D3DXVECTOR3 d = ende - el1.Ursprung;
    const float welt[3] = {wb.X.x * richtung, wb.X.y * richtung, wb.X.z * richtung};
    float lokal[3];
    if (LokaleRichtung(d, el0, 0.65f, lokal)) BewegeKoerperLinear(e, Laenge(d), welt, lokal);
    auto raste = [&](auto& x) {
      // The entry angle is snapped first and the yaw derived from it: 50 on a +90 arc becomes 60,
      // then 150.
      x.Gleitwinkel = RundeGanzzahl(RasteGleitwinkel(x.Gleitwinkel));
      x.Eigendrehung[1] = RundeGanzzahl(x.Gleitwinkel + bogen);
    };
    if (auto* k = KoerperVon(station_, e))
      raste(*k);
    else if (auto* c = KomponenteVon(station_, e))
      raste(*c);
    Neuzeichnen(e);
  }
  SchiebenErlaubt = 1;
}

float Stationssimulation::GroessteAusdehnung(Elementverweis e) {
  float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
  if (const Koerperdaten* k = KoerperVon(station_, e))
    std::memcpy(box, k->Weltbox, sizeof box);
  else if (IstKomponente(e))
    ErmittleAusdehnungUndMasse(KomponentenIndex(e), box);
  else
    return 0.0f;
  if (box[3] < box[0] && IstKomponente(e)) return 0.0f;
  return std::max({std::fabs(box[3] - box[0]), std::fabs(box[4] - box[1]), std::fabs(box[5] - box[2])});
}

// Acts only if the belt's first property is an actuator of Art 256, with its end at +X, or 1024,
// with its end at -X. On a curved belt the shift is left out and only the quarter turn applies.
template <class E>
void Stationssimulation::KippeVomBand(E& e, Elementverweis ref, Koerperdaten& band, const Einheitsvektoren& wb) {
  const Eigenschaft* bp = ErsteEigenschaft(band);
  if (!bp || bp->Kategorie != KategorieAktor || (bp->Art != 256 && bp->Art != 1024)) return;
  const float ende = bp->Art == 256 ? 1.0f : -1.0f;
  Einheitsvektoren w1, w0;
  if (!Beziehungen.ErmittleEinheitsvektor(ref, MitBewegung, w1) ||
      !Beziehungen.ErmittleEinheitsvektor(ref, OhneBewegung, w0))
    return;
  if (!IstBogenband(band)) {
    const float entlang = Punkt(w1.Ursprung - wb.Ursprung, wb.X);
    // Only a part going over the end the belt runs to tips; one pushed off
    // a side keeps its pose.
    if (ende * entlang < band.Parameter[0] * 0.5f) return;
    // Clear of the belt's end by half its largest edge and a little more.
    const float f = (GroessteAusdehnung(ref) + band.Parameter[0] + 1.0f) * 0.5f;
    // With a belt 200 long and a largest edge of 20, f is 110.5, so an origin already at 101 moves
    // on by 9.5.
    const D3DXVECTOR3 o = InRahmen(wb.X * (ende * f - entlang), w0);
    e.Verschiebung[0] += RundeFuenfStellen(o.x);
    e.Verschiebung[1] += RundeFuenfStellen(o.y);
    e.Verschiebung[2] += RundeFuenfStellen(o.z);
  }
  // A quarter turn across the belt.
  const D3DXVECTOR3 ea[3] = {w0.X, w0.Y, w0.Z};
  bool gedreht = false;
  const float gx = RundeZweiStellen(wb.X.x), gz = RundeZweiStellen(wb.X.z);
  // A belt along world X turns the element about whichever of its own axes lies along world Z; an
  // axis pointing the other way takes the opposite sign. Without such an axis, to two decimals, no
  // turn happens here.
  if (gx != 0.0f) {
    const float sg = (gx > 0 ? 1.0f : -1.0f) * ende;
    for (int a = 0; a < 3 && !gedreht; ++a) {
      const float z = RundeZweiStellen(ea[a].z);
      if (z == 1.0f)
        e.Verdrehung[a] += sg * 90.0f, gedreht = true;
      else if (z == -1.0f)
        e.Verdrehung[a] -= sg * 90.0f, gedreht = true;
    }
  }
  if (!gedreht && gz != 0.0f) {
    const float sg = (gz > 0 ? 1.0f : -1.0f) * ende;
    for (int a = 0; a < 3 && !gedreht; ++a) {
      const float x = RundeZweiStellen(ea[a].x);
      if (x == 1.0f)
        e.Verdrehung[a] -= sg * 90.0f, gedreht = true;
      else if (x == -1.0f)
        e.Verdrehung[a] += sg * 90.0f, gedreht = true;
    }
  }
}

template void Stationssimulation::KippeVomBand(Koerperdaten&, Elementverweis, Koerperdaten&, const Einheitsvektoren&);
template void Stationssimulation::KippeVomBand(Komponentendaten&, Elementverweis, Koerperdaten&,
                                               const Einheitsvektoren&);
