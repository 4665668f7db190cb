#pragma once
// The frame pump: every frame of every open scene is stepped and drawn on
// the user-interface thread, paced by the idle handler at the frame rate;
// dialogs that keep the scene running call SimulationTick from timer 5.
// From the idle handler a pass goes one scene window per call, so the
// input that arrived meanwhile is handled between two windows' frames:
// with many windows open each window's rate drops, not the response.
#include <cstddef>
#include <cstdint>
#include <functional>

class SzenenAnsicht;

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

  // The idle hook: starts a pass at the frame rate or goes on with the one
  // under way by one window, and serves the robot links.
  void OnIdle();
  // One whole pump pass, every window once (a pass under way begins
  // anew); blocked while another runs or before start-up ends.
  void SimulationTick();
  // A pass has windows left: the idle hook should come back at once.
  bool PassUnterwegs() const { return m_unterwegs; }
  // Milliseconds until the idle hook has work again: 0 while a pass is
  // under way or the next may start now.
  std::uint32_t MsBisZumPass();
  // Passes completed since the program started.
  std::uint64_t Durchlaeufe() const { return m_durchlaeufe; }
  // Back to no pass under way (the program's reset).
  void VergissPass();
  // Start-up is done: the pump may run from now on.
  void Freigeben();

  std::int32_t Tickfreigabe = 0;
  std::int64_t Tickzeit = 0;
  std::uint32_t LetzterTick = 0;

 private:
  void BedieneRoboterlinks();
  // Milliseconds between two pass starts at the frame rate.
  static std::uint32_t Passabstand();
  // Steps and draws the next window of the pass; ends the pass after its last.
  void Schritt();
  // The next ready view from the pass's place; weiter moves the place past it.
  SzenenAnsicht* Naechste(bool weiter);
  void ZeichneAnsicht(int station, SzenenAnsicht& ansicht);
  void BeendePass();
  Pumpuhr& m_uhr;
  bool m_unterwegs = false;
  // The next window of the pass: station and place in its list of views.
  int m_station = 0;
  std::size_t m_ansicht = 0;
  std::uint64_t m_durchlaeufe = 0;
};

// The one pump of the program (the application object's).
FramePump& ThePump();
