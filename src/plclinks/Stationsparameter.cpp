/*
 * Holds the working copy behind the station parameter dialog and writes it back. Lade fills one
 * Typsatz per interface type, so that switching types in the dialog keeps each type's own
 * addresses and presets. The Setze methods check and change that copy, and Uebernehme moves the
 * chosen type's set into the station, settling the wiring on the way. Station, set by Lade, names
 * the record that SetzeAdresse and Uebernehme refer to, so Lade must run first.
 */
#include "plclinks/Stationsparameter.h"

#include <algorithm>
#include <cstdio>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Utilities.h"
#include "model/WireMaintenance.h"

namespace {

// The station is counted from 1 in the text: index 0 with "S%d: " gives "S1: ".
std::string Praefix(const char* format, int station) {
  char b[32];
  std::snprintf(b, sizeof b, format, station + 1);
  return b;
}

int Anzahl(const Stationsdaten& s, Ioart art) {
  switch (art) {
    case Ioart::DE:
      return s.AnzahlDE;
    case Ioart::DA:
      return s.AnzahlDA;
    case Ioart::AE:
      return s.AnzahlAE;
    case Ioart::AA:
      return s.AnzahlAA;
  }
  return 0;
}

int Grenze(Ioart art) { return art == Ioart::DE || art == Ioart::DA ? MaxDigitalBytes : MaxAnalogKanaele; }

}  // namespace

std::string Namenspraefix(int station) { return Praefix("S%d: ", station); }
std::string Interfacepraefix(int station) { return Praefix("I %d: ", station); }

// Cuts by length alone and does not compare the prefix: "S1: Pumpe" without "S1: " is "Pumpe", and
// a text shorter than the prefix becomes empty.
std::string OhnePraefix(const std::string& text, const std::string& praefix) {
  return text.substr(std::min(text.size(), praefix.size()));
}

int StationMitGleichemNamen(int station, const std::string& name) {
  for (int k = 0; k < Anwendungsdaten.Stationsanzahl && k < MaxStationen; ++k)
    if (k != station && Stationstabelle[k].Stationname == Namenspraefix(k) + name) return k;
  return -1;
}

int StationMitGleicherSchnittstelle(int station, const std::string& link) {
  // These three links may be used by several stations at once, so they never count as a conflict.
  if (link == "PLCSim ©" || link == "SoftSPS" || link == "Default") return -1;
  for (int k = 0; k < Anwendungsdaten.Stationsanzahl && k < MaxStationen; ++k)
    if (k != station && Stationstabelle[k].SimulationName == link) return k;
  return -1;
}

int InterfaceMitNamen(const std::string& name) {
  const InterfacetabelleSatz& t = Anwendungsdaten.Interfacetabelle;
  // Empty table slots are skipped; an empty name therefore gives -1 instead of the first free
  // slot.
  for (int i = 0; i < MaxInterfacetypen; ++i)
    if (!t.Name[i].empty() && t.Name[i] == name) return i;
  return -1;
}

std::int32_t BegrenzeASiKnoten(std::int32_t n) { return std::clamp(n, 0, 16); }
std::int32_t BegrenzeASiAdresse(std::int32_t n) { return std::clamp(n, 0, 768); }

// Every type starts from defaults, and only the station's current type is then overlaid with the
// saved values, up to the station's item counts. The index is not checked here, so it must be a
// valid station.
void Stationsparameter::Lade(int station) {
  Station = station;
  const Stationsdaten& s = Stationstabelle[station];
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  for (int t = 0; t < MaxInterfacetypen; ++t) {
    Typsatz& z = Satz[t];
    z = Typsatz{};
    for (int i = 0; i < MaxDigitalBytes; ++i) z.AdrDE[i] = z.AdrDA[i] = i;
    // Analog channels take two bytes each, so the default addresses run 128, 130, 132 and so on.
    for (int i = 0; i < MaxAnalogKanaele; ++i) z.AdrAE[i] = z.AdrAA[i] = 128 + 2 * i;
    z.Modus = tab.Standardmodus[t];
  }
  if (s.Interfacetyp >= 0 && s.Interfacetyp < MaxInterfacetypen) {
    Typsatz& z = Satz[s.Interfacetyp];
    for (int i = 0; i < std::min(s.AnzahlDE, MaxDigitalBytes); ++i) {
      z.AdrDE[i] = s.AdrDigiIn[i];
      z.VorbelDE[i] = s.InitDigiIn[i];
    }
    for (int i = 0; i < std::min(s.AnzahlDA, MaxDigitalBytes); ++i) {
      z.AdrDA[i] = s.AdrDigiOut[i];
      z.VorbelDA[i] = s.InitDigiOut[i];
    }
    for (int i = 0; i < std::min(s.AnzahlAE, MaxAnalogKanaele); ++i) {
      z.AdrAE[i] = s.AdrAnaIn[i];
      z.VorbelAE[i] = s.InitAnaIn[i];
    }
    for (int i = 0; i < std::min(s.AnzahlAA, MaxAnalogKanaele); ++i) {
      z.AdrAA[i] = s.AdrAnaOut[i];
      z.VorbelAA[i] = s.InitAnaOut[i];
    }
    z.Modus = s.Stationsmodus;
  }
  ASiEin = s.ASI_Enabled != 0;
  ASiAdresse = s.ASI_Adresse;
  ASiKnoten = s.ASI_Knoten;
}

// Returns a reference into the set, used both to compare and to assign. It checks neither typ nor
// eintrag; SetzeAdresse does that before calling.
std::int32_t& Stationsparameter::Adresse(int typ, Ioart art, int eintrag) {
  Typsatz& z = Satz[typ];
  switch (art) {
    case Ioart::DE:
      return z.AdrDE[eintrag];
    case Ioart::DA:
      return z.AdrDA[eintrag];
    case Ioart::AE:
      return z.AdrAE[eintrag];
    case Ioart::AA:
      break;
  }
  return z.AdrAA[eintrag];
}

bool Stationsparameter::SetzeAdresse(int typ, Ioart art, int eintrag, std::int32_t adresse) {
  if (typ < 0 || typ >= MaxInterfacetypen || eintrag < 0 || eintrag >= Grenze(art)) return false;
  // Only the entries the station already has take part, as it was saved.
  const int n = std::min(Anzahl(Stationstabelle[Station], art), Grenze(art));
  // Duplicates are refused within one kind only, so an input and an output may share an address.
  // With three saved entries at 0, 1 and 2, moving entry 0 to 2 fails, while giving it its present
  // address again succeeds.
  for (int i = 0; i < n; ++i)
    if (i != eintrag && Adresse(typ, art, i) == adresse) return false;
  Adresse(typ, art, eintrag) = adresse;
  return true;
}

void Stationsparameter::SetzeDigitalVorbelegung(int typ, Ioart art, int eintrag, const std::string& text) {
  if (typ < 0 || typ >= MaxInterfacetypen || eintrag < 0 || eintrag >= MaxDigitalBytes) return;
  const std::int32_t wert = HexTextZuZahl(text, 0, 255);
  (art == Ioart::DA ? Satz[typ].VorbelDA : Satz[typ].VorbelDE)[eintrag] = wert;
}

bool Stationsparameter::SetzeAnalogVorbelegung(int typ, Ioart art, int eintrag, double wert) {
  if (typ < 0 || typ >= MaxInterfacetypen || eintrag < 0 || eintrag >= MaxAnalogKanaele) return false;
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // too.
  if (!(wert >= tab.AnalogMin[typ] && wert <= tab.AnalogMax[typ])) return false;
  (art == Ioart::AA ? Satz[typ].VorbelAA : Satz[typ].VorbelAE)[eintrag] = wert;
  return true;
}

// The order matters: name and interface are settled first, then the wiring, and the new values are
// stored last. typ indexes the tables unchecked and must be a valid interface type.
void Stationsparameter::Uebernehme(int typ, const std::string& name, const std::string& link) {
  Stationsdaten& s = Stationstabelle[Station];
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  s.Stationname = Namenspraefix(Station) + (name.empty() ? std::string("Neue Station") : name);
  const std::string interfacetext = Interfacepraefix(Station) + tab.Name[typ];
  s.SimulationName = link;
  bool geloescht = false;
  if (interfacetext != s.Interfacetext) {
    // A station that had no interface so far is not asked; geloescht then stays false and the
    // branch that carries connections over is taken.
    if (s.Interfacetext.find("kein Interface") == std::string::npos)
      geloescht =
          ZeigeMeldung("Sie haben das Interface gewechselt!\n\nSoll die Verdrahtung gelöscht werden (empfohlen) ?",
                       Meldungsart::JaNein | Meldungsart::Frage, StationsparameterTitel) == Antwort::Ja;
    // Kept before the type is taken over, because UebernehmeVerbindungen needs both the old and
    // the new type.
    const int alterTyp = s.Interfacetyp;
    s.Interfacetext = interfacetext;
    UebernehmeInterfacetypInStation(Station, typ);
    if (Anwendungsdaten.Verbindungsanzahl > 0) {
      if (geloescht) {
        LoescheStationsVerbindungen(Station);
      } else {
        // Counted before the carry-over, which may reduce the number, so that the message can set
        // kept against former connections.
        const int vorher = ZaehleStationsVerbindungen(Station);
        const int behalten = UebernehmeVerbindungen(Station, alterTyp, typ);
        char text[96];
        std::snprintf(text, sizeof text, "Es wurden %d von %d Verbindungen übernommen !", behalten, vorher);
        ZeigeMeldung(text, Meldungsart::Information, StationsparameterTitel);
      }
    }
  }
  // Compares the station's old AS-i settings with the edited ones, which is why those are stored
  // only at the very end. Nothing is adjusted when the connections were just deleted or when AS-i
  // was off before.
  if (!geloescht && s.ASI_Enabled != 0) {
    if (!ASiEin)
      LoescheASiVerbindungen(Station);
    else if (ASiKnoten != s.ASI_Knoten)
      PasseASiVerbindungenAn(Station, s.ASI_Knoten, ASiKnoten);
  }
  const Typsatz& z = Satz[typ];
  s.Stationsmodus = z.Modus;
  // The counts are read from the station after a possible type change, so they bound the copying
  // for the type now set. Each preset goes both into the Init field and into the current value,
  // which resets the station's present I/O state to its presets.
  for (int i = 0; i < std::min(s.AnzahlDE, MaxDigitalBytes); ++i) {
    s.InitDigiIn[i] = z.VorbelDE[i];
    // The image holds one byte per entry, so only the low 8 bits of the preset reach it, while
    // InitDigiIn keeps the full number.
    s.BildDE[i] = static_cast<std::uint8_t>(z.VorbelDE[i] & 0xFF);
    s.AdrDigiIn[i] = z.AdrDE[i];
  }
  for (int i = 0; i < std::min(s.AnzahlDA, MaxDigitalBytes); ++i) {
    s.InitDigiOut[i] = z.VorbelDA[i];
    s.BildDA[i] = static_cast<std::uint8_t>(z.VorbelDA[i] & 0xFF);
    s.AdrDigiOut[i] = z.AdrDA[i];
  }
  for (int i = 0; i < std::min(s.AnzahlAE, MaxAnalogKanaele); ++i) {
    s.InitAnaIn[i] = z.VorbelAE[i];
    s.WertAE[i] = z.VorbelAE[i];
    s.AdrAnaIn[i] = z.AdrAE[i];
  }
  for (int i = 0; i < std::min(s.AnzahlAA, MaxAnalogKanaele); ++i) {
    s.InitAnaOut[i] = z.VorbelAA[i];
    s.WertAA[i] = z.VorbelAA[i];
    s.AdrAnaOut[i] = z.AdrAA[i];
  }
  s.ASI_Enabled = ASiEin ? 1 : 0;
  s.ASI_Adresse = ASiAdresse;
  s.ASI_Knoten = ASiKnoten;
}
