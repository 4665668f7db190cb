#pragma once
// The frame pump: every frame of every open scene is stepped and drawn on
// the user-interface thread, paced by the idle handler at the frame rate;
// dialogs that keep the scene running call SimulationTick from timer 5.
#include <cstdint>
#include <functional>

class Pumpuhr {
 public:
  virtual ~Pumpuhr() = default;
  virtual std::uint32_t TickCount() = 0;    // milliseconds, wraps
  virtual std::int64_t Kalenderzeit() = 0;  // whole seconds
};

// A steady clock for the program.
Pumpuhr& Systemuhr();

class FramePump {
 public:
  explicit FramePump(Pumpuhr& uhr);

  // The idle hook: paces SimulationTick, runs the robot programs' tick
  // every Programmtaktzeit ms and serves the robot links.
  void OnIdle();
  // One pump pass; blocked while another runs or before start-up ends.
  void SimulationTick();
  // Start-up is done: the pump may run from now on.
  void Freigeben();

  std::int32_t Tickfreigabe = 0;
  std::int64_t Tickzeit = 0;
  std::uint32_t LetzterTick = 0;
  std::uint32_t LetzterProgrammtakt = 0;
  static constexpr std::uint32_t Programmtaktzeit = 25;

 private:
  void BedieneRoboterlinks();
  Pumpuhr& m_uhr;
};

// The one pump of the program (the application object's).
FramePump& ThePump();
