#pragma once
// The STL program document of one station: the program text (a headless
// text model the editor view mirrors) kept in the project's "SPS%d.udf".

#include <string>

#include "platform/ui/Document.h"
#include "softplc/StlTextModell.h"

class CChildFrame;

class CTessarundDoc : public CDocument {
 public:
  CTessarundDoc() = default;

  // Reads the file; true only when it is a program document of the open project.
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  // Notes whether there are changes to ask about when the document closes.
  bool SaveModified() override;
  // Asks once about the changes, stops the run and closes.
  void OnCloseDocument() override;

  // Project name + " - SPS-Editor von " + station name once a station is known.
  void SetzeTitel();

  int Station() const { return m_station; }
  // For documents made without a file (a station's first program).
  void SetzeStation(int station) { m_station = station; }
  bool SpeichernBeimSchliessen() const { return m_speichernBeimSchliessen; }

  CChildFrame* Editorrahmen = nullptr;
  StlTextModell Programm;

 private:
  int m_station = -1;
  bool m_speichernBeimSchliessen = false;
};
