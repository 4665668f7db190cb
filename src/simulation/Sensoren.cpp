/*
 * Evaluates one sensor property of a body or component and writes its result to the wired input.
 * Most kinds cast a ray from the element's origin along its X axis and judge the body hit by
 * distance and by material, colour or state. Push buttons and switches instead follow the clicked
 * element and move the part itself, while others report mass or the element's own axis position.
 * Digital results go through SchreibeErgebnis, analogue ones through SchreibeAnalogErgebnis on a
 * scale of 0 to 10.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

template <class E>
void Stationssimulation::Sensor(E& e, Elementverweis ref, Eigenschaft& p, const Einheitsvektoren& w) {
  constexpr bool komponente = std::is_same_v<E, Komponentendaten>;
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  const float rx[3] = {w.X.x, w.X.y, w.X.z};
  float d = Unendlich;
  // Each call updates d as a side effect, so the cases must call it before they compare the
  // distance.
  auto strahl = [&](int art) { return Koerper(station_, Strahl(ref, rx, ursprung, d, art)); };
  auto obersteKomponente = [&](Koerperdaten* hb) {
    // Some properties are set on the component that owns the hit body rather than on the body,
    // hence this second lookup.
    return hb ? KomponenteVon(station_, Beziehungen.ErmittleMutter(hb->Index)) : nullptr;
  };
  // For sensors NegGrenze is not a travel limit but the range, and for the mass sensor the
  // full-scale mass.
  const float reichweite = p.NegGrenze;
  switch (p.Art) {
    case 1: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      Komponentendaten* c = obersteKomponente(hb);
      // Contact needs both touching distance and voltage, on the body or on its owning component.
      SchreibeErgebnis(p, hb && d <= Kontaktabstand && (hb->Spannung || (c && c->Spannung)));
      break;
    }
    case 8: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      SchreibeErgebnis(p, hb && IstMetall(hb->Material) && d <= reichweite);
      break;
    }
    case 16: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      SchreibeErgebnis(p, hb && d <= reichweite);
      break;
    }
    case 32: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      SchreibeErgebnis(p, hb && FarbeHell(hb->Farbe) && d <= reichweite);
      break;
    }
    case 64:
    case 128: {
      const bool infrarot = p.Art == 64;
      // Only a magnetic sensor that is a body uses the magnet ray; the other combinations use the
      // general one.
      Koerperdaten* hb = strahl(infrarot || komponente ? StrahlartAlle : StrahlartMagnet);
      Komponentendaten* c = obersteKomponente(hb);
      const bool an =
          hb && ((infrarot ? hb->Infrarot : hb->Magnetfeld) || (c && (infrarot ? c->Infrarot : c->Magnetfeld)));
      SchreibeErgebnis(p, an && d <= reichweite);
      break;
    }
    case 4:
    case 256: {
      // Klickkomponente holds a component index while Klickelement holds a reference, so the
      // comparison differs by type.
      const bool gedrueckt = komponente ? Klickkomponente == KomponentenIndex(ref) : Klickelement == ref;
      // The previous click is stored at the end of each step, so this is true only in the first
      // frame of a changed click.
      const bool neu = komponente ? letzterKlick_[1] != Klickkomponente : letzterKlick_[0] != Klickelement;
      const bool linear = p.PosGrenzeGesetzt == 1;
      // The deflection along or about local Y doubles as the button's memory: 0 means released,
      // anything else pressed.
      float& stellung = linear ? e.Verschiebung[1] : e.Verdrehung[1];
      const float wy[3] = {w.Y.x, w.Y.y, w.Y.z};
      auto druecken = [&]() {
        if (linear) {
          const float lokal[3] = {0, 1, 0};
          BewegeKoerperLinear(ref, p.PosGrenze, wy, lokal);
        } else {
          BewegeKoerperCircular(ref, p.PosGrenze, 1, wy);
        }
      };
      // Reverses the press by the same amount. Setting stellung to exactly 0 removes rounding
      // residue that would otherwise read as pressed, and bewegt_ makes Elementphase transform the
      // element again.
      auto loesen = [&]() {
        if (linear) {
          const float welt[3] = {-wy[0], -wy[1], -wy[2]};
          const float lokal[3] = {0, -1, 0};
          BewegeKoerperLinear(ref, p.PosGrenze, welt, lokal);
        } else {
          BewegeKoerperCircular(ref, -p.PosGrenze, 1, wy);
        }
        stellung = 0.0f;
        bewegt_ = true;
      };
      if (p.Art == 4) {
        if (gedrueckt) {
          SchreibeErgebnis(p, 1);
          // Without this test a held button would travel on by PosGrenze in every frame.
          if (stellung == 0.0f) druecken();
        } else if (!Leertaste) {
          SchreibeErgebnis(p, 0);
          if (stellung != 0.0f) loesen();
        }
      } else if (!gedrueckt || !neu) {
        // One click toggles once: a press held over several frames counts only in its first.
        SchreibeErgebnis(p, stellung != 0.0f);
      } else if (stellung == 0.0f) {
        SchreibeErgebnis(p, 1);
        druecken();
      } else {
        SchreibeErgebnis(p, 0);
        loesen();
      }
      break;
    }
    case 2: {
      strahl(StrahlartAlle);
      float v = 10.0f;
      // Linear in distance: 50 in a range of 200 reads 2.5. Outside the range, or closer than
      // Kontaktabstand, the value stays 10.
      if (d >= Kontaktabstand && d <= reichweite && reichweite > 0.0f) v = d / reichweite * 10.0f;
      SchreibeAnalogErgebnis(p, v);
      break;
    }
    case 512: {
      // The mass includes what is attached; 20 against a full scale of 50 reads 4, and more than
      // full scale reads 10. The check for a positive range protects the division.
      const float m = ErmittleMasseMitAnhang(ref);
      SchreibeAnalogErgebnis(p, m <= reichweite && reichweite > 0.0f ? m / reichweite * 10.0f : 10.0f);
      break;
    }
    case 1024: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      // With no hit in range, or a material other than the three below, the reading stays at 10.
      float v = 10.0f;
      if (hb && d <= reichweite) {
        if (hb->Material == 0)
          v = 0.0f;
        else if (hb->Material == 1)
          v = 3.5f;
        else if (hb->Material == 2)
          v = 2.9f;
      }
      SchreibeAnalogErgebnis(p, v);
      break;
    }
    case 2048:
      SchreibeAnalogErgebnis(p, LeseAchswertLinear(e));
      break;
    case 4096:
      SchreibeAnalogErgebnis(p, LeseAchswertRotation(e));
      break;
    case 8192: {
      Koerperdaten* hb = strahl(StrahlartAlle);
      // A lit lamp would read 20 V; the input range ends at 10 V.
      if (hb && d <= reichweite) SchreibeAnalogErgebnis(p, std::clamp(hb->Leuchtstaerke * 5.0f, 0.0f, 10.0f));
      break;
    }
    default:
      break;
  }
}

// The template body is visible only here, so both types used by Elementphase must be instantiated
// or linking fails.
template void Stationssimulation::Sensor(Koerperdaten&, Elementverweis, Eigenschaft&, const Einheitsvektoren&);
template void Stationssimulation::Sensor(Komponentendaten&, Elementverweis, Eigenschaft&, const Einheitsvektoren&);
