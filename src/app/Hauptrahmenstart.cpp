/*
 * Prepares the shared model state for the main frame before it has any window.
 * ErzeugeHauptrahmenDaten resets flags and tables, settles which project is open, and returns the
 * captions and the load result in a Hauptrahmenstart. The project side is reached through the
 * callbacks behind Projektdateien(); those used here are tested before the call, so the start also
 * runs with none set. LadeFensterlayout is a later step and needs the returned record.
 */
#include "app/Hauptrahmenstart.h"

#include <algorithm>

#include "app/Subsysteme.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "platform/text/CNumbers.h"
#include "project/Anbindung.h"

namespace {
constexpr const char* KeinProjektText = " - Kein Projekt geladen ...";
}

namespace {
Projektanbindung projektanbindung;
// Initialising this constant registers the reset; the reset leaves every callback empty until it
// is assigned again.
const bool projektanbindungGemeldet = MeldeRuecksetzer([] { projektanbindung = Projektanbindung(); });
}  // namespace

Projektanbindung& Projektdateien() { return projektanbindung; }

std::string Hauptrahmentext() {
  if (!Anwendungsdaten.ProjektGeladen()) return std::string(ShellTitel) + KeinProjektText;
  return std::string(ShellTitel) + " - " + Anwendungsdaten.Projektname;
}

Hauptrahmenstart ErzeugeHauptrahmenDaten(const std::string& programmordner) {
  Hauptrahmenstart r;
  auto& flags = Anwendungsdaten.Zustandsflags;
  flags[Zustand::Pause] = 0;
  flags[Zustand::Drahtmodell] = 0;
  flags[Zustand::SimulationEditieren] = 0;
  Anwendungsdaten.SetzeStandardschnittstelle(0);

  FuelleRobotereditorarten();
  // The program folder is kept to 256 characters as the installation file expects.
  Anwendungsdaten.Programmordner = programmordner.substr(0, 256);
  Anwendungsdaten.Interfacetypanzahl = Links().FuelleInterfacetabelle();
  FuelleSonderbausteintabelle();
  for (int i = 0; i < MaxStationen; ++i) {
    Stationstabelle[i].Koerperliste.Freigeben();
    Stationstabelle[i].Komponentenliste.Freigeben();
    Stationstabelle[i].Stapelliste.Freigeben();
    Stationstabelle[i].Erzeugeranzahl = 0;
    Stationstabelle[i].Klonanzahl = 0;
  }
  Anwendungsdaten.Lichtquelle = 0;
  FuelleMaterialtabelle();
  FuelleTeiletabelle();

  if (Projektdateien().LadeSurfaceDat) {
    Projektdateien().LadeSurfaceDat();
  } else {
    Anwendungsdaten.Projektname = KeinProjektName;
    Anwendungsdaten.Projektordner = Anwendungsdaten.Programmordner + "/Projects/";
  }
  // Zeroed after LadeSurfaceDat and before any load, so the paths that open no project leave both
  // counts at 0.
  Anwendungsdaten.Stationsanzahl = 0;
  Anwendungsdaten.Verbindungsanzahl = 0;
  flags[Zustand::BackupsAnzeigen] = 0;

  const std::string projekte = Anwendungsdaten.Programmordner + "/Projects/";
  const std::function<bool()>& sperre = projekt::Anbindung().SperreProjekt;
  // The lock is asked for before LadeProjekt runs, and only when ProjektGeladen() holds; an unset
  // lock counts as granted.
  if (Anwendungsdaten.ProjektGeladen() && sperre && !sperre()) {
    // Another running program has the last project open (the user was told):
    // this one starts without a project.
    Anwendungsdaten.Projektname = KeinProjektName;
    Anwendungsdaten.Projektordner = projekte;
  } else if (Anwendungsdaten.ProjektGeladen()) {
    // A result of 0 and a missing callback both count as failure and lead to the warning.
    if (Projektdateien().LadeProjekt && Projektdateien().LadeProjekt() != 0) {
      r.projektGeladen = true;
    } else {
      ZeigeMeldung("Zuletzt gespeichertes Projekt " + Anwendungsdaten.Projektname +
                       "\nnicht vorhanden oder Projektdatei fehlerhaft !",
                   Meldungsart::Warnung);
      // LadeProjekt may have changed the counts before it failed, so they are zeroed again.
      Anwendungsdaten.Stationsanzahl = 0;
      Anwendungsdaten.Verbindungsanzahl = 0;
      Anwendungsdaten.Projektname = KeinProjektName;
      Anwendungsdaten.Projektordner = projekte;
    }
  } else {
    ZeigeMeldung("Letztes Projekt kann nicht automatisch\ngeladen werden. \n\nBitte manuell laden ! ",
                 Meldungsart::Warnung);
    Anwendungsdaten.Projektordner = projekte;
  }
  r.fenstertext = Hauptrahmentext();

  r.naechsteKomponentennummer = Katalog().NummeriereKomponenten(Anwendungsdaten.Programmordner + "/MyComponents", "U");
  const int n = Stationszahl();
  for (int i = 0; i < MaxStationen; ++i) {
    if (i < n) {
      Links().LeseStationsdaten(i);
      r.interfacebalken[i] = "SPS-Interface von " + Stationstabelle[i].Stationname;
      r.roboterbalken[i] = "Roboter-Interface von " + Stationstabelle[i].Stationname;
    } else {
      // Slots past the loaded stations get a caption too, so both arrays are filled for all
      // MaxStationen entries.
      r.interfacebalken[i] = "Unknown";
      r.roboterbalken[i] = "Unknown";
      Stationstabelle[i].Erzeugeranzahl = 0;
      Stationstabelle[i].Klonanzahl = 0;
    }
  }
  Katalog().AktualisiereStationen();

  flags[Zustand::WerkzeugeAnzeigen] = 0;
  Links().SucheEZUSBGeraete();
  Links().OrdneInterfacesZu(1);
  if (Projektdateien().ErmittleSystemtexturen) Projektdateien().ErmittleSystemtexturen();
  // Cleared after the loading and assigning above, so the program starts with the project marked
  // unchanged whatever those steps did.
  flags[Zustand::ProjektGeaendert] = 0;
  flags[Zustand::FlaechenMarkieren] = 0;
  flags[Zustand::Laeuft] = 0;
  return r;
}

// Goes by the load result, not by the project name; an unset LadeFensterzustand also gives false.
bool LadeFensterlayout(const Hauptrahmenstart& start) {
  if (!start.projektGeladen || !Projektdateien().LadeFensterzustand) return false;
  Projektdateien().LadeFensterzustand();
  return true;
}
