#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

int Stationssimulation::PruefeElementLinear(Elementverweis e, const float schritt[3], float& frei, int filter) {
  frei = Unendlich;
  if (IstKoerper(e)) return Abfrage().PruefeLinear(station_, e, schritt, frei, filter);
  Komponentendaten* c = KomponenteVon(station_, e);
  if (!c) return -1;
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == e) continue;
    float f = Unendlich;
    const int b = IstKomponente(m) ? (++schiebetiefe_ < Kettengrenze ? PruefeElementLinear(m, schritt, f, 1) : -1)
                                   : Abfrage().PruefeLinear(station_, m, schritt, f, 1);
    if (IstKomponente(m)) --schiebetiefe_;
    if (b >= 0 && IstImStapel(station_, b)) continue;
    if (f < frei) {
      frei = f;
      treffer = b;
    }
  }
  return treffer;
}

bool Stationssimulation::BewegeKoerperLinear(Elementverweis e, float s, const float welt[3], const float lokal[3]) {
  if (s <= 0.0f) return false;
  float* versatz = nullptr;
  if (auto* k = KoerperVon(station_, e)) {
    if (k->Mitgenommen) return false;
    if (auto* m = KomponenteVon(station_, k->Mutter); m && m->HaeltFest) return false;
    versatz = k->Versatz;
  } else if (auto* c = KomponenteVon(station_, e)) {
    if (c->Mitgenommen) return false;
    versatz = c->Versatz;
  } else {
    return false;
  }
  const float v[3] = {welt[0] * s, welt[1] * s, welt[2] * s};
  float frei = Unendlich;
  int b = PruefeElementLinear(e, v, frei, IstKomponente(e) ? 1 : 0);
  // Up to two pushes: take the free element in the way along, then look again.
  for (int versuch = 0; b >= 0 && frei < s && versuch < 2; ++versuch) {
    const Koerperdaten* hb = KoerperVon(station_, b);
    const Elementverweis t = Oberste(station_, b);
    if (hb->Bandlauf[0] || hb->Bandlauf[1]) {
      if (RundeFuenfStellen(welt[1]) == 0.0f) {
        b = -1;
        frei = Unendlich;
        break;
      }
    }
    if (IstFrei(station_, t) && Oberste(station_, BasisVon(station_, t)) == e) {
      b = -1;
      frei = Unendlich;
      break;
    }
    if (!IstFrei(station_, t) || !Mitnahmeerlaubt || !SchiebenErlaubt || schiebetiefe_ >= 4) break;
    const Elementverweis mover = Oberste(station_, e);
    if (IstKomponente(mover)) {
      // A component takes the part along until its drive lets go.
      Komponentendaten* mc = KomponenteVon(station_, mover);
      if (auto* tk = KoerperVon(station_, t)) {
        tk->Mitgenommen = 1;
        tk->Mitnehmer = mover;
      } else if (auto* tc = KomponenteVon(station_, t)) {
        tc->Mitgenommen = 1;
        tc->Mitnehmer = mover;
      }
      mc->HaeltFest = 1;
      Umhaengen(t, mover);
    } else {
      Einheitsvektoren r;
      if (!Beziehungen.ErmittleEinheitsvektor(t, OhneBewegung, r)) break;
      const D3DXVECTOR3 o = InRahmen(V(welt), r);
      const float ol[3] = {o.x, o.y, o.z};
      ++schiebetiefe_;
      BewegeKoerperLinear(t, s - frei, welt, ol);
      --schiebetiefe_;
    }
    b = PruefeElementLinear(e, v, frei, IstKomponente(e) ? 1 : 0);
  }
  const float d = std::min(s, frei);
  if (d <= Haltabstand) return false;
  for (int i = 0; i < 3; ++i) versatz[i] += lokal[i] * d;
  MarkiereBewegt(station_, e);
  if (IstKoerper(e))
    Beziehungen.TransformiereKoerperInWelt(e);
  else
    Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(e));
  Beziehungen.TransformiereAssoziierteInWelt(e);
  bewegt_ = true;
  return true;
}

bool Stationssimulation::BewegeKoerperCircular(Elementverweis e, float grad, int achse, const float welt[3]) {
  if (grad == 0.0f || achse < 0 || achse > 2) return false;
  float* drehung = nullptr;
  const float a[3] = {welt[0] * grad, welt[1] * grad, welt[2] * grad};
  float frei = Unendlich;
  if (auto* k = KoerperVon(station_, e)) {
    if (k->Mitgenommen) return false;
    drehung = k->Eigendrehung;
    Abfrage().PruefeCircular(station_, e, a, frei, 0);
  } else if (auto* c = KomponenteVon(station_, e)) {
    if (c->Mitgenommen) return false;
    drehung = c->Eigendrehung;
    // The members turn about the component's pivot in the world.
    Einheitsvektoren w;
    if (!Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, w)) return false;
    const D3DXVECTOR3 m = w.Ursprung + w.X * c->Drehpunkt[0] + w.Y * c->Drehpunkt[1] + w.Z * c->Drehpunkt[2];
    const float zentrum[3] = {m.x, m.y, m.z};
    PruefeCircularKomponente(KomponentenIndex(e), zentrum, a, frei, 1);
  } else {
    return false;
  }
  if (frei < std::fabs(grad)) grad = grad < 0 ? -frei : frei;
  if (std::fabs(grad) <= Haltabstand) return false;
  drehung[achse] += grad;
  MarkiereBewegt(station_, e);
  Neuzeichnen(e);
  bewegt_ = true;
  return true;
}

int Stationssimulation::PruefeCircularKomponente(int komponente, const float zentrum[3], const float achse[3],
                                                 float& frei, int filter) {
  Komponentendaten* c = Komponente(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return -1;
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n && frei > Haltabstand; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    float f = Unendlich;
    int b = -1;
    if (IstKomponente(m)) {
      if (KomponentenIndex(m) == komponente) continue;
      ++schiebetiefe_;
      b = PruefeCircularKomponente(KomponentenIndex(m), zentrum, achse, f, filter);
      --schiebetiefe_;
    } else if (Koerperdaten* k = KoerperVon(station_, m)) {
      // The pivot as a world offset from the body's box centre, for this test only.
      float gesichert[3];
      std::memcpy(gesichert, k->Drehpunkt, sizeof gesichert);
      for (int a = 0; a < 3; ++a) k->Drehpunkt[a] = zentrum[a] - (k->Weltbox[a] + k->Weltbox[a + 3]) * 0.5f;
      Kollisionsabfrage& q = Abfrage();
      q.DrehpunktInKoerperachsen = 0;
      b = q.PruefeCircular(station_, m, achse, f, filter);
      q.DrehpunktInKoerperachsen = 1;
      std::memcpy(k->Drehpunkt, gesichert, sizeof gesichert);
    }
    if (f < frei) {
      frei = f;
      treffer = b;
    }
  }
  return treffer;
}

int Stationssimulation::Strahl(Elementverweis e, const float richtung[3], const float ursprung[3], float& abstand,
                               int art) {
  abstand = Unendlich;
  if (IstKoerper(e)) return Abfrage().RayCast(station_, e, richtung, ursprung, abstand, art);
  Komponentendaten* c = KomponenteVon(station_, e);
  if (!c || schiebetiefe_ >= Kettengrenze) return -1;
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n && abstand > Kontaktabstand; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == e) continue;
    float d = Unendlich;
    int b = -1;
    if (IstKomponente(m)) {
      ++schiebetiefe_;
      b = Strahl(m, richtung, ursprung, d, art);
      --schiebetiefe_;
    } else {
      Einheitsvektoren w;
      if (!Beziehungen.ErmittleEinheitsvektor(m, MitBewegung, w)) continue;
      const float o[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
      b = Abfrage().RayCast(station_, m, richtung, o, d, art);
    }
    // A member of the component itself is no target.
    if (b >= 0 && Oberste(station_, b) == Oberste(station_, e)) continue;
    if (b >= 0 && d < abstand) {
      abstand = d;
      treffer = b;
    }
  }
  return treffer;
}

bool Stationssimulation::PruefeKontakt(Elementverweis e, Elementverweis teil) {
  auto box = [&](Elementverweis x, float lo[3], float hi[3]) {
    if (auto* k = KoerperVon(station_, x)) {
      OrdneBox(k->Weltbox, lo, hi);
      return true;
    }
    if (IstKomponente(x)) {
      float b[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
      ErmittleAusdehnungUndMasse(KomponentenIndex(x), b);
      for (int i = 0; i < 3; ++i) lo[i] = b[i], hi[i] = b[i + 3];
      return b[3] >= b[0];
    }
    return false;
  };
  float alo[3], ahi[3], blo[3], bhi[3];
  if (!box(e, alo, ahi) || !box(teil, blo, bhi)) return false;
  float luecke = 0.0f;
  for (int i = 0; i < 3; ++i) luecke = std::max({luecke, blo[i] - ahi[i], alo[i] - bhi[i]});
  return luecke <= Kontaktabstand + 1.0f;
}
