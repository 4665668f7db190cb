#pragma once
// The OfficeLite link of a robot: a time-stamped state machine on the clock
// that follows OfficeLite's axes and exchanges the simulated inputs and
// outputs through the cross control. One step per idle call; no sleeps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Roboterdaten;

// The calls of the outside cross control that the link uses.
class ICrossSteuerelement {
 public:
  virtual ~ICrossSteuerelement() = default;
  virtual std::int16_t ReadVar(const std::string& name) = 0;
  virtual bool GetResult(std::int16_t handle, std::string& wert) = 0;
  virtual std::int16_t WriteVar(const std::string& name, const std::string& wert) = 0;
  virtual bool WaitDone(std::int16_t handle) = 0;
  virtual bool ReleaseHandle(std::int16_t handle) = 0;
  virtual bool Connect(const std::string& client, const std::string& text, std::int32_t wert) = 0;
  virtual bool Disconnect() = 0;
  virtual std::int16_t GetHandle() = 0;
  virtual bool CheckHandle(std::int16_t handle) = 0;
};
// Creates the control; nullptr where it does not exist (this platform).
using CrossFabrik = std::function<std::unique_ptr<ICrossSteuerelement>()>;
// Posts a joint move to the given axis values.
using Achsfahrt = std::function<void(Roboterdaten&, const float werte[], int anzahl)>;

inline constexpr int LinkZeitlimitMs = 3000;

class OfficeLiteVerbindung {
 public:
  OfficeLiteVerbindung(CrossFabrik fabrik, Achsfahrt fahrt) : m_fabrik(std::move(fabrik)), m_fahrt(std::move(fahrt)) {}
  // 1 normally; 0 when the control cannot be created or OfficeLite sent an
  // empty value (VerbindungAktiv is then cleared).
  int Schritt(Roboterdaten& robot, std::int64_t jetzt, bool neuaufbau);
  // Lets go of the control; true when one existed.
  bool Beende();
  int Zustand() const { return m_zustand; }
  int Schrittnummer() const { return m_schritt; }

 private:
  void Anfrage(Roboterdaten& robot);
  bool Vervollstaendige();
  bool Verarbeite(Roboterdaten& robot, bool neuaufbau);

  CrossFabrik m_fabrik;
  Achsfahrt m_fahrt;
  std::unique_ptr<ICrossSteuerelement> m_cross;
  int m_zustand = 0;
  int m_schritt = 0;
  std::int64_t m_stempel = 0;
  std::int64_t m_fruehestens = 0;
  std::int16_t m_handle = -1;
  bool m_schreibt = false;
  std::string m_ergebnis;
  std::string m_officeLiteEingaenge;
  std::string m_roboterEingaenge;
};
