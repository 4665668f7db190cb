/*
 * Works one property of a body or component for a simulation step. Ausloesung evaluates the
 * trigger, and its result is the aktiv value that Achse turns into motion and Aktor into switched
 * states, belts, suction, dimming or RFID transfer. The property itself carries the state between
 * steps: Laufzustand and Taktzahl for cycled axes, Laufverweis for the output behind a signal. The
 * methods are templates over the two element types and are instantiated at the end.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

// Reads "start:length", so "10:8" gives start 10 and length 8. Both numbers must fill their side
// of the colon completely; a blank or trailing letter makes the text invalid. The outputs are
// written only on success.
bool LeseRFIDBereich(const char* text, int& start, int& laenge) {
  if (!text) return false;
  const char* ende = text + std::strlen(text);
  const char* doppelpunkt = std::find(text, ende, ':');
  if (doppelpunkt == ende || doppelpunkt == text || doppelpunkt + 1 == ende) return false;
  int s = 0, l = 0;
  auto a = std::from_chars(text, doppelpunkt, s);
  if (a.ec != std::errc() || a.ptr != doppelpunkt) return false;
  auto b = std::from_chars(doppelpunkt + 1, ende, l);
  if (b.ec != std::errc() || b.ptr != ende) return false;
  if (s < 0 || l <= 0 || s >= SpsGroessePE) return false;
  start = s;
  // The range stays inside the peripheral areas and the element text.
  laenge = std::min({l, SpsGroessePE - s, ElementtextLaenge - 1});
  return true;
}

// Sets sps to 1 only for triggers 1 and 2, which read an output directly; Aktor needs this to
// decide whether it records that output. The sensing triggers take over the Laufverweis of the
// source they find instead.
template <class E>
int Stationssimulation::Ausloesung(E& e, Elementverweis ref, Eigenschaft& p, const Einheitsvektoren& w, int& sps) {
  sps = 0;
  const D3DXVECTOR3 richtungen[6] = {w.X, w.Y, w.Z, -w.X, -w.Y, -w.Z};
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  // Hands the source's output on to this property, so a signal can travel through a chain of
  // elements. Without an output the source counts as on; otherwise it is on only while that output
  // reads 1.
  auto mitQuelle = [&](const Eigenschaft* q) {
    p.Laufverweis = q->Laufverweis;
    return p.Laufverweis == KeineKennung || LeseDigitalAusgang(p.Laufverweis) == 1 ? 1 : 0;
  };
  auto ersterStrahl = [&](float& d) {
    const float r[3] = {w.X.x, w.X.y, w.X.z};
    return Strahl(ref, r, ursprung, d, StrahlartAlle);
  };
  // The sensing range is the NegGrenze of the element's first property, not of p. Without a
  // property it is 0.
  auto reichweite = [&]() {
    const Eigenschaft* erste = ErsteEigenschaft(e);
    return erste ? erste->NegGrenze : 0.0f;
  };
  switch (p.Ausloesung) {
    case 1:
      sps = 1;
      return LeseDigitalAusgang(p.Kennung);
    case 2:
      sps = 1;
      return LeseDigitalAusgang(p.Kennung) == 0 ? 1 : 0;
    case 3: {
      // These three switches change how the following search behaves and must be set back
      // afterwards. That is why the loop below leaves with break and never with return.
      Kontaktmodus = 1;
      Tastbetrieb = 1;
      Abfrage().IgnoriereFreie = 1;
      int aktiv = 0;
      for (int r = 0; r < 6; ++r) {
        // Searched as far as the scene goes, not one step.
        const float schritt[3] = {richtungen[r].x * Unendlich, richtungen[r].y * Unendlich,
                                  richtungen[r].z * Unendlich};
        float frei = Unendlich;
        const int b = PruefeElementLinear(ref, schritt, frei, IstKomponente(ref) ? 1 : 0);
        Koerperdaten* hb = Koerper(station_, b);
        if (!hb) continue;
        const Eigenschaft* q = nullptr;
        // A free body counts only in direction 0, the element's own +X; a fixed one counts in all
        // six. If the body itself supplies no source, its parent component is tried under the same
        // conditions.
        if (hb->Spannung && frei <= 5.0f && (!(hb->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*hb);
        if (!q) {
          Komponentendaten* c = KomponenteVon(station_, Beziehungen.ErmittleMutter(b));
          if (c && c->Spannung && frei <= 5.0f && (!(c->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*c);
        }
        if (q) {
          aktiv = mitQuelle(q);
          break;
        }
      }
      Kontaktmodus = 0;
      Tastbetrieb = 0;
      Abfrage().IgnoriereFreie = 0;
      return aktiv;
    }
    case 4:
    case 5: {
      const bool infrarot = p.Ausloesung == 4;
      // A component passes the trigger number itself as the ray kind, a body passes one of the
      // named kinds.
      const int art = IstKomponente(ref) ? p.Ausloesung : (infrarot ? StrahlartAlle : StrahlartMagnet);
      for (int r = 0; r < 6; ++r) {
        const float richtung[3] = {richtungen[r].x, richtungen[r].y, richtungen[r].z};
        float d = Unendlich;
        const int b = Strahl(ref, richtung, ursprung, d, art);
        Koerperdaten* hb = Koerper(station_, b);
        // A hit at exactly 150 is already too far. The ray reports the nearest body only, so a
        // body without a matching field hides whatever lies behind it in that direction.
        if (!hb || d >= 150.0f) continue;
        const Eigenschaft* q = nullptr;
        const bool an = infrarot ? hb->Infrarot : hb->Magnetfeld;
        if (an && (!infrarot || !(hb->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*hb);
        if (!q) {
          Komponentendaten* c = KomponenteVon(station_, Beziehungen.ErmittleMutter(b));
          const bool can = c && (infrarot ? c->Infrarot : c->Magnetfeld);
          // The rule that free elements count only along +X holds for infrared, not for the
          // magnetic field.
          if (can && (!infrarot || !(c->Flags & FlagFrei) || r == 0)) q = ErsteEigenschaft(*c);
        }
        if (q) return mitQuelle(q);
      }
      return 0;
    }
    case 6:
      return 1;
    case 7:
    case 8:
    case 9: {
      float d = Unendlich;
      Koerperdaten* hb = Koerper(station_, ersterStrahl(d));
      // A hit exactly at the range still counts. Triggers 8 and 9 then also test the material or
      // the colour of the body hit.
      if (!hb || d > reichweite()) return 0;
      if (p.Ausloesung == 8) return IstMetall(hb->Material) ? 1 : 0;
      if (p.Ausloesung == 9) return FarbeHell(hb->Farbe) ? 1 : 0;
      return 1;
    }
    case 10:
    case 11: {
      int z = 0;
      // Without a registered callback z stays 0, so trigger 10 reports off and its inverse,
      // trigger 11, reports on.
      if (roboterSignale.Befehlszustand)
        z = roboterSignale.Befehlszustand(station_, Beziehungen.ErmittleMutter(ref), p.Kommentar) ? 1 : 0;
      return p.Ausloesung == 10 ? z : 1 - z;
    }
    default:
      return 0;
  }
}

// Direction 0 is a single jump by Schritt; the other directions run step by step while aktiv is
// set. When it is not, the axis returns, follows an analog output or releases its cycle latch, in
// this order of choice.
template <class E>
void Stationssimulation::Achse(E& e, Elementverweis ref, Eigenschaft& p, int aktiv, const Einheitsvektoren& w) {
  const bool rotation = p.Kategorie == KategorieRotation;
  int achse = -1, richtung = 0;
  if (!Achsart(p.Art, achse, richtung)) return;
  float* werte = rotation ? e.Verdrehung : e.Verschiebung;
  // A reference into the element. It is written here only for the single jump and for wrapping an
  // unlimited angle; all other motion goes through bewege.
  float& v = werte[achse];
  if (richtung == 0) {
    if (p.Schritt != 0.0f) {
      v += p.Schritt;
      bewegt_ = true;
      // Clearing the step makes the jump happen once, not in every simulation step.
      p.Schritt = 0.0f;
    }
    return;
  }
  const D3DXVECTOR3 weltachsen[3] = {w.X, w.Y, w.Z};
  const float wa[3] = {weltachsen[achse].x, weltachsen[achse].y, weltachsen[achse].z};
  // Moves by d in the + direction (a negative d moves back).
  auto bewege = [&](float d) {
    if (rotation) return BewegeKoerperCircular(ref, d, achse, wa);
    // The linear move takes a positive distance, so the sign goes into both direction vectors. The
    // rotation takes the signed angle as it is.
    const float sg = d < 0 ? -1.0f : 1.0f;
    const float welt[3] = {wa[0] * sg, wa[1] * sg, wa[2] * sg};
    float lokal[3] = {0, 0, 0};
    lokal[achse] = sg;
    return BewegeKoerperLinear(ref, std::fabs(d), welt, lokal);
  };
  // The limit grows with the cycle: with PosGrenze 100 and cycle 2 the axis runs to 200. At 195
  // with a step of 10 the step is cut to 5, and the next call finds nothing left to move.
  const int k = p.Taktzahl < 1 ? 1 : p.Taktzahl;
  const float schritt = (rotation ? Rotationsfaktor : Linearfaktor) * p.Geschwindigkeit;
  // Called once the limit is reached. It counts the cycle up and sets the latch, which blocks
  // motion although the limit has just moved on. Only an inactive step that neither returns nor
  // follows an analog output clears the latch, so each new activation runs one cycle.
  auto takten = [&]() {
    if (!p.Laufzustand && p.Takten == 1) {
      p.Laufzustand = 1;
      p.Taktzahl = k + 1;
    }
  };
  const bool analog = p.Ausloesung == AusloesungAnalogerAusgangSPS;
  // Analog control takes precedence over the return motion.
  const bool zurueck = p.Rueckstellung == 2 && !analog;
  auto analogwert = [&]() { return LeseAnalogAusgang(p.Kennung); };
  if (!rotation) {
    if (richtung > 0) {
      if (aktiv) {
        float d = schritt;
        if (p.PosGrenzeGesetzt == 1 && v + d > k * p.PosGrenze) d = k * p.PosGrenze - v;
        if (d > 0) {
          if (!p.Laufzustand) bewege(d);
        } else {
          takten();
        }
      } else if (zurueck) {
        if (v > 0) {
          float d = schritt;
          // The last return step is shortened to end on the limit: at 3 with a step of 10 and
          // NegGrenze 0 it is 3.
          if (v - d < p.NegGrenze) d = v - p.NegGrenze;
          if (d > 0) bewege(-d);
        }
      } else if (analog) {
        if (ErmittlePartner(p.Kennung) == KeineKennung) return;
        // An analog value of 10 stands for the full limit. With 5 and PosGrenze 200 the target is
        // 100, so from 80 the axis moves 20 in a single call, without regard to the speed.
        const float d = analogwert() * p.PosGrenze / 10.0f - v;
        // Rounding drops tiny remainders that would otherwise cause a move in every step.
        if (RundeFuenfStellen(d) != 0.0f) bewege(d);
      } else {
        p.Laufzustand = 0;
      }
    } else {
      if (aktiv) {
        float d = schritt;
        if (p.NegGrenzeGesetzt == 1 && v - d < k * p.NegGrenze) d = v - k * p.NegGrenze;
        if (d > 0) {
          if (!p.Laufzustand) bewege(-d);
        } else {
          takten();
        }
      } else if (zurueck) {
        if (v < 0) {
          float d = schritt;
          if (v + d > p.PosGrenze) d = p.PosGrenze - v;
          if (d > 0) bewege(d);
        }
      } else if (analog) {
        if (ErmittlePartner(p.Kennung) == KeineKennung) return;
        // The distance is counted in the negative direction: with 5, NegGrenze -200 and a position
        // of -80 the target is -100 and d is 20, moved as -20.
        const float d = v - analogwert() * p.NegGrenze / 10.0f;
        if (RundeFuenfStellen(d) != 0.0f) bewege(-d);
      } else {
        p.Laufzustand = 0;
      }
    }
    return;
  }
  if (richtung > 0) {  // clockwise: the angle falls
    if (aktiv) {
      float d = schritt;
      if (p.PosGrenzeGesetzt == 1) {
        // The limit is kept as a magnitude, because clockwise angles are negative. With 90 in the
        // first cycle, an angle of -85 and a step of 10, the step is cut to 5 and ends at -90.
        p.PosGrenze = std::fabs(p.PosGrenze);
        if (v - d < -(k * p.PosGrenze)) d = v + k * p.PosGrenze;
      } else {
        // Without a limit the angle would grow for ever. fmod keeps the sign, so -370 becomes -10.
        v = std::fmod(v, 360.0f);
      }
      if (d != 0.0f) {
        if (!p.Laufzustand) bewege(-d);
      } else {
        takten();
      }
    } else if (zurueck) {
      if (v < 0) {
        float d = schritt;
        // On the way back the opposite limit, NegGrenze, is the stop.
        if (v + d > p.NegGrenze) d = p.NegGrenze - v;
        bewege(d);
      }
    } else if (analog) {
      if (ErmittlePartner(p.Kennung) == KeineKennung) return;
      // The target is negative here: with 5 and PosGrenze 90 it is -45. From -30 this gives 15,
      // moved as -15.
      const float d = analogwert() * p.PosGrenze / 10.0f + v;
      if (RundeFuenfStellen(d) != 0.0f) bewege(-d);
    } else {
      p.Laufzustand = 0;
    }
  } else {  // counter-clockwise: the angle rises
    if (aktiv) {
      float d = schritt;
      if (p.NegGrenzeGesetzt == 1) {
        // Mirrors the clockwise case, with NegGrenze as the positive end and PosGrenze as the stop
        // of the return motion.
        if (v + d > k * p.NegGrenze) d = k * p.NegGrenze - v;
      } else {
        v = std::fmod(v, 360.0f);
      }
      if (d != 0.0f) {
        if (!p.Laufzustand) bewege(d);
      } else {
        takten();
      }
    } else if (zurueck) {
      if (v > 0) {
        float d = schritt;
        if (v - d < p.PosGrenze) d = v - p.PosGrenze;
        bewege(-d);
      }
    } else if (analog) {
      if (ErmittlePartner(p.Kennung) == KeineKennung) return;
      const float d = analogwert() * p.NegGrenze / 10.0f - v;
      if (RundeFuenfStellen(d) != 0.0f) bewege(d);
    } else {
      p.Laufzustand = 0;
    }
  }
}

// Switches or drives what the property's Art names. It must also be called while aktiv is 0, since
// that is how states are switched off and analog values are followed.
template <class E>
void Stationssimulation::Aktor(E& e, Elementverweis ref, Eigenschaft& p, int aktiv, int sps,
                               const Einheitsvektoren& w) {
  constexpr bool komponente = std::is_same_v<E, Komponentendaten>;
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  auto bandlaenge = [&]() {
    if constexpr (komponente)
      return e.Ausdehnung[0];
    else
      return e.Parameter[0];
  };
  // An active trigger runs the belt at full speed. Otherwise only an analog output can drive it,
  // where a value of 5 gives half speed and 0 or less stops it. An analog output without a partner
  // leaves the flag as it was.
  auto band = [&](int& flag, float sg) {
    float f = 1.0f;
    if (!aktiv) {
      if (p.Ausloesung != AusloesungAnalogerAusgangSPS) {
        flag = 0;
        return;
      }
      if (ErmittlePartner(p.Kennung) == KeineKennung) return;
      f = LeseAnalogAusgang(p.Kennung) / 10.0f;
      if (f <= 0.0f) {
        flag = 0;
        return;
      }
    }
    Fuehrungsfaktor = f;
    const float l = bandlaenge();
    if (l > 0.0f) {
      float& o = e.Bandtexturversatz;
      // The texture moves by the share of the belt length covered in this step and is brought back
      // into 0 to 1. One correction is enough as long as a step is shorter than the belt.
      o += sg * Fuehrungsgeschwindigkeit * Linearfaktor * f / l;
      if (o < 0.0f) o += 1.0f;
      if (o > 1.0f) o -= 1.0f;
    }
    flag = 1;
  };
  switch (p.Art) {
    case 1:
      e.Spannung = aktiv;
      break;
    case 2:
      if constexpr (komponente) {
        // Changing the display walks through all members, so it is done only when the state really
        // changes.
        if (aktiv && !e.Leuchtet)
          SetzeZustandsanzeige(ref, 1, 4.0f);
        else if (!aktiv && e.Leuchtet)
          SetzeZustandsanzeige(ref, 0, 0.0f);
      } else {
        e.Leuchtet = aktiv;
        e.Leuchtstaerke = aktiv ? 4.0f : 0.0f;
      }
      break;
    case 4:
      e.Infrarot = aktiv;
      break;
    case 8:
      e.Magnetfeld = aktiv;
      break;
    case 128:
      e.FuehrenAngehalten = aktiv;
      break;
    case 16:
    case 256:
      band(e.FuehrungPlusX, -1.0f);
      break;
    case 32:
    case 1024:
      band(e.FuehrungMinusX, 1.0f);
      break;
    case 64: {
      if (!aktiv) {
        e.Saugen = 0;
        break;
      }
      const float h = Hoehe(ref);
      const float r[3] = {-w.Y.x, -w.Y.y, -w.Y.z};
      float d = Unendlich;
      const int b = Strahl(ref, r, ursprung, d, StrahlartAlle);
      // The ray starts at the element's origin and runs along its -Y, so half the height is added
      // to the gap allowed. A height of 40 gives 21 plus the contact distance.
      const float reichweite = h * 0.5f + Kontaktabstand + 1.0f;
      if (Koerperdaten* hb = Koerper(station_, b)) {
        // Only a free body that is not already gripped is attached. Otherwise its parent component
        // is tried under the same conditions, so that a part built from several bodies is lifted
        // as a whole.
        if ((hb->Flags & FlagFrei) && d <= reichweite && !hb->Gegriffen) {
          hb->Gegriffen = 1;
          Umhaengen(b, ref);
          bewegt_ = true;
        } else {
          const Elementverweis t = Beziehungen.ErmittleMutter(b);
          Komponentendaten* c = KomponenteVon(station_, t);
          if (c && (c->Flags & FlagFrei) && d <= reichweite && !c->Gegriffen) {
            c->Gegriffen = 1;
            Umhaengen(t, ref);
            bewegt_ = true;
          }
        }
      }
      // The suction counts as on even when nothing was in reach, and the search is repeated in the
      // next step.
      e.Saugen = 1;
      break;
    }
    case 512:
      if constexpr (komponente) {
        if (aktiv) {
          // The brightness rises by 0.01 per call, so going from 0 to 2 takes about 200 calls.
          // Dimmwert is not a field of the component, whereas a body ramps its own Leuchtstaerke.
          if (Dimmwert < 2.0f) Dimmwert += 0.01f;
          SetzeZustandsanzeige(ref, 1, Dimmwert);
          e.Dimmerrampe = 1.0f;
        } else {
          const float wert = LeseAnalogAusgang(p.Kennung) / 5.0f;
          Dimmwert = wert;
          if (wert <= 0.0f) {
            SetzeZustandsanzeige(ref, 0, 0.0f);
            Dimmwert = 0.0f;
            e.Dimmerrampe = 0.0f;
          } else if (e.Dimmerrampe == 0.0f) {
            SetzeZustandsanzeige(ref, 1, wert);
          } else {
            Dimmwert = wert - 0.01f;
            SetzeZustandsanzeige(ref, 1, Dimmwert);
          }
        }
      } else {
        if (aktiv) {
          if (e.Leuchtstaerke < 2.0f) e.Leuchtstaerke = std::min(2.0f, e.Leuchtstaerke + 0.01f);
          // After a ramp the body first fades by 0.01 per call down to 0; only then does the
          // analog value take over.
          e.Dimmerrampe = 1.0f;
        } else if (e.Dimmerrampe == 1.0f && e.Leuchtstaerke > 0.0f) {
          e.Leuchtstaerke = std::max(0.0f, e.Leuchtstaerke - 0.01f);
        } else {
          e.Leuchtstaerke = LeseAnalogAusgang(p.Kennung) / 5.0f;
          e.Dimmerrampe = 0.0f;
        }
      }
      break;
    case 2048:
    case 8192: {
      if (!aktiv) break;
      int start = 0, laenge = 0;
      if (!LeseRFIDBereich(p.Kommentar, start, laenge)) break;
      SpsSpeicher& sp = SpsSpeicherTabelle[station_];
      const bool lesen = p.Art == 8192;
      const float r[3] = {w.X.x, w.X.y, w.X.z};
      if (lesen) {
        // Filled before the ray is cast, so that a read which finds no medium leaves FF in the
        // first bytes instead of the previous data.
        sp.Daten.PE[start] = 0xFF;
        if (start + 1 < SpsGroessePE) sp.Daten.PE[start + 1] = 0xFF;
      }
      float d = Unendlich;
      Koerperdaten* hb = Koerper(station_, Strahl(ref, r, ursprung, d, StrahlartAlle));
      if (!hb) break;
      auto medium = [&](auto& traeger) {
        const int n = Eigenschaftszahl(traeger);
        for (int i = 0; i < n; ++i) {
          const Eigenschaft& q = traeger.Eigenschaften[i];
          if (q.Kategorie != KategorieAktor || q.Art != ArtRFIDMedium) continue;
          if (lesen) {
            std::memcpy(sp.Daten.PE + start, traeger.Text, static_cast<std::size_t>(laenge));
          } else {
            // Bytes behind the written length keep their old content. The last byte is set to zero
            // so that the text always ends.
            std::memcpy(traeger.Text, sp.Daten.PA + start, static_cast<std::size_t>(laenge));
            traeger.Text[ElementtextLaenge - 1] = 0;
          }
        }
      };
      // A body with properties of its own is the only candidate; the parent component is asked
      // only when the body has none.
      if (Eigenschaftszahl(*hb) > 0)
        medium(*hb);
      else if (Komponentendaten* c = KomponenteVon(station_, Beziehungen.ErmittleMutter(hb->Index)))
        medium(*c);
      break;
    }
    default:
      break;
  }
  // Records the element's own output, so that a neighbour sensing it can take the output over in
  // mitQuelle.
  if (aktiv && sps && (p.Art == 1 || p.Art == 2 || p.Art == 4 || p.Art == 8 || p.Art == 128)) p.Laufverweis = p.Kennung;
}

// Both element types are instantiated here because the template bodies are visible only in this
// file. A further element type needs its own lines.
template int Stationssimulation::Ausloesung(Koerperdaten&, Elementverweis, Eigenschaft&, const Einheitsvektoren&, int&);
template int Stationssimulation::Ausloesung(Komponentendaten&, Elementverweis, Eigenschaft&, const Einheitsvektoren&,
                                            int&);
template void Stationssimulation::Achse(Koerperdaten&, Elementverweis, Eigenschaft&, int, const Einheitsvektoren&);
template void Stationssimulation::Achse(Komponentendaten&, Elementverweis, Eigenschaft&, int, const Einheitsvektoren&);
template void Stationssimulation::Aktor(Koerperdaten&, Elementverweis, Eigenschaft&, int, int, const Einheitsvektoren&);
template void Stationssimulation::Aktor(Komponentendaten&, Elementverweis, Eigenschaft&, int, int,
                                        const Einheitsvektoren&);
