/*
 * Writes the entries of the property page into the property record of the edited element.
 * OnPropsUebernehmen checks category, element and row, creates the property block if there is
 * none, and has the record filled by the function for its category; afterwards it counts a new
 * property and deletes a signal that its trigger no longer uses. The page lists must still be as
 * the page built them, because some kinds are taken from the list position. For a source or sink
 * the partner element's record changes as well, since both ends hold a reference to each other.
 */
#include "catalog/Eigenschaftsuebernahme.h"

#include <cmath>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Utilities.h"
#include "model/WireMaintenance.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

namespace {

template <int N>
void SetzeText(char (&feld)[N], const std::string& utf8, const char* vorgabe) {
  // The page holds UTF-8, the record Windows-1252. The view points into a temporary that lives
  // until this statement ends; keeping the view in a variable first would leave it dangling.
  SetzeFeld(feld, utf8.empty() ? std::string_view(vorgabe) : std::string_view(text::Utf8ToCp1252(utf8)));
}

// A typed number; anything that is none, or not finite, reads as 0.
float LeseZahl(std::string t) {
  // A decimal comma is accepted: "12,5" reads as 12.5.
  for (char& c : t)
    if (c == ',') c = '.';
  const double w = text::AtofC(t);
  // The bound lies well inside the range of float, so the conversion cannot overflow.
  return std::isfinite(w) && std::fabs(w) < 1e30 ? static_cast<float>(w) : 0.0f;
}

bool Digital(int ausloesung) { return ausloesung == 1 || ausloesung == 2; }

// Resets the run state of the edited element after it got its block.
void SetzeElementZurueck(Eigenschaftszustand& z) {
  if (Koerperdaten* k = KoerperVon(z.Station, z.Element))
    SetzeKoerperZurueck(*k);
  else if (Komponentendaten* c = KomponenteVon(z.Station, z.Element))
    SetzeKomponenteZurueck(*c, z.Station);
}

// Looks the element up on each call; null means that it no longer exists.
Feld<Eigenschaft>* Block(Eigenschaftszustand& z) {
  if (Koerperdaten* k = KoerperVon(z.Station, z.Element)) return &k->Eigenschaften;
  if (Komponentendaten* c = KomponenteVon(z.Station, z.Element)) return &c->Eigenschaften;
  return nullptr;
}

std::int32_t* Anzahl(Eigenschaftszustand& z) {
  if (Koerperdaten* k = KoerperVon(z.Station, z.Element)) return &k->Eigenschaftsanzahl;
  if (Komponentendaten* c = KomponenteVon(z.Station, z.Element)) return &c->Eigenschaftsanzahl;
  return nullptr;
}

// The element lost its block's reason when the apply was refused.
void GibLeerenBlockFrei(Eigenschaftszustand& z) {
  Feld<Eigenschaft>* block = Block(z);
  // Only a block without properties goes. An element that already had some keeps them when an
  // apply is refused.
  if (block != nullptr && AnzahlEigenschaften(z) == 0) block->Freigeben();
}

}  // namespace

// Axes and sensors: the kind is the free bit the list position reaches.
static void UebernehmeTexteUndArtbit(Eigenschaftszustand& z, Eigenschaft& ziel) {
  UebernehmeTexte(z.Seite, ziel);
  // The record may already be among the element's properties, so its old kind is cleared before
  // the used kinds are collected; otherwise its own bit would count as taken and the list position
  // would lead to another kind. Bit 3, for example, is stored as kind 8.
  ziel.Art = 0;
  const int bit = ErmittleArtBit(BenutzteArten(z, ziel.Kategorie, -1), z.Seite.Art.Auswahl);
  ziel.Art = static_cast<std::int16_t>(1u << bit);
}

void UebernehmeTexte(const Eigenschaftsseite& s, Eigenschaft& ziel) {
  SetzeText(ziel.BMK, s.BMK, "unbel.");
  SetzeText(ziel.Bezeichnung, s.Bezeichnung, "Bezeichnung");
  SetzeText(ziel.Kommentar, s.Kommentar, "Kommentar");
  // Takes the selection of the category list, which can be -1; OnPropsUebernehmen rules that out
  // beforehand.
  ziel.Kategorie = static_cast<std::int16_t>(s.Kategorieauswahl);
}

bool SignalEntfaellt(const Eigenschaft& alt, const Eigenschaft& neu) {
  // An unchanged trigger keeps its signal. A change from 1 to 7 drops it at once, while from 1 to
  // 2 the answer depends on IstSPSSignal.
  if (alt.Ausloesung == neu.Ausloesung) return false;
  if (Digital(alt.Ausloesung) && !Digital(neu.Ausloesung)) return true;
  return IstSPSSignal(alt) && !IstSPSSignal(neu);
}

void UebernehmeAchse(Eigenschaftszustand& z, Eigenschaft& ziel) {
  const Eigenschaftsseite& s = z.Seite;
  UebernehmeTexteUndArtbit(z, ziel);
  ziel.Ausloesung = static_cast<std::int16_t>(VokabelWert(Vokabelliste::Ausloesung, s.Liste123.Gezeigt(), 0));
  ziel.Rueckstellung = static_cast<std::int16_t>(VokabelWert(Vokabelliste::Rueckstellung, s.Liste124.Gezeigt(), 0));
  auto Grenze = [](const Seitenliste& box, float& wert, std::int32_t& gesetzt) {
    const std::string t = box.Gezeigt();
    // Only the exact text "keins" means no limit. Any other text sets one, and what cannot be read
    // as a number gives a limit at 0.
    if (t == "keins") {
      gesetzt = 0;
      wert = 0.0f;
    } else {
      gesetzt = 1;
      wert = LeseZahl(t);
    }
  };
  Grenze(s.Liste125, ziel.NegGrenze, ziel.NegGrenzeGesetzt);
  Grenze(s.Liste126, ziel.PosGrenze, ziel.PosGrenzeGesetzt);
  // Speed comes from the slider, not from the text beside it, so it is stored in tenths: position
  // 7 gives 0.7.
  ziel.Geschwindigkeit = static_cast<float>(std::clamp(s.Geschw, 0, 10)) / 10.0f;
  ziel.Takten = s.Takten ? 1 : -1;
  // Each apply also puts the run values back to their start, even if nothing else changed.
  ziel.Laufzustand = 0;
  ziel.Taktzahl = 1;
  ziel.Schritt = 0.0f;
  ziel.Laufverweis = -1;
}

void UebernehmeAktor(Eigenschaftszustand& z, Eigenschaft& ziel) {
  Eigenschaftsseite& s = z.Seite;
  UebernehmeTexte(s, ziel);
  // The actuator's kind is looked up by its text, so the position in the list does not matter
  // here.
  ziel.Art = static_cast<std::int16_t>(VokabelWert(Vokabelliste::ArtenAktor, s.Art.Gezeigt(), 0));
  if (ziel.Art == ArtRFIDSchreiben || ziel.Art == ArtRFIDLesen) {
    // For the RFID kinds the comment holds the range to read or write. If it cannot be read as
    // one, the standard range goes into the record and also onto the page, so both show the same.
    if (!LeseRFIDBereich(Feldtext(ziel.Kommentar)).Gueltig) {
      s.Kommentar = RFIDStandardbereich;
      SetzeFeld(ziel.Kommentar, RFIDStandardbereich);
    }
  }
  ziel.Ausloesung = static_cast<std::int16_t>(VokabelWert(Vokabelliste::Ausloesung, s.Liste123.Gezeigt(), 0));
  ziel.Rueckstellung = static_cast<std::int16_t>(VokabelWert(Vokabelliste::Rueckstellung, s.Liste124.Gezeigt(), 0));
  // Actuators keep their trigger range in NegGrenze, where ZeigeEigenschaft reads it back.
  ziel.NegGrenze = Ausloesebereichswert(s.Liste125.Gezeigt());
  ziel.PosGrenze = 0.0f;
  ziel.Geschwindigkeit = 0.0f;
  ziel.Schritt = 0.0f;
  ziel.NegGrenzeGesetzt = -1;
  ziel.PosGrenzeGesetzt = -1;
  ziel.Laufverweis = -1;
  ziel.Takten = -1;
  ziel.Laufzustand = 0;
  ziel.Taktzahl = 1;
}

void UebernehmeSensor(Eigenschaftszustand& z, Eigenschaft& ziel) {
  const Eigenschaftsseite& s = z.Seite;
  UebernehmeTexteUndArtbit(z, ziel);
  ziel.Signalausgabe = static_cast<std::int16_t>(VokabelWert(Vokabelliste::Signalausgabe, s.Liste123.Gezeigt(), 0));
  // The kind decides between weights and ranges, so it must already be stored in the record. The
  // entry's value goes to Rueckstellung and its number to NegGrenze; an unknown text gives 0 for
  // both.
  const Vokabel* bereich =
      SucheVokabel(ziel.Art == ArtWiegen ? Vokabelliste::Gewicht : Vokabelliste::Reichweite, s.Liste124.Gezeigt());
  ziel.Rueckstellung = static_cast<std::int16_t>(bereich != nullptr ? bereich->Wert : 0);
  ziel.NegGrenze = bereich != nullptr ? bereich->Zahl : 0.0f;
  if (IstTastart(ziel.Art)) {
    ziel.PosGrenze = LeseZahl(s.Schaltweg);
    // These are the values ZeigeEigenschaft tests: 2 shows the travel with Transl cleared, 1 with
    // it set.
    ziel.PosGrenzeGesetzt = s.Transl ? 1 : 2;
  } else {
    ziel.PosGrenze = 0.0f;
    ziel.PosGrenzeGesetzt = -1;
  }
  ziel.Geschwindigkeit = 0.0f;
  ziel.Schritt = 0.0f;
  ziel.NegGrenzeGesetzt = -1;
  ziel.Laufverweis = -1;
  ziel.Takten = -1;
  ziel.Laufzustand = 0;
  ziel.Taktzahl = 1;
}

// Finds the free end that a list entry names, enters the own reference there and returns the
// reference to it. The caller must store the result in its own record, or the link would have one
// side only. KeinVerweis means that nothing was linked.
Stationselementverweis VerbindePartner(std::string_view eintrag, Stationselementverweis getragen,
                                       Stationselementverweis eigenerVerweis, int eigeneArt) {
  const std::size_t doppelpunkt = eintrag.find(':');
  if (eintrag.size() < 2 || doppelpunkt == std::string_view::npos) return KeinVerweis;
  int nummer = 0;
  // The first character is skipped and the number ends at the colon: "S3: Ablage" gives 3, thus
  // station index 2, and the name Ablage.
  if (!text::ParseInt(eintrag.substr(1, doppelpunkt - 1), nummer)) return KeinVerweis;
  const int station = nummer - 1;
  if (station < 0 || station >= Stationszahl()) return KeinVerweis;
  const std::size_t trenner = eintrag.find(": ");
  const std::string name =
      text::Utf8ToCp1252(trenner == std::string_view::npos ? std::string_view() : eintrag.substr(trenner + 2));

  // Repeats the conditions of FuellePartnerliste, because the scene may have changed since the
  // list was filled. The name passes through Windows-1252 and back so that it compares equal to a
  // text stored in that code page.
  auto Passt = [&](int st, Elementverweis element, Eigenschaft& e) {
    return e.Kategorie == KategorieQuelleSenke && Partnerverweis(e) == KeinVerweis && e.Art != eigeneArt &&
           PackePartnerverweis(st, element) != eigenerVerweis && Feldtext(e.Bezeichnung) == text::Cp1252ToUtf8(name);
  };
  auto Verbinde = [&](int st, Elementverweis element, Eigenschaft& e) {
    Partnerverweis(e) = eigenerVerweis;
    return PackePartnerverweis(st, element);
  };
  // The element the entry was made for, while it still fits the entry.
  int st = -1;
  Elementverweis element = KeinVerweis;
  // The carried reference is tried first: where two elements bear the same name, the chosen one
  // gets linked. Only if it no longer fits does the search by name take the first match, bodies
  // before components.
  if (EntpackePartnerverweis(getragen, st, element) && st == station)
    if (Eigenschaft* e = QuelleSenkeVon(st, element); e != nullptr && Passt(st, element, *e))
      return Verbinde(st, element, *e);

  Stationsdaten& s = Stationstabelle[station];
  auto Suche = [&](Elementverweis v, auto& el) -> Stationselementverweis {
    const int n = Eigenschaftszahl(el);
    for (int j = 0; j < n; ++j)
      if (Passt(station, v, el.Eigenschaften[j])) return Verbinde(station, v, el.Eigenschaften[j]);
    return KeinVerweis;
  };
  for (int i = 0; i < Koerperzahl(s); ++i)
    if (Stationselementverweis r = Suche(KoerperVerweis(i), s.Koerperliste[i]); r != KeinVerweis) return r;
  for (int i = 0; i < Komponentenzahl(s); ++i)
    if (Stationselementverweis r = Suche(KomponentenVerweis(i), s.Komponentenliste[i]); r != KeinVerweis) return r;
  return KeinVerweis;
}

void UebernehmeQuelleSenke(Eigenschaftszustand& z, Eigenschaft& ziel, Stationselementverweis eigenerVerweis) {
  const Eigenschaftsseite& s = z.Seite;
  UebernehmeTexte(s, ziel);
  // The kind is the list position plus 1, so the entries of the kind list must keep their order.
  const int art = s.Art.Auswahl + 1;
  ziel.Ausloesung = 0;
  ziel.Rueckstellung = 0;
  const std::string eintrag = s.Liste123.Gezeigt();
  // The old link goes while the record still has its old kind, so the
  // partner's end is found.
  if (eintrag.find(NichtVerbunden) != std::string::npos || Partnerverweis(ziel) != KeinVerweis) LoeseQuelleSenke(ziel);
  // The new kind is set only after the old link is gone. That release also lets the same partner
  // be chosen again, since VerbindePartner accepts only ends without a partner.
  ziel.Art = static_cast<std::int16_t>(art);
  if (eintrag.find(NichtVerbunden) == std::string::npos)
    Partnerverweis(ziel) = VerbindePartner(eintrag, s.Liste123.GewaehlterPartner(), eigenerVerweis, art);
  ziel.NegGrenze = 0.0f;
  ziel.PosGrenze = 0.0f;
  ziel.Geschwindigkeit = 0.0f;
  ziel.Schritt = 0.0f;
  ziel.PosGrenzeGesetzt = -1;
  ziel.Laufverweis = -1;
  ziel.Takten = -1;
}

Uebernahme OnPropsUebernehmen(Eigenschaftszustand& z) {
  Eigenschaftsseite& s = z.Seite;
  // Past this check the element exists, so Block and Anzahl do not return null below.
  if (s.Kategorieauswahl < 0 || s.Kategorieauswahl > KategorieQuelleSenke || !ElementVorhanden(z))
    return Uebernahme::Nichts;
  if (!s.UebernehmenAktiv) return Uebernahme::Nichts;
  const bool komponente = IstKomponente(z.Element);
  Feld<Eigenschaft>* block = Block(z);
  std::int32_t* anzahl = Anzahl(z);
  if (!block->Vorhanden()) {
    if (!LegeEigenschaftsblockAn(*block)) {
      MeldeSpeicherfehler(1, komponente ? "OnPropsUebernehmen:1" : "OnPropsUebernehmen:2");
      return Uebernahme::Nichts;
    }
    *anzahl = 0;
    // The new block comes with a count of 0, set before the element's run state is reset.
    SetzeElementZurueck(z);
  }
  const int n = AnzahlEigenschaften(z);
  const int index = z.Eigenschaftsindex;
  // An index equal to the count means a new property, which needs a free place in the block. On
  // refusal, a block created just above is released again.
  if (index < 0 || index > n || index >= block->Groesse()) {
    GibLeerenBlockFrei(z);
    return Uebernahme::Nichts;
  }
  const bool neu = index == n;
  const int kategorie = s.Kategorieauswahl;
  if (kategorie == KategorieQuelleSenke) {
    const char* meldung = nullptr;
    // An element has one source or sink at most, so only the first row is accepted, and only for
    // an element without a parent.
    if (s.Zeilenauswahl > 0)
      meldung = MeldungEineQuelleSenke;
    else if (ElementMutter(z) != KeinVerweis)
      meldung = MeldungQuelleSenkeHauptkomponente;
    if (meldung != nullptr) {
      // The scene runs inside the box: the element is looked up again after it.
      ZeigeMeldung(meldung, Meldungsart::Warnung, ShellTitel);
      GibLeerenBlockFrei(z);
      return Uebernahme::Abgewiesen;
    }
  }
  Eigenschaft& ziel = (*block)[index];
  // A new property starts from default values, so nothing left in that place of the block gets
  // through.
  if (neu) ziel = Eigenschaft();
  // Copied before the record is overwritten; SignalEntfaellt needs the old trigger for its
  // comparison.
  const Eigenschaft alt = ziel;
  switch (kategorie) {
    case KategorieTranslation:
    case KategorieRotation:
      UebernehmeAchse(z, ziel);
      break;
    case KategorieAktor:
      UebernehmeAktor(z, ziel);
      break;
    case KategorieSensor:
      UebernehmeSensor(z, ziel);
      break;
    default:
      UebernehmeQuelleSenke(z, ziel, PackePartnerverweis(z.Station, z.Element));
      break;
  }
  // The count rises only after the record is filled, so BenutzteArten did not see the half-filled
  // property. The station's total must rise along with the element's count.
  if (neu) {
    *anzahl = n + 1;
    ++Stationstabelle[z.Station].Eigenschaftsanzahl;
    ziel.Kennung = KeineKennung;
  }
  if (SignalEntfaellt(alt, ziel)) {
    // The signal is deleted while its Kennung is still known; the record forgets it right after.
    if (ziel.Kennung != KeineKennung) LoescheSignal(ziel.Kennung);
    ziel.Kennung = KeineKennung;
  }
  return Uebernahme::Gespeichert;
}
