#pragma once
// The RT ToolBox link of a robot: four kinds of numbered requests go to the
// tool's control from the idle step, each at its least gap, and the control
// answers each with its event. Time-stamped on the clock, no sleeps; a
// request left unanswered is sent again after the link's time-out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "robotops/OfficeLiteVerbindung.h"

class CRobotDlg;
struct Roboterdaten;

// The calls of the outside RT ToolBox control that the link uses.
class IMelfaRxMSteuerelement {
 public:
  virtual ~IMelfaRxMSteuerelement() = default;
  virtual bool IstVerbunden(std::int32_t eins) = 0;
  // Non-zero when the control took the request.
  virtual int SendeAnforderung(int art, int nummer, int laenge, const std::string& text, int a, int b, int c) = 0;
  virtual int HoleEreignis(int& art, int& nummer, std::string& text, int& status, int& rest) = 0;
  virtual int QuittiereEreignis(const std::string& text) = 0;
  // Item `index` of an answer text.
  virtual int HoleFeld(int index, const std::string& text, std::string& feld) = 0;
  // Event 1 (an answer waits); the control raises it on the user-interface thread.
  virtual void BindeEreignis(std::function<void()> ereignis) = 0;
};
// Creates the control; nullptr where it does not exist (this platform).
using MelfaRxMFabrik = std::function<std::unique_ptr<IMelfaRxMSteuerelement>()>;

namespace RTToolBox {
inline constexpr int Gelenke = 235;
inline constexpr int Ausgaenge = 214;
inline constexpr int Eingaenge = 218;
inline constexpr int Hand = 229;
}  // namespace RTToolBox

class RTToolBoxVerbindung {
 public:
  RTToolBoxVerbindung(MelfaRxMFabrik fabrik, Achsfahrt fahrt)
      : m_fabrik(std::move(fabrik)), m_fahrt(std::move(fahrt)) {}
  RTToolBoxVerbindung(const RTToolBoxVerbindung&) = delete;
  RTToolBoxVerbindung& operator=(const RTToolBoxVerbindung&) = delete;

  // One idle step for the robot shown in its station's panel: 1 normally, 0
  // when the control cannot be created (VerbindungAktiv is then cleared).
  int Schritt(Roboterdaten& robot, CRobotDlg& panel, std::int64_t jetzt);
  // The control's event: fetches one answer and applies it to the served robot.
  void Ereignis();
  // Lets go of the control; true when one existed.
  bool Beende();

  int Eingangsgruppe() const { return m_eingangsgruppe; }
  bool Ausstehend(int nummer) const;

 private:
  struct Anforderung {
    int nummer;
    int abstandMs;
    bool ausstehend = false;
    std::optional<std::int64_t> zuletzt;  // last accepted
  };
  Anforderung* Finde(int nummer);
  bool Faellig(const Anforderung& a, const Roboterdaten& robot, std::int64_t jetzt) const;
  std::string Text(int nummer, const Roboterdaten& robot) const;
  std::string Feld(int index, const std::string& text);
  void Gelenkantwort(const std::string& text);
  void Ausgangsantwort(const std::string& text);
  void Handantwort(const std::string& text);
  void SetzeVerbindungstext(const char* text);

  MelfaRxMFabrik m_fabrik;
  Achsfahrt m_fahrt;
  std::unique_ptr<IMelfaRxMSteuerelement> m_rx;
  Roboterdaten* m_robot = nullptr;  // the robot served by the last step
  CRobotDlg* m_panel = nullptr;
  int m_eingangsgruppe = 0;
  // In the order they are sent.
  Anforderung m_anforderungen[4] = {{RTToolBox::Gelenke, 5, false, std::nullopt},
                                    {RTToolBox::Ausgaenge, 100, false, std::nullopt},
                                    {RTToolBox::Eingaenge, 100, false, std::nullopt},
                                    {RTToolBox::Hand, 50, false, std::nullopt}};
};
