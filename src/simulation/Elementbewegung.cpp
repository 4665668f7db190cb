// Element motion: the linear and circular moves with their collision checks,
// the pushes of free elements with the clamp that ends them, the sensor rays
// of bodies and components and the contact test of an element and its part.

#include "model/CollisionLog.h"
#include "model/Speicheranlage.h"
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

namespace {

// Place of the element in a pile of the station (0 the bottom), -1 for none.
int Stapelplatz(int station, Elementverweis e) {
  const Stationsdaten* st = StationVon(station);
  if (!st || e == KeinVerweis) return -1;
  const int n = std::clamp(st->Stapelanzahl, 0, st->Stapelliste.Groesse());
  for (int p = 0; p < n; ++p) {
    const Stapel& s = st->Stapelliste[p];
    const int g = std::clamp(s.Gliederanzahl, 0, MaxStapelglieder);
    for (int i = 0; i < g; ++i)
      if (s.Glieder[i] == e) return i;
  }
  return -1;
}

bool Stapelglied(int station, Elementverweis e) { return Stapelplatz(station, e) >= 0; }

// The motion fields a body and a component share.
struct Bewegungsfelder {
  float* Versatz = nullptr;
  float* Eigendrehung = nullptr;
  const float* Drehpunkt = nullptr;
  std::int32_t* Geklemmt = nullptr;
  std::int32_t* Gegriffen = nullptr;
  Elementverweis* Schieber = nullptr;
  std::int32_t* Schieberanzahl = nullptr;
  Elementverweis* Halter = nullptr;
  Elementverweis Mutter = KeinVerweis;
  std::uint32_t Flags = 0;
};

template <class E>
Bewegungsfelder FelderVon(E& e) {
  return {e.Versatz,  e.Eigendrehung,    e.Drehpunkt, &e.Geklemmt, &e.Gegriffen,
          e.Schieber, &e.Schieberanzahl, &e.Halter,   e.Mutter,    e.Flags};
}

bool Felder(int station, Elementverweis e, Bewegungsfelder& f) {
  if (auto* k = KoerperVon(station, e)) {
    f = FelderVon(*k);
    return true;
  }
  if (auto* c = KomponenteVon(station, e)) {
    f = FelderVon(*c);
    return true;
  }
  return false;
}

bool SenkrechtNachUnten(const float d[3]) { return d[0] == 0.0f && d[1] == -1.0f && d[2] == 0.0f; }

D3DXVECTOR3 Drehzentrum(const Einheitsvektoren& w, const float drehpunkt[3]) {
  return w.Ursprung + w.X * drehpunkt[0] + w.Y * drehpunkt[1] + w.Z * drehpunkt[2];
}

// Whether the hit counts for a ray of the sensor kind: infrared (4) and
// magnetic (5) need an emitting body or owner.
bool StrahlartTrifft(int station, int koerper, int art) {
  if (art != 4 && art != 5) return true;
  auto sendet = [art](const auto& x) { return art == 4 ? x.Infrarot != 0 : x.Magnetfeld != 0; };
  const Koerperdaten* k = KoerperVon(station, koerper);
  if (!k) return false;
  if (sendet(*k)) return true;
  if (const Komponentendaten* m = KomponenteVon(station, k->Mutter); m && sendet(*m)) return true;
  const Komponentendaten* o = KomponenteVon(station, Oberste(station, koerper));
  return o && sendet(*o);
}

// Distance from the axis line through w along a of the box corner farthest
// from it; 0 for an empty box.
float AbstandVonAchse(const float box[6], const D3DXVECTOR3& w, const D3DXVECTOR3& a) {
  if (!(box[0] <= box[3])) return 0.0f;
  const float al = Laenge(a);
  float weiteste = 0.0f;
  for (int i = 0; i < 8; ++i) {
    D3DXVECTOR3 d = D3DXVECTOR3(box[(i & 1) ? 3 : 0], box[(i & 2) ? 4 : 1], box[(i & 4) ? 5 : 2]) - w;
    if (al > 0.0f) d = d - a * (Punkt(d, a) / (al * al));
    weiteste = std::max(weiteste, Laenge(d));
  }
  return std::isfinite(weiteste) ? weiteste : 0.0f;
}

}  // namespace

void Stationssimulation::Protokolliere(Elementverweis haupt, Elementverweis objekt, float abstand,
                                       const float richtung[3]) {
  if (ProtokollOffen && Beziehungen.Protokoll)
    Beziehungen.Protokoll->FuegeEintragHinzu(ProtokollLinearkollision, haupt, objekt, abstand, richtung);
}

// ---- checks ----------------------------------------------------------------------

int Stationssimulation::PruefeElementLinear(Elementverweis e, const float schritt[3], float& frei, int filter) {
  frei = Unendlich;
  if (IstKoerper(e)) return PruefeLinearbewegungKoerper(e, schritt, frei, filter);
  if (IstKomponente(e)) return PruefeLinearbewegungKomponente(KomponentenIndex(e), schritt, frei, filter);
  return -1;
}

int Stationssimulation::PruefeLinearbewegungKoerper(int koerper, const float v[3], float& frei, int filter) {
  frei = Unendlich;
  const int b = Abfrage().PruefeLinear(station_, koerper, v, frei, filter);
  if (b >= 0 && Stapelglied(station_, b)) {
    frei = Unendlich;
    return -1;
  }
  if (Tastbetrieb) return b;
  return PruefeMitgefuehrte(koerper, v, b, frei, false);
}

int Stationssimulation::PruefeLinearbewegungKomponente(int komponente, const float v[3], float& frei, int filter) {
  frei = Unendlich;
  Komponentendaten* c = Komponente(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return -1;
  const Elementverweis selbst = KomponentenVerweis(komponente);
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == selbst) continue;
    float f = Unendlich;
    ++schiebetiefe_;
    const int b = IstKomponente(m) ? PruefeLinearbewegungKomponente(KomponentenIndex(m), v, f, filter)
                                   : PruefeLinearbewegungKoerper(m, v, f, filter);
    --schiebetiefe_;
    if (!(f < frei)) continue;
    frei = f;
    treffer = b;
    if (treffer >= 0 && Stapelglied(station_, treffer)) {
      frei = Unendlich;
      treffer = -1;
      continue;
    }
    if (frei > Haltabstand) continue;
    // At contact: a blocker ahead of the member ends the scan, one behind
    // the motion does not hold it.
    Einheitsvektoren wm, wb;
    if (treffer >= 0 && Beziehungen.ErmittleEinheitsvektor(m, MitBewegung, wm) &&
        Beziehungen.ErmittleEinheitsvektor(treffer, MitBewegung, wb) && Punkt(V(v), wb.Ursprung - wm.Ursprung) > 0.0f)
      break;
    frei = Unendlich;
    treffer = -1;
  }
  if (frei > Haltabstand) treffer = PruefeMitgefuehrte(selbst, v, treffer, frei, true);
  return treffer;
}

int Stationssimulation::PruefeMitgefuehrte(Elementverweis mover, const float v[3], int treffer, float& frei,
                                           bool komponente) {
  if (schiebetiefe_ >= Kettengrenze) return treffer;
  // Most movers carry nothing: look for one element mounted on it before
  // the list is built.
  const int basen = std::min(Beziehungen.Basislistenanzahl, Beziehungen.Basisliste.Groesse());
  bool traegt = false;
  for (int i = 0; i < basen && !traegt; ++i) traegt = BasisVon(station_, Beziehungen.Basisliste[i]) == mover;
  if (!traegt) return treffer;
  Beziehungen.GetAssociatedElements(mover);
  const int n = std::min(Beziehungen.Assoziiertenanzahl, Beziehungen.Assoziiertenliste.Groesse());
  if (n <= 0) return treffer;
  // The nested checks fill the list anew.
  const std::vector<Elementverweis> mitgefuehrt(&Beziehungen.Assoziiertenliste[0],
                                                &Beziehungen.Assoziiertenliste[0] + n);
  const Elementverweis oben = Oberste(station_, mover);
  const float schritt = Laenge(V(v));
  for (const Elementverweis e : mitgefuehrt) {
    Bewegungsfelder f;
    if (!Felder(station_, e, f) || !(f.Flags & FlagFrei)) continue;
    if (komponente && *f.Geklemmt) continue;
    float f2 = Unendlich;
    ++schiebetiefe_;
    const int b2 = PruefeElementLinear(e, v, f2, 1);
    --schiebetiefe_;
    if (b2 < 0) continue;
    const Elementverweis t2 = Oberste(station_, b2);
    // The mover itself, what rides on it too and the piles hold nothing back.
    if (t2 == KeinVerweis || t2 == oben || t2 == mover || GetragenVon(station_, b2, oben) ||
        Stapelglied(station_, t2) || IstFrei(station_, t2))
      continue;
    // Only an obstacle it meets within this step.
    if (!(f2 < schritt)) continue;
    if (*f.Gegriffen || *f.Geklemmt) {
      frei = f2;
      return b2;
    }
    // Stripped off: it stays behind while the mover goes on.
    Umhaengen(e, KeinVerweis);
  }
  return treffer;
}

int Stationssimulation::PruefeCircularbewegung(int koerper, const float achse[3], float& frei, int filter) {
  frei = Unendlich;
  const int b = Abfrage().PruefeCircular(station_, koerper, achse, frei, filter);
  if (b >= 0 && Stapelglied(station_, b)) {
    frei = Unendlich;
    return -1;
  }
  return b;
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
      b = PruefeCircularbewegung(m, achse, f, filter);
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

// ---- pushers and the clamp -----------------------------------------------------------

bool Stationssimulation::MerkeSchieber(Elementverweis t, Elementverweis schieber, bool drehung) {
  Bewegungsfelder f;
  if (!Felder(station_, t, f)) return false;
  int& anzahl = *f.Schieberanzahl;
  anzahl = std::clamp(anzahl, 0, MaxSchieber);
  // A full list keeps its pushers; the new one still takes part in the clamp.
  const bool voll = anzahl == MaxSchieber;
  if (!voll) f.Schieber[anzahl++] = schieber;
  const int ketten = anzahl + (voll ? 1 : 0);
  if (ketten < (drehung ? 1 : 2)) return true;
  constexpr int raum = Elementbeziehungen::MutterkettenRaum;
  Feld<Elementverweis> kopie;
  if (!LegeFeldAn(kopie, (MaxSchieber + 1) * raum)) {
    const char* marke = drehung ? (IstKomponente(t) ? "BewegeKoerperCircular:2" : "BewegeKoerperCircular:4")
                                : (IstKomponente(t) ? "BewegeKoerperLinear:2" : "BewegeKoerperLinear:4");
    MeldeSpeicherfehler(1, marke);
    return false;
  }
  int laenge[MaxSchieber + 1] = {};
  for (int i = 0; i < ketten; ++i) {
    Beziehungen.ErmittleMutter(i < anzahl ? f.Schieber[i] : schieber);
    laenge[i] = std::clamp(Beziehungen.Mutterkettenanzahl, 0, raum);
    for (int j = 0; j < laenge[i]; ++j) kopie[i * raum + j] = Beziehungen.Mutterkette[j];
  }
  // The first owner two chains share, each chain also against itself.
  for (int i = 0; i < ketten; ++i)
    for (int j = i; j < ketten; ++j)
      for (int a = 0; a < laenge[i]; ++a)
        for (int b = 0; b < laenge[j]; ++b) {
          const Elementverweis gemeinsam = kopie[i * raum + a];
          if (gemeinsam != kopie[j * raum + b]) continue;
          *f.Geklemmt = 1;
          *f.Halter = gemeinsam;
          if (!drehung)
            if (auto* c = KomponenteVon(station_, gemeinsam)) c->HaeltFest = 1;
          return true;
        }
  return true;
}

// ---- moves -------------------------------------------------------------------------------

bool Stationssimulation::BewegeKoerperLinear(Elementverweis e, float s, const float welt[3], const float lokal[3]) {
  Bewegungsfelder f;
  if (!(s > 0.0f) || !Felder(station_, e, f) || *f.Geklemmt) return false;
  if (auto* m = KomponenteVon(station_, f.Mutter); m && m->HaeltFest) return false;
  const float v[3] = {welt[0] * s, welt[1] * s, welt[2] * s};
  float frei = Unendlich;
  int b = PruefeElementLinear(e, v, frei, IstKomponente(e) ? 1 : 0);
  Elementverweis t = b >= 0 ? Oberste(station_, b) : KeinVerweis;
  if (b >= 0) {
    const Koerperdaten* hb = KoerperVon(station_, b);
    // A running belt does not stop a move across it; what rides on the mover
    // and the upper parts of a pile do not stop it either.
    const bool band = hb && (hb->Bandlauf[0] || hb->Bandlauf[1]) && RundeFuenfStellen(welt[1]) == 0.0f;
    const bool reitet = IstFrei(station_, t) && Oberste(station_, BasisVon(station_, t)) == e;
    if (band || reitet || Stapelplatz(station_, t) >= 1) {
      b = -1;
      t = KeinVerweis;
      frei = Unendlich;
    }
  }
  // Something carried by the mover moves with it: it holds the mover back
  // only when it is free and cannot make the step itself.
  if (b >= 0 && frei <= Haltabstand && GetragenVon(station_, b, e)) {
    if (IstFrei(station_, t)) {
      float ft = Unendlich;
      PruefeElementLinear(t, v, ft, IstKomponente(t) ? 1 : 0);
      if (Haltabstand + s >= ft) return false;
    }
    frei = s;
  }
  if (frei > Haltabstand) {
    const float d = std::min(s, frei);
    for (int i = 0; i < 3; ++i) f.Versatz[i] += lokal[i] * d;
    MarkiereBewegt(station_, e);
    Neuzeichnen(e);
    bewegt_ = true;
    Protokolliere(e, b, frei, welt);
    return true;
  }
  if (b < 0) return true;
  // At contact: push the free element in the way, never straight down.
  Bewegungsfelder ft;
  if (!Felder(station_, t, ft) || *ft.Geklemmt || !(ft.Flags & FlagFrei) || SenkrechtNachUnten(welt) ||
      !SchiebenErlaubt || schubtiefe_ >= Schubgrenze)
    return false;
  Einheitsvektoren r;
  if (!Beziehungen.ErmittleEinheitsvektor(t, BewegungDerBasen, r)) return false;
  const D3DXVECTOR3 o = InRahmen(V(welt), r);
  const float ol[3] = {o.x, o.y, o.z};
  ++schubtiefe_;
  const bool geschoben = BewegeKoerperLinear(t, s, welt, ol);
  --schubtiefe_;
  if (!geschoben) {
    MerkeSchieber(t, e, false);
    return false;
  }
  Protokolliere(e, t, frei, welt);
  Neuzeichnen(t);
  if (wiederholtiefe_ >= Schubgrenze) return false;
  ++wiederholtiefe_;
  const bool ok = BewegeKoerperLinear(e, s, welt, lokal);
  --wiederholtiefe_;
  return ok;
}

bool Stationssimulation::BewegeKoerperCircular(Elementverweis e, float grad, int achse, const float welt[3]) {
  Bewegungsfelder f;
  if (grad == 0.0f || achse < 0 || achse > 2 || !Felder(station_, e, f)) return false;
  const float a[3] = {welt[0] * grad, welt[1] * grad, welt[2] * grad};
  Einheitsvektoren w;
  if (!Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, w)) return false;
  const D3DXVECTOR3 zentrum = Drehzentrum(w, f.Drehpunkt);
  float frei = Unendlich;
  int b = -1;
  if (IstKomponente(e)) {
    const float z[3] = {zentrum.x, zentrum.y, zentrum.z};
    b = PruefeCircularKomponente(KomponentenIndex(e), z, a, frei, 1);
  } else {
    b = PruefeCircularbewegung(e, a, frei, 0);
  }
  const float betrag = std::fabs(grad);
  const Elementverweis t = b >= 0 ? Oberste(station_, b) : KeinVerweis;
  if (b >= 0 && frei <= Haltabstand && GetragenVon(station_, b, e)) {
    if (IstFrei(station_, t)) {
      float ft = Unendlich;
      PruefeElementLinear(t, a, ft, IstKomponente(t) ? 1 : 0);
      if (Haltabstand + betrag >= ft) return false;
    }
    frei = betrag;
  }
  if (frei > Haltabstand) {
    f.Eigendrehung[achse] += betrag <= std::fabs(frei) ? grad : std::copysign(std::fabs(frei), grad);
    MarkiereBewegt(station_, e);
    Neuzeichnen(e);
    bewegt_ = true;
    return true;
  }
  Bewegungsfelder ft;
  if (b < 0 || !Felder(station_, t, ft) || !(ft.Flags & FlagFrei) || !SchiebenErlaubt) return true;
  // The push along the arc: where the turn takes the pushed element's origin,
  // across the radius, by the arc length at that radius.
  Einheitsvektoren wt, nachher;
  if (!Beziehungen.ErmittleEinheitsvektor(t, MitBewegung, wt)) return true;
  const float vorher = f.Eigendrehung[achse];
  f.Eigendrehung[achse] = vorher + grad;
  const bool gedreht = Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, nachher);
  f.Eigendrehung[achse] = vorher;
  const D3DXVECTOR3 radius = wt.Ursprung - zentrum;
  const float r = Laenge(radius);
  if (!gedreht || !(r > 0.0f)) return MerkeSchieber(t, e, true);
  const D3DXVECTOR3 q = InRahmen(wt.Ursprung - w.Ursprung, w);
  D3DXVECTOR3 weg = nachher.Ursprung + nachher.X * q.x + nachher.Y * q.y + nachher.Z * q.z - wt.Ursprung;
  // Across the radius and along no part of the axis.
  const D3DXVECTOR3 ru = radius * (1.0f / r);
  weg = weg - ru * Punkt(weg, ru);
  const D3DXVECTOR3 au = V(welt);
  if (const float al = Laenge(au); al > 0.0f) weg = weg - au * (Punkt(weg, au) / (al * al));
  const float wl = Laenge(weg);
  if (!(wl > 0.0f)) return MerkeSchieber(t, e, true);
  weg = weg * (1.0f / wl);
  const float richtung[3] = {weg.x, weg.y, weg.z};
  // The arc at the pushed element's point farthest from the axis: pushed by
  // the arc at its origin alone, its outer corners stay in the turn's way.
  float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
  if (const Koerperdaten* kt = KoerperVon(station_, t))
    OrdneBox(kt->Weltbox, box, box + 3);
  else if (IstKomponente(t))
    ErmittleAusdehnungUndMasse(KomponentenIndex(t), box);
  const float aussen = std::max(r, AbstandVonAchse(box, zentrum, V(welt)));
  const float laenge = aussen * betrag * 2.0f * 3.1415927f / 360.0f + 0.01f;
  Einheitsvektoren rt;
  if (!Beziehungen.ErmittleEinheitsvektor(t, BewegungDerBasen, rt)) return true;
  const D3DXVECTOR3 o = InRahmen(weg, rt);
  const float ol[3] = {o.x, o.y, o.z};
  auto schiebe = [&]() {
    if (schubtiefe_ >= Schubgrenze) return false;
    ++schubtiefe_;
    const bool ok = BewegeKoerperLinear(t, laenge, richtung, ol);
    --schubtiefe_;
    return ok;
  };
  if (!*ft.Geklemmt && schiebe()) {
    Neuzeichnen(t);
    if (wiederholtiefe_ >= Schubgrenze) return false;
    ++wiederholtiefe_;
    const bool ok = BewegeKoerperCircular(e, grad, achse, welt);
    --wiederholtiefe_;
    return ok;
  }
  schiebe();
  return MerkeSchieber(t, e, true);
}

// ---- rays and contact ----------------------------------------------------------------------

int Stationssimulation::Strahl(Elementverweis e, const float richtung[3], const float ursprung[3], float& abstand,
                               int art) {
  abstand = Unendlich;
  if (IstKoerper(e)) return Abfrage().RayCast(station_, e, richtung, ursprung, abstand, art);
  if (IstKomponente(e)) return ErmittleAbstandKomponente(KomponentenIndex(e), richtung, abstand, art);
  return -1;
}

int Stationssimulation::ErmittleAbstandKomponente(int komponente, const float richtung[3], float& abstand, int art) {
  abstand = Unendlich;
  Komponentendaten* c = Komponente(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return -1;
  const Elementverweis selbst = KomponentenVerweis(komponente);
  const Elementverweis oben = Oberste(station_, selbst);
  int treffer = -1;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n && abstand > Haltabstand; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == selbst) continue;
    float d = Unendlich;
    int b = -1;
    if (IstKomponente(m)) {
      ++schiebetiefe_;
      b = ErmittleAbstandKomponente(KomponentenIndex(m), richtung, d, art);
      --schiebetiefe_;
    } else {
      Einheitsvektoren w;
      if (!Beziehungen.ErmittleEinheitsvektor(m, MitBewegung, w)) continue;
      const float o[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
      // Every body: an infrared or magnetic sensor asks for an emitting one below.
      b = Abfrage().RayCast(station_, m, richtung, o, d, (art & 0xFFFF) == StrahlartMagnet ? art : StrahlartAlle);
      if (b >= 0 && !StrahlartTrifft(station_, b, art)) continue;
    }
    // A member of the component itself is no target.
    if (b >= 0 && Oberste(station_, b) == oben) continue;
    if (b >= 0 && d < abstand) {
      abstand = d;
      treffer = b;
    }
  }
  return treffer;
}

bool Stationssimulation::PruefeKontakt(Elementverweis e, Elementverweis teil) {
  // The element hit by the ray from von along y (its topmost owner), -1 for none.
  auto getroffen = [&](Elementverweis von, float y) {
    Einheitsvektoren w;
    if (!Beziehungen.ErmittleEinheitsvektor(von, MitBewegung, w)) return KeinVerweis;
    const float r[3] = {0.0f, y, 0.0f};
    const float o[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
    float d = Unendlich;
    const int b = Strahl(von, r, o, d, StrahlartAlle);
    return b >= 0 ? b : KeinVerweis;
  };
  const auto ist = [&](Elementverweis treffer, Elementverweis x) {
    return treffer != KeinVerweis && (treffer == x || Oberste(station_, treffer) == x);
  };
  if (ist(getroffen(e, 1.0f), teil)) return true;
  return teil != KeinVerweis && ist(getroffen(teil, -1.0f), e);
}
