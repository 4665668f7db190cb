/*
 * Brings open stations back to their starting state and maintains piles, which are free elements
 * standing above one another at the same x and z. The reset takes a ready view out of service,
 * hands elements to their target stations, restores start poses, rebuilds the scene on request and
 * then fills the piles anew. NimmInStapelAuf, BereinigeStapel and EntferneAusStapel share the
 * station's pile list and do nothing until it is allocated. Pause, process images, producers and
 * clones have their own functions, which work on the same global tables.
 */
#include "app/SimulationReset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Subsysteme.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/Utilities.h"
#include "platform/services/Services.h"
#include "simwindow/SceneWindowService.h"

namespace {

int Elementindex(Elementverweis e) { return e & ~KomponentenBit; }

// The empty state: no support, every position unknown (`Unendlich`).
void LeererStapel(Stapel& s) {
  s = Stapel{};
  std::fill(s.Fusspunkt, s.Fusspunkt + 3, Unendlich);
}

// Startlage holds the position in its first three values and the rotation in the next three.
// Clearing Basis also ends the link to another element.
template <class Element>
void SetzeLageZurueck(Element& e) {
  std::copy(e.Startlage, e.Startlage + 3, e.Position);
  std::copy(e.Startlage + 3, e.Startlage + 6, e.Drehung);
  e.Basis = KeinVerweis;
}

// Passes ExecVelocity in full, a fifth of it, and a hundredth of LeadVelocity: 50 and 80 give 50,
// 10 and 0.8.
void SetzeGeschwindigkeiten(SzenenAnsicht& a) {
  a.SetzeGeschwindigkeiten(Anwendungsdaten.ExecVelocity * 100.0f / 100.0f,
                           Anwendungsdaten.ExecVelocity * 20.0f / 100.0f, Anwendungsdaten.LeadVelocity / 100.0f);
}

}  // namespace

void SetzeSimulationZurueck(int rebuild) {
  Wartecursor warten;
  for (int i = 0; i < Stationszahl(); ++i) {
    Stationsdaten& st = Stationstabelle[i];
    for (SzenenAnsicht* a : Szenenfenster().Ansichten(i)) {
      if (Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + i] == 0) break;
      if (!a->Szenenbereit()) continue;
      // From here until the rebuild the view counts as not ready, so functions that test this,
      // such as those for speed and pause, pass over the half-reset scene.
      a->SetzeSzenenbereit(false);
      a->LoescheAuswahl();
      if (Roboter().Roboteranzahl(i) > 0) Roboter().SetzeZurueck(i);
      // Hand-over may move an element into another station and so
      // shrink this station's lists: walk backwards.
      for (int k = Komponentenzahl(st) - 1; k >= 0; --k) {
        a->SelektiereElement(k | KomponentenBit);
        a->VerschiebeInZielstation(k | KomponentenBit);
      }
      // The count is read again because the hand-over may have shortened the list. An element that
      // is neither carried nor free skips the return to its start pose.
      for (int k = 0; k < Komponentenzahl(st); ++k) {
        Komponentendaten& c = st.Komponentenliste[k];
        if (c.Mitgenommen != 0 || (c.Flags & FlagFrei) != 0) SetzeLageZurueck(c);
        SetzeKomponenteZurueck(c, i);
      }
      for (int k = Koerperzahl(st) - 1; k >= 0; --k) {
        a->SelektiereElement(k);
        a->VerschiebeInZielstation(k);
      }
      for (int k = 0; k < Koerperzahl(st); ++k) {
        Koerperdaten& b = st.Koerperliste[k];
        if (b.Mitgenommen != 0 || (b.Flags & FlagFrei) != 0) SetzeLageZurueck(b);
        SetzeKoerperZurueck(b);
      }
      if (rebuild == 1) {
        a->ErzeugeSzene();
        a->SetzeSzenenbereit(true);
      }
      if (!st.Stapelliste.Vorhanden() && !st.Stapelliste.Anlegen(MaxStapel)) continue;
      for (Stapel& s : st.Stapelliste) LeererStapel(s);
      st.Stapelanzahl = 0;
      // Filling must follow the rebuild, because NimmInStapelAuf returns when the view it finds is
      // not ready.
      for (int k = 0; k < Koerperzahl(st); ++k)
        if ((st.Koerperliste[k].Flags & FlagFrei) != 0) NimmInStapelAuf(i, k);
      for (int k = 0; k < Komponentenzahl(st); ++k)
        if ((st.Komponentenliste[k].Flags & FlagFrei) != 0) NimmInStapelAuf(i, k | KomponentenBit);
      // A free element with no neighbour above or below got a pile of its own; such single-member
      // piles are dropped here.
      BereinigeStapel(i, 2);
    }
  }
  LoescheProzessabbilder(0);
}

// Sorts an element into the pile at its x and z, or opens a new pile. The lists are not searched
// for the element first, so a caller enters it once, as the reset does after emptying them. A full
// pile or a full list leaves the element out.
void NimmInStapelAuf(int station, Elementverweis element) {
  if (!StationGueltig(station) || element < 0) return;
  Stationsdaten& st = Stationstabelle[station];
  if (!st.Stapelliste.Vorhanden()) return;
  SzenenAnsicht* a = Szenenfenster().FindeSimulationView(station);
  if (a == nullptr || !a->Szenenbereit()) return;
  float ort[3];
  float hoehe = 0.0f, breite = 0.0f, tiefe = 0.0f;
  const int index = Elementindex(element);
  if (IstKomponente(element)) {
    if (index >= Komponentenzahl(st)) return;
    float minimum[3], maximum[3];
    if (!a->WeltlageKomponente(index, ort, minimum, maximum)) return;
    Komponentendaten& c = st.Komponentenliste[index];
    for (int d = 0; d < 3; ++d) c.Ausdehnung[d] = std::fabs(maximum[d] - minimum[d]);
    breite = c.Ausdehnung[0];
    hoehe = c.Ausdehnung[1];
    tiefe = c.Ausdehnung[2];
  } else {
    if (index >= Koerperzahl(st)) return;
    float minimum[3], maximum[3];
    if (!a->WeltboxKoerper(index, minimum, maximum)) return;
    for (int d = 0; d < 3; ++d) ort[d] = (minimum[d] + maximum[d]) / 2.0f;
    breite = std::fabs(maximum[0] - minimum[0]);
    hoehe = std::fabs(maximum[1] - minimum[1]);
    tiefe = std::fabs(maximum[2] - minimum[2]);
  }
  const float rx = RundeZweiStellen(ort[0]);
  const float ry = RundeZweiStellen(ort[1]);
  const float rz = RundeZweiStellen(ort[2]);
  const int anzahl = std::clamp(st.Stapelanzahl, 0, MaxStapel);
  for (int p = 0; p < anzahl; ++p) {
    Stapel& s = st.Stapelliste[p];
    // Height plays no part in the match, and both sides are rounded so that tiny numerical
    // differences do not split a pile.
    if (RundeZweiStellen(s.Fusspunkt[0]) != rx || RundeZweiStellen(s.Fusspunkt[2]) != rz) continue;
    if (s.Gliederanzahl >= MaxGebauteStapelglieder) return;
    // Members are kept by rising height, and an equal height goes behind the existing one: with
    // 10, 30 and 50 in the pile, a new 30 gets k = 2 and the 50 moves to index 3.
    int k = 0;
    while (k < s.Gliederanzahl && !(RundeZweiStellen(s.Abstaende[k][1]) > ry)) ++k;
    if (k < s.Gliederanzahl) {
      for (int m = s.Gliederanzahl; m > k; --m) {
        s.Glieder[m] = s.Glieder[m - 1];
        std::copy(s.Abstaende[m - 1], s.Abstaende[m - 1] + 3, s.Abstaende[m]);
      }
      if (ry < RundeZweiStellen(s.Fusspunkt[1])) std::copy(ort, ort + 3, s.Fusspunkt);
    }
    s.Glieder[k] = element;
    std::copy(ort, ort + 3, s.Abstaende[k]);
    ++s.Gliederanzahl;
    return;
  }
  if (anzahl >= MaxGebauteStapel) return;
  Stapel& s = st.Stapelliste[anzahl];
  LeererStapel(s);
  s.Glieder[0] = element;
  std::copy(ort, ort + 3, s.Abstaende[0]);
  std::copy(ort, ort + 3, s.Fusspunkt);
  s.Teilung = hoehe + 2.0f;
  // The order is x and z minimum, then x and z maximum. The area extends a full width or depth to
  // each side of the position, so x 100 with width 20 gives 80 and 120; decimals are cut off.
  s.Grundflaeche[0] = static_cast<std::int32_t>(ort[0] - breite);
  s.Grundflaeche[1] = static_cast<std::int32_t>(ort[2] - tiefe);
  s.Grundflaeche[2] = static_cast<std::int32_t>(ort[0] + breite);
  s.Grundflaeche[3] = static_cast<std::int32_t>(ort[2] + tiefe);
  s.Gliederanzahl = 1;
  st.Stapelanzahl = anzahl + 1;
}

void BereinigeStapel(int station, int minimum) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  if (!st.Stapelliste.Vorhanden()) return;
  int p = 0;
  while (p < std::clamp(st.Stapelanzahl, 0, MaxStapel)) {
    if (st.Stapelliste[p].Gliederanzahl >= minimum) {
      ++p;
      continue;
    }
    // p stays where it is because the next pile slides into its slot. With member counts 1, 3, 1
    // and minimum 2, the first pile goes, the 3 is kept at p = 0, and the last goes at p = 1.
    for (int q = p; q + 1 < MaxStapel; ++q) st.Stapelliste[q] = st.Stapelliste[q + 1];
    LeererStapel(st.Stapelliste[MaxStapel - 1]);
    --st.Stapelanzahl;
  }
}

// Removes the first entry found and closes the gap. The pile stays in the list even when it is now
// short or empty; BereinigeStapel takes it out.
void EntferneAusStapel(int station, Elementverweis element) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  if (!st.Stapelliste.Vorhanden()) return;
  for (int p = 0; p < std::clamp(st.Stapelanzahl, 0, MaxStapel); ++p) {
    Stapel& s = st.Stapelliste[p];
    const int n = std::clamp(s.Gliederanzahl, 0, MaxStapelglieder);
    for (int k = 0; k < n; ++k) {
      if (s.Glieder[k] != element) continue;
      for (int m = k; m + 1 < n; ++m) {
        s.Glieder[m] = s.Glieder[m + 1];
        std::copy(s.Abstaende[m + 1], s.Abstaende[m + 1] + 3, s.Abstaende[m]);
      }
      s.Glieder[n - 1] = KeinVerweis;
      std::fill(s.Abstaende[n - 1], s.Abstaende[n - 1] + 3, Unendlich);
      --s.Gliederanzahl;
      return;
    }
  }
}

void SetzeGeschwindigkeitenAllerAnsichten() {
  for (int i = 0; i < MaxStationen; ++i)
    for (SzenenAnsicht* a : Szenenfenster().Ansichten(i))
      if (a->Szenenbereit()) SetzeGeschwindigkeiten(*a);
}

void HebePauseAuf() {
  SetzeGeschwindigkeitenAllerAnsichten();
  Anwendungsdaten.Zustandsflags[Zustand::Pause] = 0;
}

void SchaltePause() {
  // Read once before the loop, so that the views are all switched the same way.
  const bool pausiert = Anwendungsdaten.Zustandsflags[Zustand::Pause] != 0;
  for (int i = 0; i < MaxStationen; ++i)
    for (SzenenAnsicht* a : Szenenfenster().Ansichten(i)) {
      if (!a->Szenenbereit()) continue;
      if (pausiert)
        SetzeGeschwindigkeiten(*a);
      else
        a->SetzeGeschwindigkeiten(0.0f, 0.0f, 0.0f);
    }
  Anwendungsdaten.Zustandsflags[Zustand::Pause] = pausiert ? 0 : 1;
}

void OnSimulationZuruecksetzen() {
  if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0) Links().OnAnhalten();
  HebePauseAuf();
  SetzeSimulationZurueck(1);
}

void LoescheProzessabbilder(int eingaenge) {
  for (int i = 0; i < Stationszahl(); ++i) {
    Stationsdaten& st = Stationstabelle[i];
    if (eingaenge != 0) std::fill_n(st.BildDE, std::clamp(st.AnzahlDE, 0, MaxDigitalBytes), 0);
    std::fill_n(st.BildDA, std::clamp(st.AnzahlDA, 0, MaxDigitalBytes), 0);
    if (eingaenge != 0) std::fill_n(st.WertAE, std::clamp(st.AnzahlAE, 0, MaxAnalogKanaele), 0.0);
    std::fill_n(st.WertAA, std::clamp(st.AnzahlAA, 0, MaxAnalogKanaele), 0.0);
    const int knoten = std::clamp(st.ASI_Knoten, 0, MaxASiSlaves);
    // A slave byte holds both directions. When the inputs are to be kept, the low four bits
    // survive and the high four are cleared: 0xA5 becomes 0x05.
    for (int k = 0; k < knoten; ++k)
      st.ASiSlaves[k] = eingaenge != 0 ? 0 : static_cast<std::uint8_t>(st.ASiSlaves[k] & 0x0F);
    Links().LeseStationsdaten(i);
  }
}

// Sets or clears FlagKollidiertNie on a body, or on a component and, by recursion, on its members.
// References that are negative or beyond the list are ignored.
void MarkiereElement(int station, Elementverweis element, int ein) {
  if (!StationGueltig(station) || element < 0) return;
  Stationsdaten& st = Stationstabelle[station];
  const int index = Elementindex(element);
  if (!IstKomponente(element)) {
    if (index >= Koerperzahl(st)) return;
    Koerperdaten& b = st.Koerperliste[index];
    b.Flags = ein != 0 ? (b.Flags | FlagKollidiertNie) : (b.Flags & ~FlagKollidiertNie);
    return;
  }
  if (index >= Komponentenzahl(st)) return;
  Komponentendaten& c = st.Komponentenliste[index];
  c.Flags = ein != 0 ? (c.Flags | FlagKollidiertNie) : (c.Flags & ~FlagKollidiertNie);
  for (int m = 0; m < std::min(c.Mitgliederanzahl, c.Mitglieder.Groesse()); ++m)
    if (c.Mitglieder[m] != element)  // a component never holds itself
      MarkiereElement(station, c.Mitglieder[m], ein);
}

void HebeErzeugerAuf(int station) {
  for (int i = 0; i < Stationszahl(); ++i) {
    if (station != -1 && station != i) continue;
    SzenenAnsicht* a = Szenenfenster().FindeSimulationView(i);
    if (a == nullptr) continue;
    Stationsdaten& st = Stationstabelle[i];
    // Applies fn to the component or body behind a reference; fn is generic because the two are
    // different types. Negative and out-of-range references are passed over.
    auto element = [&](Elementverweis e, auto&& fn) {
      const int index = Elementindex(e);
      if (e < 0) return;
      if (IstKomponente(e)) {
        if (index < Komponentenzahl(st)) fn(st.Komponentenliste[index]);
      } else if (index < Koerperzahl(st)) {
        fn(st.Koerperliste[index]);
      }
    };
    // The view's removal renumbers the lists behind each clone it deletes.
    const int klone = std::clamp(st.Klonanzahl, 0, MaxKlone);
    for (int j = 0; j < klone; ++j) {
      // Read afresh in each round, so a reference renumbered by an earlier removal is picked up.
      // The entry is cleared before EntferneAuswahl runs.
      const Elementverweis klon = st.Klone[j];
      if (klon < 0) continue;
      element(klon, [](auto& e) { e.Klonmarke = 0; });
      a->AktualisiereAuswahl(klon);
      st.Klone[j] = KeinVerweis;
      st.Klonquellen[j] = KeinVerweis;
      a->EntferneAuswahl();
    }
    st.Klonanzahl = 0;
    const int erzeuger = std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger);
    // Producers follow the clones, so their references are read after the last removal.
    for (int j = 0; j < erzeuger; ++j) {
      element(st.Erzeuger[j], [](auto& e) {
        e.Verborgen = 0;
        e.Flags = (e.Flags & ~FlagKollidiertNie) | FlagFrei;
      });
      // The lambda changed the producer's own flags; this call also reaches the members of a
      // component.
      MarkiereElement(i, st.Erzeuger[j], 0);
      st.Erzeuger[j] = KeinVerweis;
      std::strncpy(st.Erzeugername[j], "Empty", ErzeugernameLaenge - 1);
      st.Erzeugername[j][ErzeugernameLaenge - 1] = '\0';
    }
    st.Erzeugeranzahl = 0;
    a->ZeigeKeineErzeuger();
  }
}
