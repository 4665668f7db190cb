#pragma once
// What only the program as a whole sees: each kind of station window comes
// from its subsystem's ui library. main.cpp calls this at start-up, and the
// shell's window tests after every reset.
#include <memory>
#include <string>

#include "app/Subsysteme.h"
#include "app/ui/Fenstervorlagen.h"
#include "app/ui/Fremdbefehle.h"
#include "model/Modellschleifen.h"
#include "project/Anbindung.h"
#include "resources/CommandIds.h"
#include "robotops/ui/RoboterView.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/ui/CollisionDlg.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "simwindow/ui/SzenenView.h"

inline SzenenView* OffeneSzene(int station) {
  return dynamic_cast<SzenenView*>(Szenenfenster().FindeSimulationView(station));
}

inline void RegistriereFenster() {
  Vorlagen().Simulation.Rahmen = [] { return std::make_unique<CSimulationFrm>(); };
  Vorlagen().Simulation.Ansicht = [] { return std::make_unique<SzenenView>(); };
  Vorlagen().RoboterEditor.Ansicht = [] { return std::make_unique<RoboterView>(); };
  // What the project files hand to an open scene window.
  projekt::Anbindungen& bindung = projekt::Anbindung();
  bindung.ErzeugeKoerperMesh = [](int station, Koerperdaten& koerper) {
    if (SzenenView* v = OffeneSzene(station)) v->ErzeugeKoerperMesh(koerper);
  };
  bindung.AppendProjektTexture = [](int station, const std::string& name) {
    if (SzenenView* v = OffeneSzene(station)) v->LadeProjekttextur(name);
  };
  // "Kollision ...": the settings reach the scene object of every open scene window.
  Fremdbefehle()[Cmd::Kollision] = [](QWidget* eltern) {
    FuehreKollisionAus(eltern, [](const Kollisionseinstellungen& k) {
      for (int s = 0; s < Stationszahl(); ++s)
        for (SzenenAnsicht* a : SceneWindowService::Ansichten(s))
          if (auto* v = dynamic_cast<SzenenView*>(a); v != nullptr && v->Zeichenflaeche() != nullptr)
            v->Zeichenflaeche()->System().Kollision = k;
    });
  };
}
