/*
 * Derives mass, extent and height from the world boxes of bodies and passes a display state down
 * to the members of a component. Components are walked recursively, and both walks share the depth
 * counter schiebetiefe_, which ends circular memberships at Kettengrenze and has to be restored
 * after each descent.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

// The mass is that of the full world box, so bores and round shapes are not deducted and a tilted
// body can weigh more. A box of 100 by 200 by 50 with density 1000 gives 1.
float KoerperMasse(const Koerperdaten& k) {
  const float* b = k.Weltbox;
  return std::fabs(b[3] - b[0]) * std::fabs(b[4] - b[1]) * std::fabs(b[5] - b[2]) *
         static_cast<float>(Materialdichte(k.Material)) / 1e9f;
}

float LeseAchswertLinear(const Koerperdaten& k) { return Achswert(k, KategorieTranslation, k.Versatz); }
float LeseAchswertLinear(const Komponentendaten& k) { return Achswert(k, KategorieTranslation, k.Versatz); }
float LeseAchswertRotation(const Koerperdaten& k) { return Achswert(k, KategorieRotation, k.Eigendrehung); }
float LeseAchswertRotation(const Komponentendaten& k) { return Achswert(k, KategorieRotation, k.Eigendrehung); }

// The box is only ever widened, so the caller must pass it in reversed, with +Unendlich as minimum
// and -Unendlich as maximum. The mass comes back as the result.
float Stationssimulation::ErmittleAusdehnungUndMasse(int komponente, float box[6]) {
  Komponentendaten* c = Komponente(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return 0.0f;
  float masse = 0.0f;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (IstKomponente(m)) {
      if (KomponentenIndex(m) == komponente) continue;
      ++schiebetiefe_;
      masse += ErmittleAusdehnungUndMasse(KomponentenIndex(m), box);
      --schiebetiefe_;
    } else if (const Koerperdaten* k = KoerperVon(station_, m)) {
      for (int a = 0; a < 3; ++a) {
        // Both corners enter the minimum and the maximum, since a world box may hold them in
        // either order.
        box[a] = std::min({box[a], k->Weltbox[a], k->Weltbox[a + 3]});
        box[a + 3] = std::max({box[a + 3], k->Weltbox[a], k->Weltbox[a + 3]});
      }
      masse += KoerperMasse(*k);
    }
  }
  return masse;
}

float Stationssimulation::ErmittleMasse(Elementverweis e) {
  if (auto* k = KoerperVon(station_, e)) return KoerperMasse(*k);
  if (IstKomponente(e)) {
    float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
    return ErmittleAusdehnungUndMasse(KomponentenIndex(e), box);
  }
  return 0.0f;
}

float Stationssimulation::ErmittleMasseMitAnhang(Elementverweis e) {
  // Fills the list in Beziehungen that the loop below reads. Entries that are not bodies add
  // nothing.
  Beziehungen.GetAssociatedElements(e);
  float masse = 0.0f;
  const int n = std::min(Beziehungen.Assoziiertenanzahl, Beziehungen.Assoziiertenliste.Groesse());
  for (int i = 0; i < n; ++i)
    if (const Koerperdaten* k = KoerperVon(station_, Beziehungen.Assoziiertenliste[i])) masse += KoerperMasse(*k);
  return masse;
}

float Stationssimulation::Hoehe(Elementverweis e) {
  if (auto* k = KoerperVon(station_, e)) return std::fabs(k->Weltbox[4] - k->Weltbox[1]);
  if (IstKomponente(e)) {
    float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
    ErmittleAusdehnungUndMasse(KomponentenIndex(e), box);
    // Without any body the box is still reversed; the height is then 0 and not a huge negative
    // number.
    return box[4] > box[1] ? box[4] - box[1] : 0.0f;
  }
  return 0.0f;
}

void Stationssimulation::SetzeZustandsanzeige(Elementverweis komponente, int anzeige, float wert) {
  Komponentendaten* c = KomponenteVon(station_, komponente);
  if (!c || schiebetiefe_ >= Kettengrenze) return;
  c->Zustandsanzeige = anzeige;
  // Only the first display value is set; the others stay as they are.
  c->Zustandswerte[0] = wert;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (auto* k = KoerperVon(station_, m)) {
      k->Zustandsanzeige = anzeige;
      k->Zustandswerte[0] = wert;
    } else if (IstKomponente(m) && m != komponente) {
      ++schiebetiefe_;
      SetzeZustandsanzeige(m, anzeige, wert);
      --schiebetiefe_;
    }
  }
}
