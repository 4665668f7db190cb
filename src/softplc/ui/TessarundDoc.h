#pragma once
// The STL program document of one station: the program text (a headless
// text model the editor view mirrors) kept in the project's "SPS%d.udf".
// The shell finds it as a station document by its station number; the
// text it hands over in Inhalt is taken up by the view (OnUpdate).

#include <string>

#include "platform/ui/StationDoc.h"
#include "softplc/StlTextModell.h"

class CChildFrame;

class CTessarundDoc : public StationDoc {
 public:
  CTessarundDoc() : StationDoc(Fensterart::SpsEditor) {}

  // Reads the file; true only when it is a program document of the open project.
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  // Notes whether there are changes to ask about when the document closes.
  bool SaveModified() override;
  // Asks once about the changes, stops the run and closes.
  void OnCloseDocument() override;

  // Project name + " - SPS-Editor von " + station name once a station is known.
  void SetzeTitel();

  bool SpeichernBeimSchliessen() const { return m_speichernBeimSchliessen; }

  CChildFrame* Editorrahmen = nullptr;
  StlTextModell Programm;
  // The program text as last handed to the shell in Inhalt.
  void GibTextWeiter();
  bool InhaltGeaendert() const { return Inhalt != m_weitergegeben; }

 private:
  std::string m_weitergegeben;
  bool m_speichernBeimSchliessen = false;
};
