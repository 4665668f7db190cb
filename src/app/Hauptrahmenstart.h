#pragma once
// The window-free part of creating the main frame: the vocabulary tables,
// the installation file, the last project and the captions of the bars.
#include <functional>
#include <string>

#include "model/Kapazitaeten.h"

struct Hauptrahmenstart {
  std::string fenstertext;
  std::string interfacebalken[MaxStationen];  // "SPS-Interface von ..." or "Unknown"
  std::string roboterbalken[MaxStationen];    // "Roboter-Interface von ..." or "Unknown"
  bool projektGeladen = false;
  int naechsteKomponentennummer = 0;
};

// What the main frame calls of the project files; until the project side
// sets it, no project is ever loaded.
struct Projektanbindung {
  std::function<void()> LadeSurfaceDat;
  std::function<int()> LadeProjekt;
  std::function<void()> LadeFensterzustand;
  std::function<void(int)> SchliesseProjekt;
  std::function<bool(int)> FuehreBefehlAus;
  std::function<void()> ErmittleSystemtexturen;
};
Projektanbindung& Projektdateien();

// programmordner: the current directory when the frame is created. The
// window layout waits until the frame has made its bars: see below.
Hauptrahmenstart ErzeugeHauptrahmenDaten(const std::string& programmordner);
// The loaded project's window layout, once the bars exist; false (nothing
// done) without a project.
bool LadeFensterlayout(const Hauptrahmenstart& start);

// Window text of the main frame for the loaded project (or none).
std::string Hauptrahmentext();
