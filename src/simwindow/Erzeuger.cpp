/*
 * Manages a station's templates and the clones made from them. A template is an ordinary element
 * that has been hidden, fixed and taken out of collision; each clone is a copy of it in the same
 * station, made visible, free and colliding again. Two pairs of parallel arrays hold the state,
 * templates with their names and clones with their source templates, and entries of a pair have to
 * be shifted together. The dialog field refers to a template by its text, while clones refer to it
 * by element reference. Deleting any element renumbers these references, so they are read again
 * after each deletion.
 */
#include "simwindow/Erzeuger.h"

#include <algorithm>
#include <cstring>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/SceneRecords.h"
#include "model/WorldTransform.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/Elemententfernung.h"
#include "simwindow/Elementkopie.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbearbeitung.h"

// A choice outside the list, such as -1, gives an empty text instead of reading past the entries.
std::string Erzeugerfeld::Text() const {
  return Gewaehlt >= 0 && Gewaehlt < static_cast<int>(Eintraege.size()) ? Eintraege[static_cast<std::size_t>(Gewaehlt)]
                                                                        : std::string();
}

// Leaves one placeholder entry in the list. It is not a template, so ErzeugerHinzufuegen clears
// the list before it enters the first real one.
void Erzeugerfeld::ZeigeKeine() {
  Eintraege.assign(1, KeineErzeugerText);
  Gewaehlt = 0;
  Aktiv = false;
}

namespace {

// Lets one generic function work on either kind of record. If the reference leads to neither, f is
// not called and whatever the caller preset stays in force.
template <class F>
bool MitElement(int station, Elementverweis e, F&& f) {
  if (Koerperdaten* k = KoerperVon(station, e)) {
    f(*k);
    return true;
  }
  if (Komponentendaten* c = KomponenteVon(station, e)) {
    f(*c);
    return true;
  }
  return false;
}

void KeineKollision(int station, Elementverweis e, bool setzen, int tiefe) {
  // A chain of nested components cannot be longer than the number of components, so this ends the
  // recursion even if the member lists form a ring.
  if (tiefe > MaxKomponenten) return;
  MitElement(station, e,
             [&](auto& x) { x.Flags = setzen ? (x.Flags | FlagKollidiertNie) : (x.Flags & ~FlagKollidiertNie); });
  if (const Komponentendaten* c = KomponenteVon(station, e))
    for (int i = 0; i < std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse()); ++i)
      if (c->Mitglieder[i] != e) KeineKollision(station, c->Mitglieder[i], setzen, tiefe + 1);
}

void ZeigeVorlage(int station, Elementverweis e) {
  // Reverses what ErzeugerHinzufuegen did to the element; the call below does the same for the
  // collision flag of its members.
  MitElement(station, e, [](auto& x) {
    x.Verborgen = 0;
    x.Flags = (x.Flags | FlagFrei) & ~FlagKollidiertNie;
  });
  SetzeKeineKollision(station, e, false);
}

bool FreiUndKeinKlon(int station, Elementverweis e) {
  // A reference to nothing leaves this false, so a missing element is never accepted as a
  // template.
  bool ja = false;
  MitElement(station, e, [&](auto& x) { ja = (x.Flags & FlagFrei) != 0 && x.Klonmarke == 0; });
  return ja;
}

// Marks the clone alone as the selection and deletes it.
void LoescheKlon(Szenenbearbeitung& b, int eintrag) {
  const int s = b.Station();
  Stationsdaten& st = Stationstabelle[s];
  const Elementverweis klon = st.Klone[eintrag];
  // The clone leaves the clone list before its record is deleted, because the deletion renumbers
  // the list. From the clones 12, 9, 7 the middle one is taken out, leaving 12, 7; once body 9 is
  // gone, 12 has become 11.
  MitElement(s, klon, [](auto& x) { x.Klonmarke = 0; });
  const int n = std::clamp(st.Klonanzahl, 0, MaxKlone);
  for (int i = eintrag; i + 1 < n; ++i) {
    st.Klone[i] = st.Klone[i + 1];
    st.Klonquellen[i] = st.Klonquellen[i + 1];
  }
  if (n > 0) st.Klone[n - 1] = st.Klonquellen[n - 1] = KeinVerweis;
  st.Klonanzahl = n - 1;
  Auswahl& a = b.Auswahl();
  a.LoescheAuswahl();
  a.GewaehlterKoerper = IstKomponente(klon) ? ErsterKoerperVon(s, klon) : klon;
  // With the flag set, the selection could be extended instead of replaced. It is switched off for
  // this one update so that EntferneAuswahl meets the clone alone, then restored.
  const bool strg = a.StrgGehalten;
  a.StrgGehalten = false;
  a.AktualisiereAuswahl();
  a.StrgGehalten = strg;
  EntferneAuswahl(b);
}

}  // namespace

void SetzeKeineKollision(int station, Elementverweis element, bool setzen) {
  KeineKollision(station, element, setzen, 0);
}

int FindeVorlage(int station, const std::string& name) {
  if (!StationGueltig(station)) return -1;
  const Stationsdaten& st = Stationstabelle[station];
  // The first match wins, so of two templates with the same name this finds the one entered
  // earlier.
  for (int i = 0; i < std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger); ++i)
    if (name == st.Erzeugername[i]) return i;
  return -1;
}

Erzeugermarkierung PruefeMarkierung(Szenenbearbeitung& b) {
  Auswahl& a = b.Auswahl();
  const Koerperdaten* p = Koerper(b.Station(), a.GewaehlterKoerper);
  if (a.Koerper.Anzahl == 0 || p == nullptr || a.TeileMarkieren) return Erzeugermarkierung::Keine;
  if (p->Mutter == KeinVerweis && a.Markiertiefe == 0) return Erzeugermarkierung::Koerper;
  // This changes the selection's current element and member lists. HinzufuegenErlaubt relies on
  // that for components and must therefore be called after this function.
  a.SelektiereElement(a.GewaehlterKoerper);
  // The marking has to cover the component exactly: with 5 member bodies, 5 marked ones fit, while
  // 3 do not.
  if (IstKomponente(a.AktuellesElement) && a.Mitgliedskoerper.Anzahl == a.Koerper.Anzahl)
    return Erzeugermarkierung::Komponente;
  return Erzeugermarkierung::Unpassend;
}

bool HinzufuegenErlaubt(Szenenbearbeitung& b, Erzeugermarkierung m) {
  const Stationsdaten& st = Stationstabelle[b.Station()];
  if (st.Erzeugeranzahl >= MaxErzeuger) return false;
  Auswahl& a = b.Auswahl();
  // Several loose bodies also come out of PruefeMarkierung as Koerper, so the count of exactly one
  // is required here.
  if (m == Erzeugermarkierung::Koerper)
    return a.Koerper.Anzahl == 1 && FreiUndKeinKlon(b.Station(), a.GewaehlterKoerper);
  if (m == Erzeugermarkierung::Komponente) return FreiUndKeinKlon(b.Station(), a.AktuellesElement);
  return false;
}

bool ErzeugerHinzufuegen(Szenenbearbeitung& b, Erzeugerfeld& feld) {
  const int s = b.Station();
  if (!StationGueltig(s)) return false;
  Stationsdaten& st = Stationstabelle[s];
  Auswahl& a = b.Auswahl();
  Elementverweis vorlage = KeinVerweis;
  const Erzeugermarkierung m = PruefeMarkierung(b);
  // The reference is taken before the selection is cleared below, which also happens when the
  // marking is refused.
  if (HinzufuegenErlaubt(b, m)) vorlage = m == Erzeugermarkierung::Koerper ? a.GewaehlterKoerper : a.AktuellesElement;
  if (vorlage != KeinVerweis) {
    MitElement(s, vorlage, [](auto& x) {
      // Without FlagFrei the element can no longer pass HinzufuegenErlaubt, so it cannot be
      // entered as a template twice. The collision flag cleared here is set again by the next
      // call, for the element and its members alike.
      x.Flags &= ~(FlagFrei | FlagKollidiertNie);
      x.Verborgen = 1;
    });
    SetzeKeineKollision(s, vorlage, true);
  }
  Struktur::ErzeugeEintraege();
  a.LoescheAuswahl();
  b.SetzeFelderGeladen(false);
  if (vorlage == KeinVerweis) return false;
  const int n = std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger);
  // With no template yet, the list holds at most the placeholder.
  if (n == 0) feld.Eintraege.clear();
  st.Erzeuger[n] = vorlage;
  SetzeFeld(st.Erzeugername[n], Elementname(s, vorlage));
  // The entry is read back from the stored name rather than from Elementname, so the field's text
  // matches what FindeVorlage compares with, whatever storing did to the name.
  feld.Eintraege.push_back(st.Erzeugername[n]);
  feld.Gewaehlt = static_cast<int>(feld.Eintraege.size()) - 1;
  feld.Aktiv = true;
  st.Erzeugeranzahl = n + 1;
  return true;
}

Elementverweis KlonErzeugen(Szenenbearbeitung& b, const Erzeugerfeld& feld) {
  const int s = b.Station();
  const int v = FindeVorlage(s, feld.Text());
  if (v < 0) return KeinVerweis;
  Stationsdaten& st = Stationstabelle[s];
  if (st.Klonanzahl >= MaxKlone) return KeinVerweis;
  const Elementverweis vorlage = st.Erzeuger[v];
  Auswahl& a = b.Auswahl();
  // The selection starts from a body, so a component is represented by its first one.
  a.GewaehlterKoerper = IstKomponente(vorlage) ? ErsterKoerperVon(s, vorlage) : vorlage;
  if (!a.SelektiereElement(vorlage)) return KeinVerweis;
  // A template mounted inside a component still goes as itself.
  a.AktuellesElement = vorlage;
  const Elementverweis klon = KoerperKopieren(b, s, 0, 0);
  if (klon == KeinVerweis) return KeinVerweis;
  // KoerperKopieren sets a copy within the station beside its source. The template's place,
  // rotation and pivot, three values each, and its nine start values are fetched here and written
  // over the clone's.
  float lage[9] = {}, start[9] = {};
  MitElement(s, vorlage, [&](auto& x) {
    std::copy(x.Position, x.Position + 3, lage);
    std::copy(x.Drehung, x.Drehung + 3, lage + 3);
    std::copy(x.Drehpunkt, x.Drehpunkt + 3, lage + 6);
    std::copy(x.Startlage, x.Startlage + 9, start);
  });
  MitElement(s, klon, [&](auto& x) {
    // The record copy has inherited the template's hidden and fixed state, which is undone here.
    // The members inherited the collision flag too and are handled by the call below.
    x.Verborgen = 0;
    x.Klonmarke = 1;
    std::copy(lage, lage + 3, x.Position);
    std::copy(lage + 3, lage + 6, x.Drehung);
    std::copy(lage + 6, lage + 9, x.Drehpunkt);
    std::copy(start, start + 9, x.Startlage);
    x.Flags = (x.Flags | FlagFrei) & ~FlagKollidiertNie;
  });
  SetzeKeineKollision(s, klon, false);
  // The pose was written directly into the record, so the world transformation has to be computed
  // again from it.
  if (IstKomponente(klon))
    b.Beziehungen().TransformiereKomponenteInWelt(KomponentenIndex(klon));
  else
    b.Beziehungen().TransformiereKoerperInWelt(klon);
  // New clones go to the front. After clones 20, 21 and 22 the list reads 22, 21, 20. The limit of
  // MaxKlone - 1 keeps the last shifted entry inside the arrays.
  const int n = std::clamp(st.Klonanzahl, 0, MaxKlone - 1);
  for (int i = n; i > 0; --i) {
    st.Klone[i] = st.Klone[i - 1];
    st.Klonquellen[i] = st.Klonquellen[i - 1];
  }
  st.Klone[0] = klon;
  st.Klonquellen[0] = vorlage;
  st.Klonanzahl = n + 1;
  a.LoescheAuswahl();
  b.SetzeFelderGeladen(false);
  return klon;
}

bool KlonVernichten(Szenenbearbeitung& b, const Erzeugerfeld& feld) {
  const int s = b.Station();
  if (!StationGueltig(s)) return false;
  Stationsdaten& st = Stationstabelle[s];
  const std::string name = feld.Text();
  // All templates with this name are tried until one has a clone, unlike FindeVorlage, which stops
  // at the first name.
  for (int v = 0; v < std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger); ++v) {
    if (name != st.Erzeugername[v]) continue;
    // Searching from the end takes the oldest clone of the template first.
    for (int i = std::clamp(st.Klonanzahl, 0, MaxKlone) - 1; i >= 0; --i)
      if (st.Klonquellen[i] == st.Erzeuger[v]) {
        LoescheKlon(b, i);
        return true;
      }
  }
  return false;
}

bool ErzeugerEntfernen(Szenenbearbeitung& b, Erzeugerfeld& feld) {
  const int s = b.Station();
  const int v = FindeVorlage(s, feld.Text());
  if (v < 0) return false;
  Stationsdaten& st = Stationstabelle[s];
  ZeigeVorlage(s, st.Erzeuger[v]);
  // The template's own entry goes: the entries stand in the list's order.
  if (v < static_cast<int>(feld.Eintraege.size())) feld.Eintraege.erase(feld.Eintraege.begin() + v);
  Struktur::ErzeugeEintraege();
  // LoescheKlon shifts the clone list and may renumber the template itself, so the search starts
  // over after each deletion and reads the template's reference anew. Every pass shortens the list
  // by one, which ends the loop. The template's entry must still exist here, since the clones are
  // matched against it.
  for (bool weiter = true; weiter;) {
    weiter = false;
    for (int i = 0; i < std::clamp(st.Klonanzahl, 0, MaxKlone); ++i)
      if (st.Klonquellen[i] == st.Erzeuger[v]) {
        LoescheKlon(b, i);
        weiter = true;
        break;
      }
  }
  // The name was found, so n is at least 1 and the last slot freed below exists.
  const int n = std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger);
  for (int i = v; i + 1 < n; ++i) {
    st.Erzeuger[i] = st.Erzeuger[i + 1];
    std::memcpy(st.Erzeugername[i], st.Erzeugername[i + 1], sizeof st.Erzeugername[i]);
  }
  st.Erzeuger[n - 1] = KeinVerweis;
  SetzeFeld(st.Erzeugername[n - 1], "Empty");
  st.Erzeugeranzahl = n - 1;
  if (st.Erzeugeranzahl == 0 || feld.Eintraege.empty()) {
    feld.ZeigeKeine();
  } else {
    feld.Gewaehlt = 0;
  }
  return true;
}

bool PlatzFrei(Szenenbearbeitung& b, const Erzeugerfeld& feld) {
  const int s = b.Station();
  const int v = FindeVorlage(s, feld.Text());
  if (v < 0) return true;
  const Elementverweis vorlage = Stationstabelle[s].Erzeuger[v];
  Einheitsvektoren w;
  // Without a template or a position for it there is nothing that could be blocked, and the place
  // counts as free.
  if (!b.Beziehungen().ErmittleEinheitsvektor(vorlage, MitBewegung, w)) return true;
  const float richtung[3] = {0.0f, -1.0f, 0.0f};
  const float ursprung[3] = {w.Ursprung.x, w.Ursprung.y, w.Ursprung.z};
  // A clone still standing at the template's place is in the way too, even
  // where a ray from inside it meets none of its faces.
  const Stationsdaten& st = Stationstabelle[s];
  for (int i = 0; i < std::clamp(st.Klonanzahl, 0, MaxKlone); ++i) {
    // For a clone that cannot be found the box stays inside out, so no point lies within it and it
    // blocks nothing.
    float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
    if (const Koerperdaten* k = KoerperVon(s, st.Klone[i]))
      for (int a = 0; a < 3; ++a) {
        box[a] = std::min(k->Weltbox[a], k->Weltbox[a + 3]);
        box[a + 3] = std::max(k->Weltbox[a], k->Weltbox[a + 3]);
      }
    else if (IstKomponente(st.Klone[i]))
      Simulation(s).ErmittleAusdehnungUndMasse(KomponentenIndex(st.Klone[i]), box);
    bool innen = true;
    // The edges count as inside. With a box from 0 to 100 on each axis, an origin at 100 on all
    // three is still blocked.
    for (int a = 0; a < 3; ++a) innen = innen && ursprung[a] >= box[a] && ursprung[a] <= box[a + 3];
    if (innen) return false;
  }
  float abstand = Unendlich;
  const int treffer = Simulation(s).Strahl(vorlage, richtung, ursprung, abstand, StrahlartAlle);
  if (treffer < 0) return true;
  // The ray goes down from the template's origin and may hit a body deep inside a component, while
  // the clone mark is on the outermost element. Anything hit that is not a clone, such as a
  // support, leaves the place free.
  const Elementverweis oben = b.Beziehungen().ErmittleMutter(treffer);
  bool klon = false;
  MitElement(s, oben, [&](auto& x) { klon = x.Klonmarke != 0; });
  return !klon;
}

bool KlonErlaubt(Szenenbearbeitung& b, const Erzeugerfeld& feld, int markiert) {
  const Stationsdaten& st = Stationstabelle[b.Station()];
  // The place check is last because it casts a ray; the cheaper conditions spare it whenever they
  // already fail.
  return st.Erzeugeranzahl > 0 && markiert == 0 && st.Klonanzahl < KlonGrenze && PlatzFrei(b, feld);
}

bool VernichtenErlaubt(Szenenbearbeitung& b, const Erzeugerfeld& feld, int markiert) {
  if (markiert != 0) return false;
  const Stationsdaten& st = Stationstabelle[b.Station()];
  const std::string name = feld.Text();
  // Searches in the same way as KlonVernichten, including further templates of the same name, so
  // permission is given exactly when a clone would be found.
  for (int v = 0; v < std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger); ++v) {
    if (name != st.Erzeugername[v]) continue;
    for (int i = 0; i < std::clamp(st.Klonanzahl, 0, MaxKlone); ++i)
      if (st.Klonquellen[i] == st.Erzeuger[v]) return true;
  }
  return false;
}

bool EntfernenErlaubt(Szenenbearbeitung& b, int markiert) {
  return Stationstabelle[b.Station()].Erzeugeranzahl > 0 && markiert == 0;
}
