#pragma once
// What only the program as a whole sees: each kind of station window comes
// from its subsystem's ui library. main.cpp calls this at start-up, and the
// shell's window tests after every reset.
#include <memory>

#include "app/ui/Fenstervorlagen.h"
#include "robotops/ui/RoboterView.h"
#include "simwindow/ui/SzenenView.h"

inline void RegistriereFenster()
{
    Vorlagen().Simulation.Ansicht = [] { return std::make_unique<SzenenView>(); };
    Vorlagen().RoboterEditor.Ansicht = [] { return std::make_unique<RoboterView>(); };
}
