#pragma once
// A robot's program document: the text of its file "Roboter%d_%d.sdf" (all
// eight programs with their markers and names), bound to a station and a
// robot by the opener. The view splits the text into its editors and saves
// it when it goes.
#include <string>

#include "platform/ui/StationDoc.h"

class CRoboterFrm;

class CRoboterDoc : public StationDoc {
 public:
  CRoboterDoc() : StationDoc(Fensterart::RoboterEditor) {}

  // Reads the file's archive string into the program text.
  bool OnOpenDocument(const std::string& path) override;
  // Writes the program text as the file's archive string (temporary file
  // renamed into place).
  bool OnSaveDocument(const std::string& path) override;
  // The view saves when it goes; nothing to ask.
  bool SaveModified() override { return true; }
  // Releases the robot, then closes.
  void OnCloseDocument() override;
  // The panel's editor box and run box go off and the robot's run stops.
  void GibRoboterFrei();

  std::string Robotername;
  CRoboterFrm* Rahmen = nullptr;
};
