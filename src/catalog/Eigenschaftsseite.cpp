/*
 * Keeps the state of the property page in step with the element being edited: which lists exist
 * for a category, what they offer and show, and which may be edited. BaueSeiteAuf clears the page,
 * rebuilds it and then runs FuelleArten, ZeigeEigenschaft and OnSelchangeArt in that order;
 * WaehleZeile runs the same three for another row. The functions share one Eigenschaftszustand and
 * find the element anew through station and reference on each access. They write only the page and
 * the property index, while scene records are just read. The layout functions at the end work
 * without that state.
 */
#include "catalog/Eigenschaftsseite.h"

#include <algorithm>
#include <cmath>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"

// ---- combo boxes --------------------------------------------------------------------

void Seitenliste::Leere() { *this = Seitenliste(); }

// Partners belong to entries by position, so new entries drop the old partners. A position outside
// the new entries leaves nothing selected.
void Seitenliste::Fuelle(std::vector<std::string> eintraege, int auswahl) {
  Eintraege = std::move(eintraege);
  Partner.clear();
  WaehleIndex(auswahl);
}

// Compares the whole text and takes the first match; of two entries with equal text the later one
// can only be reached through WaehleIndex.
bool Seitenliste::Waehle(std::string_view text) {
  for (std::size_t i = 0; i < Eintraege.size(); ++i)
    if (Eintraege[i] == text) {
      WaehleIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

void Seitenliste::WaehleIndex(int i) {
  Auswahl = i >= 0 && i < static_cast<int>(Eintraege.size()) ? i : -1;
  // For an editable box the selection overwrites whatever was typed, so a typed or stored number
  // has to be put into Text after this call.
  if (Editierbar) Text = Auswahl >= 0 ? Eintraege[static_cast<std::size_t>(Auswahl)] : std::string();
}

std::string Seitenliste::Gezeigt() const {
  if (Editierbar) return Text;
  return Auswahl >= 0 && Auswahl < static_cast<int>(Eintraege.size()) ? Eintraege[static_cast<std::size_t>(Auswahl)]
                                                                      : std::string();
}

// Lists filled through Fuelle have no partners, so they give KeinVerweis whatever is selected.
Stationselementverweis Seitenliste::GewaehlterPartner() const {
  return Auswahl >= 0 && Auswahl < static_cast<int>(Partner.size()) ? Partner[static_cast<std::size_t>(Auswahl)]
                                                                    : KeinVerweis;
}

// ---- the edited element -------------------------------------------------------------

namespace {

// Runs f on the body or else the component that the state names. Both calls must return the same
// type, which is why some lambdas spell theirs out.
template <class F>
auto MitElement(const Eigenschaftszustand& z, F&& f) {
  if (Koerperdaten* k = KoerperVon(z.Station, z.Element)) return f(*k);
  if (Komponentendaten* c = KomponenteVon(z.Station, z.Element)) return f(*c);
  using R = decltype(f(std::declval<Koerperdaten&>()));
  // Without an element the result is value-initialised: 0, false or a null pointer. For
  // ElementMutter that need not equal KeinVerweis, so test for the element first.
  return R{};
}

std::vector<std::string> Texte(Vokabelliste liste, const std::vector<int>& werte) {
  std::vector<std::string> r;
  for (int w : werte) r.push_back(VokabelText(liste, w));
  return r;
}

std::vector<std::string> Texte(Vokabelliste liste) {
  std::vector<std::string> r;
  for (const Vokabel* v : Vokabeln(liste)) r.emplace_back(v->Text);
  return r;
}

// The chosen property when it is a real one of the page's category.
Eigenschaft* GewaehlteEigenschaft(Eigenschaftszustand& z) {
  // Index -1 and the empty row both lie outside the stored properties and therefore give null.
  Eigenschaft* e = EigenschaftBei(z, z.Eigenschaftsindex);
  return e != nullptr && e->Kategorie == z.Seite.Kategorie ? e : nullptr;
}

// The empty row is kept as the index one past the last property. With no element the count is 0,
// so index 0 then means the empty row too.
bool LeereZeileGewaehlt(const Eigenschaftszustand& z) { return z.Eigenschaftsindex == AnzahlEigenschaften(z); }

// Reads the kind back from the text shown, not from the record, so a choice that is not yet
// applied already counts.
int GewaehlteArt(const Eigenschaftszustand& z) {
  const int k = z.Seite.Kategorie;
  if (!KategorieGueltig(k)) return 0;
  return VokabelWert(Artenliste(k), z.Seite.Art.Gezeigt(), 0);
}

}  // namespace

int AnzahlEigenschaften(const Eigenschaftszustand& z) {
  return MitElement(z, [](auto& el) { return Eigenschaftszahl(el); });
}

// The pointer leads into the element's own block, so it must not be kept once that block may have
// been released.
Eigenschaft* EigenschaftBei(Eigenschaftszustand& z, int index) {
  return MitElement(z, [index](auto& el) -> Eigenschaft* {
    return index >= 0 && index < Eigenschaftszahl(el) ? &el.Eigenschaften[index] : nullptr;
  });
}

bool ElementVorhanden(const Eigenschaftszustand& z) {
  return MitElement(z, [](auto&) { return true; });
}

std::uint32_t* ElementFlags(const Eigenschaftszustand& z) {
  return MitElement(z, [](auto& el) -> std::uint32_t* { return &el.Flags; });
}

Elementverweis ElementMutter(const Eigenschaftszustand& z) {
  return MitElement(z, [](auto& el) { return el.Mutter; });
}

std::uint32_t BenutzteArten(Eigenschaftszustand& z, int kategorie, int ohneIndex) {
  std::uint32_t r = 0;
  const int n = AnzahlEigenschaften(z);
  for (int i = 0; i < n; ++i) {
    const Eigenschaft* e = EigenschaftBei(z, i);
    // Kinds are single bits: stored kinds 1 and 4 give 5. The step through 16 unsigned bits keeps
    // a kind in the top bit from spreading its sign into the upper half of the result.
    if (i != ohneIndex && e->Kategorie == kategorie) r |= static_cast<std::uint16_t>(e->Art);
  }
  return r;
}

// ---- page ---------------------------------------------------------------------------

void FuelleArten(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  const int k = s.Kategorie;
  Artenangebot angebot;
  // The chosen property's own kind is left out, otherwise it would count as taken while that very
  // property is edited.
  angebot.Benutzt = BenutzteArten(z, k, z.Eigenschaftsindex);
  angebot.Fuehrungskoerper = k == KategorieAktor && IstFuehrungskoerper(z.Station, z.Element);
  const int fuehrungsarten[4] = {ArtFuehrenPlusX0, ArtFuehrenMinusX0, ArtFuehrenPlusX90, ArtFuehrenMinusX90};
  for (int i = 0; i < 4; ++i) s.Fuehrung[i] = FuehrungsartAngeboten(fuehrungsarten[i], angebot);
  std::vector<int> arten = AngeboteneArten(k, angebot);
  const Eigenschaft* gewaehlt = GewaehlteEigenschaft(z);
  // A stored kind is shown even where the rules would no longer offer it.
  if (gewaehlt != nullptr && SucheVokabel(Artenliste(k), gewaehlt->Art) != nullptr &&
      std::find(arten.begin(), arten.end(), gewaehlt->Art) == arten.end()) {
    arten.push_back(gewaehlt->Art);
    // For axes and sensors the apply turns the list position back into a free bit, so the kinds
    // must stand in ascending order. For sources and sinks the position plus 1 is the kind.
    if (k != KategorieQuelleSenke) std::sort(arten.begin(), arten.end());
  }
  s.Art.Fuelle(Texte(Artenliste(k), arten), 0);
  // If the text is not found, the first entry selected by Fuelle stays.
  if (gewaehlt != nullptr) s.Art.Waehle(VokabelText(Artenliste(k), gewaehlt->Art));
}

int BaueSeiteAuf(Eigenschaftszustand& z, int kategorie) {
  Eigenschaftsseite& s = z.Seite;
  int k = kategorie;
  const Eigenschaft* erste = EigenschaftBei(z, 0);
  // The first property decides the page. A category above KategorieQuelleSenke still gets its page
  // but has no entry in the category list, so the selection becomes -1 and the two fields differ.
  if (kategorie == -1 && erste != nullptr && KategorieGueltig(erste->Kategorie)) {
    k = erste->Kategorie;
    s.Kategorieauswahl = k <= KategorieQuelleSenke ? k : -1;
  } else if (kategorie == -1) {
    // Without a usable first property the last selection of the category list stays, or
    // translation if there was none.
    k = s.Kategorieauswahl >= 0 ? s.Kategorieauswahl : KategorieTranslation;
    s.Kategorieauswahl = k;
  } else {
    // Only a category asked for by number can fail, and it does so before anything on the page has
    // changed.
    if (!KategorieGueltig(k)) return -1;
    s.Kategorieauswahl = k <= KategorieQuelleSenke ? k : -1;
  }
  s.Kategorie = k;

  // Every dynamic control goes, then the rows of the category are made.
  for (Seitenliste* l : {&s.Art, &s.Liste123, &s.Liste124, &s.Liste125, &s.Liste126}) l->Leere();
  for (std::string& t : s.Zeilentitel) t.clear();
  s.TaktenVorhanden = false;
  s.Takten = false;
  s.Grenzhinweis = false;

  s.Zeilentitel[0] = Artzeilentitel(k);
  s.Art.Vorhanden = true;
  s.TaktenVorhanden = k == KategorieTranslation || k == KategorieRotation;
  // These comparisons rest on the numeric order of the categories: list 124 ends with the sensors,
  // list 123 with sources and sinks, and a category above those keeps just the kind list.
  if (k <= KategorieQuelleSenke) s.Liste123.Vorhanden = true;
  if (k <= KategorieSensor) s.Liste124.Vorhanden = true;
  // The kind list needs the property index of the page; it is set below.
  z.Eigenschaftsindex = -1;
  // With index -1 all stored kinds count as used. This first pass is needed because
  // FuellePartnerliste and GewaehlteArt read the selected kind further down.
  FuelleArten(z);

  if (k == KategorieAktor) {
    s.Zeilentitel[3] = "Reichweite Auslösung";
    s.Liste125.Vorhanden = true;
    s.Liste125.Fuelle(Ausloesebereichstexte(), 0);
  }
  if (k == KategorieSensor) {
    s.Zeilentitel[1] = "Signalausgabe";
    s.Zeilentitel[2] = "Reichweite";
    // List 123 stays empty here for a sensor; its signal outputs depend on the kind and are filled
    // by BaueArtlisten.
    s.Liste124.Fuelle(Texte(Vokabelliste::Reichweite), 0);
  } else if (k == KategorieQuelleSenke) {
    s.Zeilentitel[1] = "Verbunden mit";
    FuellePartnerliste(z);
  } else if (k <= KategorieAktor) {
    s.Zeilentitel[1] = "Auslösen durch";
    s.Liste123.Fuelle(Texte(Vokabelliste::Ausloesung), 0);
    s.Zeilentitel[2] = "Rückstellung durch";
    // Actuators always take the action back; their kind choice disables the list.
    s.Liste124.Fuelle(Texte(Vokabelliste::Rueckstellung), 1);
  }
  if (k == KategorieTranslation || k == KategorieRotation) {
    s.Zeilentitel[3] = "Begrenzungsintervall";
    for (Seitenliste* l : {&s.Liste125, &s.Liste126}) {
      l->Vorhanden = true;
      // Must come before Fuelle, because WaehleIndex copies the entry into Text only for an
      // editable box. UebernehmeAchse compares that text with "keins" to see that no limit is set.
      l->Editierbar = true;
      l->Fuelle({"keins"}, 0);
    }
    s.Grenzhinweis = true;
  }
  s.Spalten = Listenspalten(k);
  s.GeschwSichtbar = k == KategorieTranslation || k == KategorieRotation;
  s.SchaltSichtbar = k == KategorieSensor && IstTastart(GewaehlteArt(z));

  // The columns must be set by now, since the empty row gets one cell for each of them.
  s.Zeilenauswahl = 0;
  FuelleEigenschaftsliste(z);
  z.Eigenschaftsindex = ErmittleEigenschaftsindex(z, 0);
  // Second pass, now with the real index: the property's own kind is no longer counted as used and
  // gets selected.
  FuelleArten(z);
  ZeigeEigenschaft(z);
  OnSelchangeArt(z);
  return 0;
}

// Rebuilds Zeilen and Zeileneigenschaft side by side; a row and its property index must be added
// together, or clicks would reach the wrong property.
void FuelleEigenschaftsliste(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  const int gemerkt = s.Zeilenauswahl;
  s.Zeilen.clear();
  s.Zeileneigenschaft.clear();
  const int n = AnzahlEigenschaften(z);
  for (int i = 0; i < n; ++i) {
    const Eigenschaft* e = EigenschaftBei(z, i);
    if (e->Kategorie != s.Kategorie) continue;
    s.Zeilen.push_back(Listenzellen(*e));
    s.Zeileneigenschaft.push_back(i);
  }
  const int zeilen = static_cast<int>(s.Zeilen.size());
  // The empty row for a new property appears only while there is room. Six sensors leave no empty
  // row on the sensor page, but the axis page still has one as long as the element's total is
  // below MaxEigenschaften.
  if (!ElementVorhanden(z) || (n < MaxEigenschaften && zeilen < MaxEigenschaftenJeKategorie)) {
    s.Zeilen.emplace_back(s.Spalten.size());
    s.Zeileneigenschaft.push_back(n);
  }
  const int alle = static_cast<int>(s.Zeilen.size());
  // Keeps the old row where possible: row 3 in a list that shrank to 2 rows becomes row 1. A full
  // element without properties of this category has no rows at all, which gives -1.
  s.Zeilenauswahl = gemerkt < 0 ? -1 : std::min(gemerkt, alle - 1);
}

int ErmittleEigenschaftsindex(const Eigenschaftszustand& z, int zeile) {
  const auto& r = z.Seite.Zeileneigenschaft;
  if (zeile >= 0 && zeile < static_cast<int>(r.size())) return r[static_cast<std::size_t>(zeile)];
  // A row outside the list is treated like the empty row.
  return AnzahlEigenschaften(z);
}

void WaehleZeile(Eigenschaftszustand& z, int zeile) {
  const int zeilen = static_cast<int>(z.Seite.Zeilen.size());
  if (zeile < 0 || zeile >= zeilen) zeile = zeilen - 1;
  z.Seite.Zeilenauswahl = zeile;
  const int index = ErmittleEigenschaftsindex(z, zeile);
  // Choosing the same property again leaves the page alone, so entries not yet applied survive.
  if (index == z.Eigenschaftsindex) return;
  z.Eigenschaftsindex = index;
  // The kind list comes first because ZeigeEigenschaft builds the other lists from the kind
  // selected in it.
  FuelleArten(z);
  ZeigeEigenschaft(z);
  OnSelchangeArt(z);
}

namespace {

// The kind-dependent lists, keeping what they showed where the new list holds it.
void BaueArtlisten(Eigenschaftszustand& z) {
  // Only sets the rules of the lists; they take effect in Aktiv once SperreEingaben has run, which
  // both callers do last.
  Eigenschaftsseite& s = z.Seite;
  const int art = GewaehlteArt(z);
  switch (s.Kategorie) {
    case KategorieTranslation:
    case KategorieRotation: {
      const bool frei = s.Frei;
      // Servo kinds use both limits and no speed, negative kinds only the negative limit, the
      // remaining ones only the positive limit. A free element gets no limit box in any case.
      if (IstServoart(art)) {
        s.Liste125.Regel = !frei;
        s.Liste126.Regel = !frei;
        s.GeschwRegel = false;
      } else if (IstNegativeAchsart(art)) {
        s.Liste125.Regel = !frei;
        s.Liste126.Regel = false;
        s.GeschwRegel = true;
      } else {
        s.Liste125.Regel = false;
        s.Liste126.Regel = !frei;
        s.GeschwRegel = true;
      }
      break;
    }
    case KategorieAktor: {
      // The shown trigger is saved before Fuelle replaces the entries. If the new kind does not
      // offer it, the kind's standard trigger is selected instead.
      const std::string vorher = s.Liste123.Gezeigt();
      s.Liste123.Fuelle(Texte(Vokabelliste::Ausloesung, AngeboteneAusloesungen(KategorieAktor, art)), 0);
      if (!s.Liste123.Waehle(vorher))
        s.Liste123.Waehle(VokabelText(Vokabelliste::Ausloesung, StandardAusloesung(KategorieAktor, art)));
      s.Liste124.Waehle("Rücknahme der Auslösung");
      s.Liste124.Regel = false;
      // The trigger may just have changed, and the range box depends on it.
      OnSelchangeAusloesung(z);
      break;
    }
    case KategorieSensor: {
      const std::string ausgabe = s.Liste123.Gezeigt();
      s.Liste123.Fuelle(Texte(Vokabelliste::Signalausgabe, AngeboteneSignalausgaben(art)), 0);
      s.Liste123.Waehle(ausgabe);
      const std::string bereich = s.Liste124.Gezeigt();
      // A weighing sensor picks a weight where the others pick a range. The old text is rarely in
      // the new list then, and the first entry stays selected.
      s.Liste124.Fuelle(Texte(art == ArtWiegen ? Vokabelliste::Gewicht : Vokabelliste::Reichweite), 0);
      s.Liste124.Waehle(bereich);
      s.SchaltSichtbar = IstTastart(art);
      // Only an empty travel gets the default, so a typed value survives a change between switch
      // kinds.
      if (s.SchaltSichtbar && s.Schaltweg.empty()) {
        s.Schaltweg = "0.00";
        s.Transl = true;
      }
      break;
    }
    case KategorieQuelleSenke:
      FuellePartnerliste(z);
      break;
    default:
      break;
  }
}

}  // namespace

void ZeigeEigenschaft(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  const std::uint32_t* flags = ElementFlags(z);
  s.Frei = flags != nullptr && (*flags & FlagFrei) != 0;
  s.KeineKollision = flags != nullptr && (*flags & FlagKollidiertNie) != 0;
  // Only an element without a parent can be switched free. The flags are tested first because a
  // missing element gives no usable parent.
  s.FreiAktiv = flags != nullptr && ElementMutter(z) == KeinVerweis;
  const Eigenschaft* e = GewaehlteEigenschaft(z);
  if (e == nullptr || LeereZeileGewaehlt(z)) {
    // Empty row: the texts are cleared so that OnSelchangeArt, which runs next when a page is
    // built or a row chosen, proposes new ones. The kind-dependent lists are also left to that
    // call.
    s.Bezeichnung.clear();
    s.BMK.clear();
    s.Kommentar.clear();
    for (Seitenliste* l : {&s.Liste123, &s.Liste124, &s.Liste125, &s.Liste126})
      if (l->Vorhanden) l->WaehleIndex(0);
    s.Geschw = 10;
    s.Geschwtext = "100.00 %";
    SperreEingaben(z);
    return;
  }
  s.Bezeichnung = Feldtext(e->Bezeichnung);
  s.BMK = Feldtext(e->BMK);
  s.Kommentar = Feldtext(e->Kommentar);
  // Has to run before the stored values are selected, since Waehle finds only texts that the lists
  // already hold.
  BaueArtlisten(z);
  switch (e->Kategorie) {
    case KategorieTranslation:
    case KategorieRotation: {
      s.Liste123.Waehle(VokabelText(Vokabelliste::Ausloesung, e->Ausloesung));
      s.Liste124.Waehle(VokabelText(Vokabelliste::Rueckstellung, e->Rueckstellung));
      // Selecting entry 0 writes "keins" into the box; a stored limit then replaces just the text.
      s.Liste125.WaehleIndex(0);
      if (e->NegGrenzeGesetzt != 0) s.Liste125.Text = Zahltext(e->NegGrenze);
      s.Liste126.WaehleIndex(0);
      if (e->PosGrenzeGesetzt != 0) s.Liste126.Text = Zahltext(e->PosGrenze);
      const double g = std::isfinite(e->Geschwindigkeit) ? e->Geschwindigkeit : 1.0;
      // The slider has 11 positions and the text the exact value: 0.72 gives position 7 and 72
      // percent, 1.7 stops at position 10 while the text still says 170 percent.
      s.Geschw = std::clamp(static_cast<int>(std::lround(g * 10.0)), 0, 10);
      s.Geschwtext = Zahltext(g * 100.0) + " %";
      s.Takten = e->Takten != -1;
      break;
    }
    case KategorieAktor:
      s.Liste123.Waehle(VokabelText(Vokabelliste::Ausloesung, e->Ausloesung));
      // Runs again after the stored trigger is selected, and before the range, because it may
      // reset the range to "unendlich".
      OnSelchangeAusloesung(z);
      s.Liste125.Waehle(Ausloesebereichstext(e->NegGrenze));
      break;
    case KategorieSensor:
      s.Liste123.Waehle(VokabelText(Vokabelliste::Signalausgabe, e->Signalausgabe));
      // Sensors keep the chosen range or weight in Rueckstellung, as there is no reset for them.
      s.Liste124.Waehle(e->Art == ArtWiegen ? Gewichtstext(e->Rueckstellung) : Reichweitentext(e->Rueckstellung));
      break;
    default:
      break;
  }
  if (e->Kategorie == KategorieSensor && IstTastart(e->Art)) {
    s.Schaltweg = Zahltext(e->PosGrenze);
    // For switch kinds the flag of the positive limit tells the sort of travel: 2 clears Transl,
    // any other value sets it.
    s.Transl = e->PosGrenzeGesetzt != 2;
  } else {
    s.Schaltweg = "0.00";
    s.Transl = true;
  }
  SperreEingaben(z);
}

void OnSelchangeArt(Eigenschaftszustand& z) {
  BaueArtlisten(z);
  Eigenschaftsseite& s = z.Seite;
  // Proposes texts only while the name is empty, so a change of kind does not overwrite what was
  // typed. Name N and suffix S give the name NS and the comment N -> S.
  if (ElementVorhanden(z) && LeereZeileGewaehlt(z) && s.Bezeichnung.empty()) {
    const std::string name = Elementname(z.Station, z.Element);
    const std::string suffix = Kategoriesuffix(s.Kategorie);
    s.Bezeichnung = name + suffix;
    s.BMK = "unbel.";
    s.Kommentar = name + " -> " + suffix;
  }
  SperreEingaben(z);
}

void OnSelchangeAusloesung(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  if (s.Kategorie != KategorieAktor) return;
  const int w = VokabelWert(Vokabelliste::Ausloesung, s.Liste123.Gezeigt(), 0);
  // Only triggers 7, 8 and 9 leave the range to the user; for the others it is fixed and the box
  // locked.
  if (w == 7 || w == 8 || w == 9) {
    s.Liste125.Regel = true;
  } else {
    s.Liste125.Waehle("unendlich");
    s.Liste125.Regel = false;
  }
  SperreEingaben(z);
}

// Last step of each change: combines the free rule with the rules set before. A free element locks
// the page except for actuators, and a cleared UebernehmenAktiv also stops OnPropsUebernehmen.
void SperreEingaben(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  const bool editierbar = !s.Frei || s.Kategorie == KategorieAktor;
  s.FelderAktiv = editierbar;
  s.UebernehmenAktiv = editierbar;
  s.LoeschenAktiv = editierbar;
  for (Seitenliste* l : {&s.Art, &s.Liste123, &s.Liste124, &s.Liste125, &s.Liste126}) l->Aktiv = editierbar && l->Regel;
  s.TaktenAktiv = editierbar;
  s.GeschwAktiv = editierbar && s.GeschwRegel;
}

void FuellePartnerliste(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  const int gewaehlt = VokabelWert(Vokabelliste::ArtenQuelleSenke, s.Art.Gezeigt(), 0);
  // Without a source or sink selected the list stays as it is.
  if (gewaehlt != ArtQuelle && gewaehlt != ArtSenke) return;
  // Entries and partners grow in step from here, so that GewaehlterPartner finds the element by
  // the entry's position.
  s.Liste123.Eintraege = {NichtVerbunden};
  s.Liste123.Partner = {KeinVerweis};
  auto Biete = [&](int station, Elementverweis element, auto& el) {
    if (station == z.Station && element == z.Element) return;
    const int n = Eigenschaftszahl(el);
    for (int j = 0; j < n; ++j) {
      const Eigenschaft& e = el.Eigenschaften[j];
      // Offers only free ends of the opposite kind: a source sees unconnected sinks, a sink
      // unconnected sources.
      if (e.Kategorie != KategorieQuelleSenke || Partnerverweis(e) != KeinVerweis || e.Art == gewaehlt) continue;
      s.Liste123.Eintraege.push_back(Partnereintrag(station, e));
      s.Liste123.Partner.push_back(PackePartnerverweis(station, element));
    }
  };
  for (int st = 0; st < Stationszahl(); ++st) {
    Stationsdaten& station = Stationstabelle[st];
    for (int i = 0; i < Koerperzahl(station); ++i) Biete(st, KoerperVerweis(i), station.Koerperliste[i]);
    for (int i = 0; i < Komponentenzahl(station); ++i) Biete(st, KomponentenVerweis(i), station.Komponentenliste[i]);
  }
  s.Liste123.Auswahl = 0;
  const Eigenschaft* eigene = QuelleSenkeVon(z.Station, z.Element);
  // The present partner is already taken, so the search above skipped it. It is added at the end
  // and selected, but only while the kind shown is the stored one.
  if (eigene != nullptr && Partnerverweis(*eigene) != KeinVerweis && eigene->Art == gewaehlt) {
    s.Liste123.Eintraege.push_back(PartnerText(*eigene));
    s.Liste123.Partner.push_back(Partnerverweis(*eigene));
    s.Liste123.Auswahl = static_cast<int>(s.Liste123.Eintraege.size()) - 1;
  }
}

Seitenmasse ZeilenFuerSchrift(const Seitenmasse& m, int breitesterTitel, int zeilenhoehe) {
  Seitenmasse r = m;
  // With the default metrics a caption 150 wide needs 37 more: the lists move from 413 to 450 and
  // shrink from 264 to 227, and the right edge stays at 677. The widening stops at half the list
  // width, here 132.
  const int mehr = std::min(std::max(0, breitesterTitel - m.TitelBreite), m.ListeBreite / 2);
  r.TitelBreite += mehr;
  r.DoppelpunktLinks += mehr;
  r.ListeLinks += mehr;
  r.ListeBreite -= mehr;
  r.TitelHoehe = std::max(m.TitelHoehe, zeilenhoehe);
  r.DoppelpunktHoehe = std::max(m.DoppelpunktHoehe, zeilenhoehe);
  return r;
}

Seitenmasse BerechneSeitenmasse(double bildpunkteJeZoll, float logPixelX) {
  Seitenmasse m;
  const double s = logPixelX > 0.0f && std::isfinite(logPixelX) && bildpunkteJeZoll > 0.0
                       ? bildpunkteJeZoll / static_cast<double>(logPixelX)
                       : 1.0;
  // X and Y use these two factors, so they are set first. With 120 pixels per inch and LogPixelX
  // 96, s is 1.25, H 1.33 and V 1.23; 278 becomes 369 and 338 becomes 415.
  m.H = s == 1.0 ? 1.0 : s + 0.08;
  m.V = s == 1.0 ? 1.0 : s - 0.02;
  m.TitelLinks = m.X(278);
  m.ZeileOben = m.Y(342);
  m.TitelBreite = m.X(113);
  m.TitelHoehe = m.Y(13);
  m.DoppelpunktLinks = m.X(398);
  m.DoppelpunktBreite = m.X(13);
  m.DoppelpunktHoehe = m.Y(13);
  m.ListeLinks = m.X(413);
  m.ListeOben = m.Y(338);
  m.ListeBreite = m.X(264);
  m.Zeilenhoehe = m.Y(20);
  // Taken from the row height already truncated: at V = 1.23 a row is 24 high and the depth 192,
  // not 196.
  m.Aufklapptiefe = 8 * m.Zeilenhoehe;
  return m;
}
