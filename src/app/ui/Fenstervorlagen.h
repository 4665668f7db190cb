#pragma once
// The three kinds of station window (STL editor, scene, robot program
// editor) as the shell registers their document templates. Each
// subsystem's ui library supplies its document, frame and view here at
// start-up (main.cpp wires them); until then a window shows its document's
// text. Documents must derive from StationDoc, which the shell finds them by.
#include <functional>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/StationDoc.h"

class QWidget;

struct Fenstervorlage {
  CDocTemplate::DocFactory Dokument;
  CDocTemplate::FrameFactory Rahmen;
  CDocTemplate::ViewFactory Ansicht;
};

struct Fenstervorlagen {
  Fenstervorlage SpsEditor;
  Fenstervorlage Simulation;
  Fenstervorlage RoboterEditor;
  // The content of the structure bar "Aufbau der Stationen"; none: an empty bar.
  std::function<QWidget*()> Strukturinhalt;
  // The content of a station's I/O monitor bar; none: an empty bar.
  std::function<QWidget*(int station, QWidget* bar)> Interfaceinhalt;
  // The content of a station's robot bar; none: an empty bar.
  std::function<QWidget*(int station, QWidget* bar)> Roboterinhalt;
  // The content of the positioning tray "Werkzeuge"; none: an empty bar.
  std::function<QWidget*()> Werkzeuginhalt;
};

// The supplied pieces; empty ones fall back to StationDoc, StationFrame and StationView.
Fenstervorlagen& Vorlagen();
// The complete template of one kind.
Fenstervorlage VorlageFuer(Fensterart art);
