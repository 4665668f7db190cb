/*
 * Fills a robot record with values that mostly differ from field to field, so a test can tell from
 * a number where a result came from. SetzeZeilen turns text lines into a parameter group,
 * Testbedienfeld answers from public fields and remembers who asked, and InstalliertesBedienfeld
 * keeps such a panel in place for one scope.
 */
#pragma once
// A fixture robot: two word-wide input groups, one byte output group, tools,
// a home position, a base frame and FLOAT_ARRAY parameter lines; and the
// panel stand-in the engine asks for override and gripper.

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "model/Roboterdaten.h"
#include "robotlang/Bedienfeldzustand.h"

inline void SetzeZeilen(Parametergruppe& g, std::initializer_list<const char*> zeilen) {
  g.Zeilen.Anlegen(static_cast<int>(zeilen.size()));
  g.Anzahl = static_cast<int>(zeilen.size());
  int i = 0;
  for (const char* z : zeilen) {
    auto& puffer = g.Zeilen[i++];
    // strncpy adds no terminator when the text reaches its limit, so the buffer is cleared first
    // and its last byte is left alone. A longer line is cut there.
    std::memset(puffer.data(), 0, puffer.size());
    std::strncpy(puffer.data(), z, puffer.size() - 1);
  }
}

inline std::unique_ptr<Roboterdaten> Testroboter() {
  auto r = std::make_unique<Roboterdaten>();
  r->Station = 2;
  std::strcpy(r->Name, "RV-2AJ");
  r->Achsanzahl = 6;
  r->TypDigiIn = 1;  // word groups
  r->AnzahlDigiIn = 2;
  r->AdrDigiIn[0] = 0;
  // The first word group covers inputs 0 to 15, so the second follows without a gap.
  r->AdrDigiIn[1] = 16;
  r->TypDigiOut = 0;
  r->AnzahlDigiOut = 1;
  r->AdrDigiOut[0] = 900;
  r->Geschwindigkeit = 42.5f;
  for (int i = 0; i < 8; ++i) r->HomePos[i] = 10.0f * static_cast<float>(i + 1);
  for (int i = 0; i < 6; ++i) r->Base[i] = 1.0f + static_cast<float>(i);
  for (int i = 0; i < 6; ++i) r->TcpPose[i] = 100.0f + static_cast<float>(i);
  r->Werkzeug = 1;
  for (int i = 0; i < 7; ++i) r->Tool[1][i] = 0.5f * static_cast<float>(i + 1);
  SetzeZeilen(r->Bewegungsparameter,
              {"FLOAT_ARRAY#6#WRITE#MEPAR#1.50#-2.00#3.25#0.00#0.00#9.00#Verfahrweggrenzen für XYZ-Bewegungen#",
               "FLOAT_ARRAY#2#WRITE#MEXTL#7.00#8.00#Werkzeug#", "INT#1#READ#JSAFE#5#Sicher#",
               "FLOAT_ARRAY#3#WRITE#MEXTL1#1.00#Kurz#"});
  SetzeZeilen(r->Signalparameter, {"FLOAT_ARRAY#1#WRITE#INB#4.00#Eingang#"});
  return r;
}

class Testbedienfeld final : public IBedienfeldzustand {
 public:
  float Override(int station) override {
    letzteStation = station;
    return override_;
  }
  bool GreiferSchliessen(int station, int roboter) override {
    letzterRoboter = roboter;
    return greifer;
  }
  float override_ = 100.0f;
  bool greifer = false;
  int letzteStation = -1;
  int letzterRoboter = -1;
};

class InstalliertesBedienfeld {
 public:
  // The setter hands back the panel it replaces, and the destructor puts that one back. Nested
  // installations must therefore end in reverse order, and the panel must outlive this object.
  explicit InstalliertesBedienfeld(IBedienfeldzustand* z) : vorher_(robotlang::SetzeBedienfeldzustand(z)) {}
  ~InstalliertesBedienfeld() { robotlang::SetzeBedienfeldzustand(vorher_); }

 private:
  IBedienfeldzustand* vorher_;
};
