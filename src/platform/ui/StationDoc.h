#pragma once
// The document of a station window (STL editor, scene, robot program
// editor): the station and robot numbers the shell finds it by, the discard
// flag and, for the editors, the program text. The subsystems' views show it.
#include <string>

#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"

enum class Fensterart { SpsEditor = 0, Simulation = 1, RoboterEditor = 2 };

class StationDoc : public CDocument {
 public:
  explicit StationDoc(Fensterart art) : m_art(art) {}
  Fensterart Art() const { return m_art; }
  int Station = -1;
  int Roboter = -1;
  int Verwerfen = 0;   // closed with its changes discarded
  std::string Inhalt;  // the program text of an editor document

  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  // Unsaved changes are never dropped silently: the user is asked.
  bool SaveModified() override;

 private:
  Fensterart m_art;
};

class StationFrame : public CMDIChildWnd {
 public:
  // Prepares a newly opened window for its station once the document knows it.
  virtual void InitialisiereAnsicht(int station) { (void)station; }
};
