/*
 * Ties the STL editor to the application's document templates and looks up open editors by station
 * number. FindeStlEditor is the shared step: opening uses it to avoid a second editor for a
 * station, while closing, minimizing and renumbering use it to find their target. Opening loads or
 * creates the file, restores the window placement, compiles the program and only then clears the
 * modified flag.
 */
#include "softplc/ui/StlEditorRegistrierung.h"

#include <filesystem>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

const char* const StlEditorDokumentstring =
    "\nKorvanta\nKorvanta\nDateityp Korvanta (*.udf)\n.udf\nKorvanta.Document\nKorvanta Document";

CDocTemplate* RegistriereStlEditor(CWinApp& app) {
  auto vorlage = std::make_unique<CDocTemplate>(
      StlEditorRessource, StlEditorDokumentstring, [] { return std::make_unique<CTessarundDoc>(); },
      [] { return std::make_unique<CChildFrame>(); }, [] { return std::make_unique<CTessarundView>(); });
  // Taken before the move, since the application owns the template afterwards and the local
  // pointer is empty.
  CDocTemplate* roh = vorlage.get();
  app.AddDocTemplate(std::move(vorlage));
  return roh;
}

CTessarundDoc* FindeStlEditor(const CDocTemplate& vorlage, int station) {
  for (const auto& d : vorlage.Documents())
    if (auto* doc = dynamic_cast<CTessarundDoc*>(d.get()); doc != nullptr && doc->Station == station) return doc;
  return nullptr;
}

CTessarundDoc* OeffneStlEditor(CDocTemplate& vorlage, int station) {
  if (!StationGueltig(station)) return nullptr;
  // An editor that is already open is returned as it is, without reading the file or compiling
  // again.
  if (CTessarundDoc* offen = FindeStlEditor(vorlage, station)) return offen;
  // Stations count from 0 but files from 1, so station 0 uses SPS1.udf.
  const std::string datei = projekt::Projektpraefix() + projekt::SpsdateiName(station + 1);
  std::error_code ec;
  CTessarundDoc* doc = nullptr;
  if (std::filesystem::exists(datei, ec)) {
    doc = dynamic_cast<CTessarundDoc*>(vorlage.OpenDocumentFile(datei));
    if (doc == nullptr) return nullptr;
  } else {
    doc = dynamic_cast<CTessarundDoc*>(vorlage.OpenDocumentFile(""));
    if (doc == nullptr) return nullptr;
    // OnOpenDocument sets the station and the open flag for a file it has read; a new document
    // gets them here. The station must be set before the views are updated, because SichereLauf
    // does nothing without a valid one.
    doc->Station = station;
    doc->SetPathName(datei);
    doc->OnSaveDocument(datei);
    Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + station] = 1;
    // The view starts its run driver once the station is known.
    doc->UpdateAllViews();
  }
  doc->SetzeTitel();
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  if (auto* rahmen = view != nullptr ? dynamic_cast<CChildFrame*>(view->GetParentFrame()) : nullptr)
    rahmen->RestorePlacement();
  if (view != nullptr) view->OnParseProgramm();
  // Comes after the compile, which works on the same text model, so that opening alone does not
  // count as a change.
  doc->SetModifiedFlag(false);
  return doc;
}

namespace {
CChildFrame* RahmenVon(CTessarundDoc* doc) {
  CView* v = doc != nullptr ? doc->GetFirstView() : nullptr;
  return v != nullptr ? dynamic_cast<CChildFrame*>(v->GetParentFrame()) : nullptr;
}
}  // namespace

void SchliesseStlEditor(const CDocTemplate& vorlage, int station, bool verwerfen) {
  CTessarundDoc* doc = FindeStlEditor(vorlage, station);
  if (doc == nullptr) return;
  // With the flag cleared, SaveModified notes no changes and OnCloseDocument asks no question.
  if (verwerfen) doc->SetModifiedFlag(false);
  if (CChildFrame* rahmen = RahmenVon(doc))
    rahmen->OnClose();
  else
    doc->OnCloseDocument();
}

void MinimiereStlEditor(const CDocTemplate& vorlage, int station) {
  if (CChildFrame* rahmen = RahmenVon(FindeStlEditor(vorlage, station))) rahmen->ShowWindow(ShowMode::Minimized);
}

bool NummeriereStlEditor(const CDocTemplate& vorlage, int alt, int neu, const std::string& datei) {
  CTessarundDoc* doc = FindeStlEditor(vorlage, alt);
  if (doc == nullptr) return false;
  const bool gesichert = doc->OnSaveDocument(datei);
  // The path follows only a successful save, but station number and title change either way. A
  // false result can therefore still mean that the editor was renumbered.
  if (gesichert) doc->SetPathName(datei);
  doc->Station = neu;
  doc->SetzeTitel();
  return gesichert;
}
