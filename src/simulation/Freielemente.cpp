/*
 * Lets loose elements fall, come to rest and ride on belts, and frees them from whatever holds
 * them. FreiesElement deals with stack members first and then tries a step downwards. If that
 * succeeds, the element leaves its base; if not, a probe finds the support, on which it is mounted
 * in one call and conveyed in later ones. Unterlage may replace the probe's answer with a belt
 * below. Freigabe clears the carried and gripped marks that keep FreiesElement from acting, so a
 * released element can fall afterwards.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

template <class E>
void Stationssimulation::FreiesElement(E& e, Elementverweis ref) {
  if (Fallsperre || !(e.Flags & FlagFrei) || e.Mitgenommen || e.Gegriffen || e.Selektiert) return;
  if constexpr (std::is_same_v<E, Koerperdaten>) {
    if (e.Mutter != KeinVerweis) return;
  }
  if (e.Basis != KeinVerweis && IstFrei(station_, e.Basis)) return;
  Einheitsvektoren w;
  // The axes without its own travel give the direction of the fall; where
  // it is includes the travel (a pusher moves it through Versatz).
  Einheitsvektoren lage;
  if (!Beziehungen.ErmittleEinheitsvektor(ref, OhneBewegung, w) ||
      !Beziehungen.ErmittleEinheitsvektor(ref, MitBewegung, lage))
    return;
  // The downward direction in the element's own axes: with its Z axis pointing up, unten is (0, 0,
  // -1). If no axis is vertical to two decimals, it stays zero and the element does not fall.
  D3DXVECTOR3 unten{0, 0, 0};
  const D3DXVECTOR3 achsen[3] = {w.X, w.Y, w.Z};
  for (int a = 0; a < 3; ++a) {
    const float y = RundeZweiStellen(achsen[a].y);
    D3DXVECTOR3 r{0, 0, 0};
    if (y == 1.0f) {
      (&r.x)[a] = -1.0f;
      unten = r;
    } else if (y == -1.0f) {
      (&r.x)[a] = 1.0f;
      unten = r;
    }
  }
  Stationsdaten& st = Stationstabelle[station_];
  const int stapel = std::clamp(st.Stapelanzahl, 0, st.Stapelliste.Groesse());
  for (int s = 0; s < stapel; ++s) {
    Stapel& p = st.Stapelliste[s];
    const int glieder = std::clamp(p.Gliederanzahl, 0, MaxStapelglieder);
    int m = -1;
    for (int g = 0; g < glieder; ++g)
      if (p.Glieder[g] == ref) m = g;
    if (m < 0) continue;
    // The stack is tied once to a support named AUFLAGE and remembers where that stood. dv below
    // is how far the support has moved since, so the stack's area and places travel with it.
    if (p.Kennung == KeinVerweis && e.Basis != KeinVerweis) {
      const char* name = nullptr;
      if (auto* k = KoerperVon(station_, e.Basis))
        name = NameVon(*k);
      else if (auto* c = KomponenteVon(station_, e.Basis))
        name = NameVon(*c);
      Einheitsvektoren wb;
      if (name && std::strcmp(name, "AUFLAGE") == 0 && Beziehungen.ErmittleEinheitsvektor(e.Basis, MitBewegung, wb)) {
        p.Kennung = e.Basis;
        p.Grenzen[0] = wb.Ursprung.x, p.Grenzen[1] = wb.Ursprung.y, p.Grenzen[2] = wb.Ursprung.z;
      }
    }
    float dv[3] = {0, 0, 0};
    Einheitsvektoren ws;
    if (p.Kennung != KeinVerweis && Beziehungen.ErmittleEinheitsvektor(p.Kennung, MitBewegung, ws)) {
      dv[0] = RundeZweiStellen(ws.Ursprung.x - p.Grenzen[0]);
      dv[1] = RundeZweiStellen(ws.Ursprung.y - p.Grenzen[1]);
      dv[2] = RundeZweiStellen(ws.Ursprung.z - p.Grenzen[2]);
    }
    if (m == 0) {
      const float x = lage.Ursprung.x, z = lage.Ursprung.z;
      if (x < p.Grundflaeche[0] + dv[0] || z < p.Grundflaeche[1] + dv[2] || x > p.Grundflaeche[2] + dv[0] ||
          z > p.Grundflaeche[3] + dv[2]) {
        // The bottom member has left the base area, so the others move down one place and the last
        // entry is blanked. The former member 1 counts as the bottom from then on.
        for (int g = 1; g < glieder; ++g) {
          p.Glieder[g - 1] = p.Glieder[g];
          std::memcpy(p.Abstaende[g - 1], p.Abstaende[g], sizeof p.Abstaende[g]);
        }
        p.Glieder[glieder - 1] = KeinVerweis;
        for (float& a : p.Abstaende[glieder - 1]) a = Unendlich;
        p.Gliederanzahl = glieder - 1;
      }
    } else {
      // Higher members are placed, not dropped: with m = 2, a Teilung of 10, a Fusspunkt of 5 and
      // a distance of 40, the shift is 40 - 25 = 15 along the downward axis. Zeroing unten then
      // suppresses the fall.
      const float u[3] = {unten.x, unten.y, unten.z};
      for (int c = 0; c < 3; ++c)
        e.Verschiebung[c] = (p.Abstaende[m][c] - (m * p.Teilung + p.Fusspunkt[c])) * u[c] + dv[c];
      unten = {0, 0, 0};
    }
    if (unten.x == 0.0f && unten.y == 0.0f && unten.z == 0.0f) break;
  }
  // Without a direction only the world pose is refreshed, as the stack step may just have changed
  // Verschiebung.
  if (unten.x == 0.0f && unten.y == 0.0f && unten.z == 0.0f) {
    if (IstKoerper(ref))
      Beziehungen.TransformiereKoerperInWelt(ref);
    else
      Beziehungen.TransformiereKomponenteInWelt(KomponentenIndex(ref));
    return;
  }
  // Both switches stay off through the fall, the probe and a belt step. A return added before the
  // end of the method would leave them off.
  Mitnahmeerlaubt = 0;
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 0;
  const float abwaerts[3] = {0.0f, -1.0f, 0.0f};
  const float lokal[3] = {unten.x, unten.y, unten.z};
  const bool bewegtVorher = bewegt_;
  const bool faellt = BewegeKoerperLinear(ref, Linearfaktor, abwaerts, lokal);
  bewegt_ = bewegtVorher;
  if (faellt) {
    // The old base and its frame are taken before Umhaengen, because KippeVomBand and
    // SetzeQuelleSenkeTeil still need them afterwards.
    const Elementverweis basis = e.Basis;
    if (basis != KeinVerweis) {
      Einheitsvektoren wb;
      Koerperdaten* bandkoerper = KoerperVon(station_, basis);
      const bool bandlage = bandkoerper && Beziehungen.ErmittleEinheitsvektor(basis, MitBewegung, wb);
      Umhaengen(ref, KeinVerweis);
      if (bandlage) KippeVomBand(e, ref, *bandkoerper, wb);
      SetzeQuelleSenkeTeil(ref, basis, 0);
    }
    Neuzeichnen(ref);
  } else {
    const float senkrecht[3] = {0.0f, -Unendlich, 0.0f};
    float frei = Unendlich;
    // A probe: what is mounted on the element stays where it is.
    Tastbetrieb = 1;
    int unter = PruefeElementLinear(ref, senkrecht, frei, IstKomponente(ref) ? 1 : 0);
    Tastbetrieb = 0;
    bool weiter = unter >= 0 && frei <= Kontaktabstand + 1.0f;
    if (weiter) {
      // A free element, or one whose topmost element is free, is refused as support unless the
      // falling element's origin lies above its origin; equal height is refused too.
      const Elementverweis ut = Oberste(station_, unter);
      Einheitsvektoren wu;
      if ((IstFrei(station_, unter) || IstFrei(station_, ut)) &&
          Beziehungen.ErmittleEinheitsvektor(IstFrei(station_, unter) ? unter : ut, MitBewegung, wu) &&
          lage.Ursprung.y <= wu.Ursprung.y)
        weiter = false;
    }
    if (weiter) unter = Unterlage(ref, unter);
    if (weiter) {
      Koerperdaten* uk = Koerper(station_, unter);
      if (unter == e.Basis) {
        if ((uk->FuehrungPlusX || uk->FuehrungMinusX) && !e.FuehrenAngehalten) FoerdereAufBand(ref, unter);
      } else {
        const Eigenschaft* up = ErsteEigenschaft(*uk);
        if (!up || (up->Kategorie != KategorieTranslation && up->Kategorie != KategorieRotation)) {
          // FoerdereAusKurve measures against the old belt, so it must come before Umhaengen.
          // Gleitwinkel is read after the remounting and is the angle to which later belt turns
          // are added.
          if (IstKoerper(e.Basis)) FoerdereAusKurve(ref, e.Basis);
          Umhaengen(ref, unter);
          SetzeQuelleSenkeTeil(ref, unter, 1);
          if (uk->FuehrungPlusX || uk->FuehrungMinusX) e.Gleitwinkel = e.Verdrehung[1];
        }
      }
    }
  }
  Mitnahmeerlaubt = 1;
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 1;
}

namespace {
// Distance along the ray to the body's world mesh; false for a miss.
bool MeshTreffer(const Koerperdaten& k, const D3DXVECTOR3& ursprung, const D3DXVECTOR3& richtung, float& abstand) {
  ID3DXMesh* mesh = k.Render.Weltmesh.get();
  if (!mesh) return false;
  BOOL treffer = FALSE;
  float d = Unendlich;
  if (FAILED(D3DXIntersect(mesh, &ursprung, &richtung, &treffer, nullptr, nullptr, nullptr, &d, nullptr, nullptr)) ||
      !treffer)
    return false;
  abstand = d;
  return true;
}

bool IstBandart(const Eigenschaft* p) {
  return p && p->Kategorie == KategorieAktor && (p->Art == 16 || p->Art == 32 || p->Art == 256 || p->Art == 1024);
}
}  // namespace

// Keeps the probed support if a ray down from the element's origin hits its mesh. Otherwise it
// takes the first belt in list order that is hit at less than its Hoehe, which need not be the
// nearest. Without a frame or such a belt, the probe's answer stands.
int Stationssimulation::Unterlage(Elementverweis e, int unter) {
  Einheitsvektoren w;
  if (!Beziehungen.ErmittleEinheitsvektor(e, MitBewegung, w)) return unter;
  const D3DXVECTOR3 ab{0.0f, -1.0f, 0.0f};
  float d = Unendlich;
  if (const Koerperdaten* uk = Koerper(station_, unter); uk && MeshTreffer(*uk, w.Ursprung, ab, d)) return unter;
  // Straight down misses what holds it (it rests on an edge or a rail): a
  // belt beneath it carries it instead.
  const D3DXVECTOR3 o = IstKomponente(e) ? w.Ursprung + w.X * 2.0f : w.Ursprung;
  const int n = KoerperzahlVon(station_);
  for (int i = 0; i < n; ++i) {
    if (IstKoerper(e) && i == e) continue;
    Koerperdaten& k = Stationstabelle[station_].Koerperliste[i];
    if (!IstBandart(ErsteEigenschaft(k))) continue;
    if (MeshTreffer(k, o, ab, d) && d < Hoehe(i)) return i;
  }
  return unter;
}

// Works in three steps: match the carried mark to its carrier, let go if the gripping base no
// longer sucks, then ask the carrier's members for a release signal.
template <class E>
void Stationssimulation::Freigabe(E& e, Elementverweis ref) {
  auto loese = [&]() {
    Umhaengen(ref, KeinVerweis);
    e.Basis = KeinVerweis;
  };
  if (e.Mitgenommen) {
    if (e.Mitnehmer == KeinVerweis) {
      e.Mitgenommen = 0;
      loese();
    } else if (e.Basis != e.Mitnehmer) {
      Umhaengen(ref, e.Mitnehmer);
    }
  }
  if (e.Gegriffen && e.Basis != KeinVerweis) {
    int saugt = 0;
    if (auto* k = KoerperVon(station_, e.Basis))
      saugt = k->Saugen;
    else if (auto* c = KomponenteVon(station_, e.Basis))
      saugt = c->Saugen;
    if (!saugt) {
      e.Gegriffen = 0;
      loese();
    }
  }
  if (e.Mitgenommen && e.Mitnehmer != KeinVerweis) {
    Komponentendaten* t = KomponenteVon(station_, e.Mitnehmer);
    if (!t) return;
    const int n = std::min(t->Mitgliederanzahl, t->Mitglieder.Groesse());
    for (int i = 0; i < n; ++i) {
      Eigenschaft* q = ErsteEigenschaftVon(station_, t->Mitglieder[i]);
      if (!q) continue;
      // -1 means the member has no say, and only exactly 0 releases. Ausloesung 1 thus lets go
      // when the output reads 0, and 2 when it reads anything else.
      int an = -1;
      switch (q->Ausloesung) {
        case 1:
          an = LeseDigitalAusgang(q->Kennung);
          break;
        case 2:
          an = LeseDigitalAusgang(q->Kennung) == 0;
          break;
        case 10:
        case 11: {
          // Without a callback z stays 0, so 10 releases the element and 11 keeps it.
          int z = 0;
          if (roboterSignale.Befehlszustand)
            z = roboterSignale.Befehlszustand(station_, Beziehungen.ErmittleMutter(t->Mitglieder[i]), q->Kommentar);
          an = q->Ausloesung == 10 ? (z ? 1 : 0) : (z ? 0 : 1);
          break;
        }
        default:
          break;
      }
      if (an != 0) continue;
      t->HaeltFest = 0;
      e.Mitnehmer = KeinVerweis;
      e.Mitgenommen = 0;
      loese();
      break;
    }
  }
}

template void Stationssimulation::FreiesElement(Koerperdaten&, Elementverweis);
template void Stationssimulation::FreiesElement(Komponentendaten&, Elementverweis);
template void Stationssimulation::Freigabe(Koerperdaten&, Elementverweis);
template void Stationssimulation::Freigabe(Komponentendaten&, Elementverweis);
