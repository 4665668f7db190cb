/*
 * Loads, saves and closes the program of one station and keeps the shared "editor open" flag in
 * step with it. Loading hands the text on in Inhalt together with a private copy, and comparing
 * the two tells the view whether someone replaced the text. Closing takes two steps: SaveModified
 * only notes that there are changes, and OnCloseDocument asks about them.
 */
#include "softplc/ui/TessarundDoc.h"

#include <cstdio>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"
#include "softplc/SoftPlcServices.h"
#include "softplc/StlDokument.h"

bool CTessarundDoc::OnOpenDocument(const std::string& path) {
  m_speichernBeimSchliessen = false;
  // Reads into a temporary model, so a refused file leaves Programm untouched.
  StlTextModell gelesen;
  StlLadebericht bericht = LadeStlDokument(path, gelesen);
  if (!bericht.Geladen) {
    ZeigeMeldung(bericht.Meldung, Meldungsart::Warnung);
    return false;
  }
  const int station = StationDesDokuments(path, projekt::Projektpraefix());
  if (station < 0) {
    ZeigeMeldung("Das von Ihnen angeforderte Dokument\ngehört nicht zum aktuellen Projekt !\n\nLaden nicht möglich",
                 Meldungsart::Warnung);
    return false;
  }
  // A file can load and still carry a message; it is shown only once the file is known to belong
  // to the project.
  if (!bericht.Meldung.empty()) ZeigeMeldung(bericht.Meldung, Meldungsart::Warnung);
  // The text goes in first, because the colours below are set on lines that must already exist.
  Programm.SetzeText(gelesen.Text());
  // The colours read come along line by line.
  for (int z = 0; z < gelesen.Zeilenanzahl(); ++z) {
    if (gelesen.IstRot(z))
      Programm.MarkiereRot(z);
    else if (!gelesen.Farben(z).empty())
      Programm.ErsetzeZeile(z, gelesen.Zeile(z), gelesen.Farben(z), "");
  }
  Station = station;
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + station] = 1;
  GibTextWeiter();
  SetModifiedFlag(false);
  return true;
}

void CTessarundDoc::GibTextWeiter() {
  Inhalt = Programm.Text();
  // The copy makes InhaltGeaendert false until Inhalt is assigned a different text.
  m_weitergegeben = Inhalt;
}

bool CTessarundDoc::OnSaveDocument(const std::string& path) {
  const std::string meldung = SpeichereStlDokument(path, Programm);
  if (!meldung.empty()) {
    ZeigeMeldung(meldung, Meldungsart::Warnung);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool CTessarundDoc::SaveModified() {
  m_speichernBeimSchliessen = IsModified();
  // Clearing the flag and returning true lets the close go on without a question at this point;
  // the noted state survives in m_speichernBeimSchliessen.
  SetModifiedFlag(false);
  return true;
}

void CTessarundDoc::OnCloseDocument() {
  const int station = Station;
  if (m_speichernBeimSchliessen && StationGueltig(station)) {
    const int antwort = ZeigeMeldung("Sollen die Änderungenen im SPS-Editor von\n" +
                                         std::string(Stationstabelle[station].Stationname) + " gespeichert werden ?",
                                     Meldungsart::JaNein | Meldungsart::Frage);
    if (antwort == Antwort::Ja) {
      const std::string pfad = projekt::Projektpraefix() + projekt::SpsdateiName(station + 1);
      SetPathName(pfad, true);
      OnSaveDocument(pfad);
    }
  }
  m_speichernBeimSchliessen = false;
  if (StationGueltig(station)) Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + station] = 0;
  // Closing any editor ends the whole run.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  CMDIFrameWnd* main = AfxGetMainFrame();
  // Copied into a local so that nothing after the base call, which deletes this object, depends on
  // a member.
  const std::string projekt = Anwendungsdaten.Projektname;
  CDocument::OnCloseDocument();  // deletes this
  if (main != nullptr) main->SetWindowText(std::string(ShellTitel) + " - " + projekt);
}

void CTessarundDoc::SetzeTitel() {
  if (!StationGueltig(Station)) return;
  SetTitle(Anwendungsdaten.Projektname + " - SPS-Editor von " + std::string(Stationstabelle[Station].Stationname));
}
