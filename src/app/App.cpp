/*
 * Parses the command line and runs the application's start-up against Startumgebung.
 * ZerlegeBefehlszeile yields the switches and file names, and InitInstance takes the switches from
 * it and calls the environment step by step, giving up with false at the first required step that
 * fails. Once the main frame exists, the flags in Anwendungsdaten decide which station windows are
 * opened again. WinSPSGeladen is set on the way and cleared by ExitInstance.
 */
#include "app/App.h"

#include <algorithm>
#include <cctype>

#include "app/FramePump.h"
#include "app/Subsysteme.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"

namespace {

std::string Klein(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool WinSPSGeladen = false;

namespace {
const bool winspsGemeldet = MeldeRuecksetzer([] { WinSPSGeladen = false; });
}

Befehlszeile ZerlegeBefehlszeile(const std::vector<std::string>& argumente) {
  Befehlszeile z;
  for (const std::string& a : argumente) {
    if (a.size() > 1 && (a[0] == '/' || a[0] == '-')) {
      // Both "/nosplash" and "--nosplash" become "nosplash": one character is dropped, or two when
      // the second is a dash. A lone "/" or "-" never gets here and counts as a file name.
      std::string schalter = Klein(a.substr(a[1] == '-' ? 2 : 1));
      if (schalter == "embedding" || schalter == "automation")
        z.eingebettet = true;
      else if (schalter == "nosplash")
        z.splash = false;
      // Unknown switches (the windowing system's own) are left alone.
    } else {
      z.dateien.push_back(a);
    }
  }
  return z;
}

std::string Hilfedatei(const std::string& pfad) {
  // The length test comes first because size() - 4 is unsigned and would wrap for shorter names.
  // "Hilfe.HLP" becomes "Hilfe.chm".
  if (pfad.size() >= 4 && Klein(pfad.substr(pfad.size() - 4)) == ".hlp")
    return pfad.substr(0, pfad.size() - 4) + ".chm";
  return pfad;
}

bool InitInstance(Startumgebung& u, const Befehlszeile& zeile) {
  InstalliereSubsysteme();
  u.SetzeSplash(zeile.splash);
  if (!u.InitialisiereSockets()) {
    ZeigeMeldung("Fehler beim Initialisieren der Windows-Sockets.");
    return false;
  }
  if (!u.InitialisiereOLE()) {
    ZeigeMeldung(
        "Fehler bei der OLE-Initialisierung. Überprüfen Sie, ob die OLE-Bibliotheken in der richtigen "
        "Version vorliegen.");
    return false;
  }
  u.LadeProfil(Profilschluessel, 4);
  // An unknown version passes. A known 1.5 is 0x00010005, below 0x00020000, and ends the start.
  if (std::optional<std::uint32_t> version = u.Grafikversion(); version && *version < MindestGrafikversion) {
    ZeigeMeldung("Installieren Sie DirectX 9.0 oder höher !", Meldungsart::Ok);
    return false;
  }
  // A failed load doesn't stop the start; only the result is kept.
  WinSPSGeladen = u.LadeWinSPS();
  u.RegistriereVorlagen();
  if (!u.ErzeugeHauptrahmen()) return false;
  // An embedded start ends here with success, so no station windows are opened and the frame is
  // not maximized.
  if (zeile.eingebettet) return true;
  if (!u.VerarbeiteShellBefehl()) return false;

  const int n = Stationszahl();
  // The flags of one kind lie side by side, one per station, hence base + i. The two counters are
  // reset even for stations whose windows stay closed.
  for (int i = 0; i < n; ++i) {
    Stationstabelle[i].Erzeugeranzahl = 0;
    Stationstabelle[i].Klonanzahl = 0;
    if (Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + i] != 0) {
      u.OeffneSimulation(i);
      if (i > 0) u.MinimiereSimulation(i);
    }
    if (Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + i] != 0) {
      u.OeffneSPSEditor(i);
      if (i > 0) u.MinimiereSPSEditor(i);
    }
  }
  u.SetzeMenuTexte();
  u.LadeIcon(Anwendungsdaten.Programmordner + "/Korvanta.ico");
  u.SetzeTitel(Hauptfenstertitel);
  ThePump().Freigeben();
  u.ZeigeMaximiert();
  if (u.PruefePLCSim()) u.FuegeSchnittstelleHinzu("PLCSim ©");
  u.FuegeSchnittstelleHinzu("Ethernet");
  for (const std::string& server : Links().ErmittleOPCServer()) u.FuegeSchnittstelleHinzu(server);
  for (const std::string& server : Links().StarteOPCUAClient()) u.FuegeSchnittstelleHinzu(server);
  u.ZeigeInfo();
  // Station 0 is brought up last, after the windows of the other stations were opened and
  // minimized.
  if (n > 0 && Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] != 0) u.ZeigeSimulation(0);
  return true;
}

int ExitInstance() {
  WinSPSGeladen = false;
  return 0;
}
