/*
 * Polls an outside control for joints, outputs, inputs and the hand, and carries the answers into
 * the robot record and its panel. Schritt creates the control when needed, notes which robot and
 * panel are being served and sends the requests that are due. The control then raises Ereignis,
 * which fetches one answer, passes it to the matching handler and frees the request for its next
 * turn. Each kind of request has at most one answer outstanding, tracked by its pending flag and
 * the time of its last sending.
 */
#include "robotops/RTToolBoxVerbindung.h"

#include <algorithm>
#include <string_view>

#include "model/Roboterdaten.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "robotops/RobotDlg.h"

namespace {
constexpr const char* Verbunden = "RT Toolbox (c)";
constexpr const char* NichtVerbunden = "nicht verbunden";

// Group counts come from the robot record; this bounds them to the arrays, so loops over groups
// can rely on it.
int Gruppen(int n) { return std::clamp(n, 0, MaxRoboterIOGruppen); }

std::string_view Getrimmt(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}
}  // namespace

// Robot and panel are forgotten along with the control, so nothing here points at them afterwards.
// The next Schritt asks the factory for a new control.
bool RTToolBoxVerbindung::Beende() {
  const bool war = m_rx != nullptr;
  m_rx.reset();
  m_robot = nullptr;
  m_panel = nullptr;
  return war;
}

bool RTToolBoxVerbindung::Ausstehend(int nummer) const {
  for (const Anforderung& a : m_anforderungen)
    if (a.nummer == nummer) return a.ausstehend;
  return false;
}

// Null for an unknown number. Ereignis uses the result unchecked because its switch has by then
// let only known numbers through.
RTToolBoxVerbindung::Anforderung* RTToolBoxVerbindung::Finde(int nummer) {
  for (Anforderung& a : m_anforderungen)
    if (a.nummer == nummer) return &a;
  return nullptr;
}

// Called on every step, so the panel is told only when the text really changes.
void RTToolBoxVerbindung::SetzeVerbindungstext(const char* text) {
  if (!m_panel || m_panel->Bild.verbindungstext == text) return;
  m_panel->Bild.verbindungstext = text;
  if (m_panel->Neu_aufgebaut) m_panel->Neu_aufgebaut();
}

int RTToolBoxVerbindung::Schritt(Roboterdaten& robot, CRobotDlg& panel, std::int64_t jetzt) {
  m_panel = &panel;
  if (!m_rx) {
    if (m_fabrik) m_rx = m_fabrik();
    if (!m_rx) {
      robot.VerbindungAktiv = 0;
      m_panel = nullptr;
      return 0;
    }
    // The callback holds this object's address, so the object must stay where it is while the
    // control lives; copying is ruled out in the class.
    m_rx->BindeEreignis([this] { Ereignis(); });
    m_eingangsgruppe = 0;
    // A new control knows nothing of requests sent to the old one. The times of the last sendings
    // stay, so the least gaps still apply.
    for (Anforderung& a : m_anforderungen) a.ausstehend = false;
    SetzeVerbindungstext(Verbunden);
  }
  // While disconnected nothing is sent, but the step still counts as done and the control is kept.
  if (!m_rx->IstVerbunden(1)) {
    SetzeVerbindungstext(NichtVerbunden);
    return 1;
  }
  SetzeVerbindungstext(Verbunden);
  m_robot = &robot;
  for (Anforderung& a : m_anforderungen) {
    // An answer that never came (dropped, or lost by the tool) frees its
    // request after the time-out, so the link does not stall.
    if (a.ausstehend && a.zuletzt && jetzt - *a.zuletzt >= LinkZeitlimitMs) a.ausstehend = false;
    if (!Faellig(a, robot, jetzt)) continue;
    const std::string text = Text(a.nummer, robot);
    // Pending before the call: a control may answer while it is sending.
    const std::optional<std::int64_t> vorher = a.zuletzt;
    a.zuletzt = jetzt;
    a.ausstehend = true;
    // A refused request gets its old time back and is due again on the next step, without waiting
    // for its gap.
    if (m_rx->SendeAnforderung(1, a.nummer, static_cast<int>(text.size()), text, 0, 0, 0) == 0) {
      a.zuletzt = vorher;
      a.ausstehend = false;
    }
  }
  return 1;
}

// The gap runs from the last sending, not from the answer: joints sent at 1000 ms are due again at
// 1005 ms if the answer has come. A request never sent is due at once. Outputs and inputs are
// skipped for a robot that has no such groups.
bool RTToolBoxVerbindung::Faellig(const Anforderung& a, const Roboterdaten& robot, std::int64_t jetzt) const {
  if (a.ausstehend || (a.zuletzt && jetzt - *a.zuletzt < a.abstandMs)) return false;
  if (a.nummer == RTToolBox::Ausgaenge) return Gruppen(robot.AnzahlDigiOut) > 0;
  if (a.nummer == RTToolBox::Eingaenge) return Gruppen(robot.AnzahlDigiIn) > 0;
  return true;
}

std::string RTToolBoxVerbindung::Text(int nummer, const Roboterdaten& robot) const {
  switch (nummer) {
    case RTToolBox::Gelenke:
      return "-1\n1\n0";
    case RTToolBox::Ausgaenge: {
      const int bits = BitsProGruppe(robot.TypDigiOut);
      std::string t = "0\n";
      t += text::FormatInt(robot.AnzahlDigiOut);
      for (int g = 0; g < Gruppen(robot.AnzahlDigiOut); ++g) {
        // The address is sent as a group number: with 8 bits per group, address 16 becomes 2.
        t += '\n';
        t += text::FormatInt(robot.AdrDigiOut[g] / bits);
      }
      return t;
    }
    // One input group goes out per request; Ereignis moves on to the next group when the answer
    // arrives.
    case RTToolBox::Eingaenge: {
      const int g = std::clamp(m_eingangsgruppe, 0, MaxRoboterIOGruppen - 1);
      const int ziffern = BitsProGruppe(robot.TypDigiIn) / 4;  // two per byte
      return text::FormatInt(robot.AdrDigiIn[g]) + "\n" +
             ZahlZuHexText(static_cast<std::int32_t>(robot.DigiIn[g]), ziffern).substr(2);
    }
    default:
      return "1";
  }
}

// The control's return value is not looked at; an item it does not fill in stays empty.
std::string RTToolBoxVerbindung::Feld(int index, const std::string& text) {
  std::string feld;
  m_rx->HoleFeld(index, text, feld);
  return feld;
}

// The answer is fetched before anything is checked, but acknowledged only when it will be used.
// Answers arriving while the panel is being rebuilt are dropped.
void RTToolBoxVerbindung::Ereignis() {
  if (!m_rx) return;
  int art = 0, nummer = 0, status = 0, rest = 0;
  std::string text;
  m_rx->HoleEreignis(art, nummer, text, status, rest);
  // Dropped answers keep their request pending until the time-out.
  if (status != 1 || !m_robot || !m_panel || m_panel->Neuaufbau) return;
  m_rx->QuittiereEreignis(text);
  switch (nummer) {
    case RTToolBox::Ausgaenge:
      Ausgangsantwort(text);
      break;
    case RTToolBox::Eingaenge: {
      const int n = Gruppen(m_robot->AnzahlDigiIn);
      // With three groups the order is 0, 1, 2, 0. The remainder also brings the index back into
      // range when the robot now has fewer groups.
      m_eingangsgruppe = n > 0 ? (m_eingangsgruppe + 1) % n : 0;
      break;
    }
    case RTToolBox::Hand:
      Handantwort(text);
      break;
    case RTToolBox::Gelenke:
      Gelenkantwort(text);
      break;
    default:
      // An unknown number leaves here, before the lookup below, which would find nothing.
      return;
  }
  Finde(nummer)->ausstehend = false;
}

// The group values stand at items 3, 5, 7 and so on, as hexadecimal digits without a prefix, hence
// the "0x" put in front.
void RTToolBoxVerbindung::Ausgangsantwort(const std::string& text) {
  Roboterdaten& r = *m_robot;
  const int bits = BitsProGruppe(r.TypDigiOut);
  // Shifting a 32-bit value by 32 is undefined, so that width gets its mask directly; 8 bits give
  // 0xFF.
  const std::uint32_t maske = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
  for (int g = 0; g < Gruppen(r.AnzahlDigiOut); ++g)
    r.DigiOut[g] = static_cast<std::uint32_t>(HexTextZuZahl("0x" + Feld(3 + 2 * g, text), -1, -1)) & maske;
}

// The robot is named by the answer, counted from 1, and need not be the one the last step served.
// State 2 means closed; every other state counts as open.
void RTToolBoxVerbindung::Handantwort(const std::string& text) {
  const int n = text::AtoiC(Feld(0, text));
  const int s = text::AtoiC(Feld(1, text));
  CRobotDlg& p = *m_panel;
  // The box exists once the panel has been built; a robot number from
  // outside must name one of the station's robots.
  if (!p.Bild.aufgebaut || n < 1 || n > p.Roboteranzahl()) return;
  const bool zu = s == 2;
  p.SetzeBefehlszustand(n - 1, "HCLOSE 1", zu ? 1 : 0);
  // The box shows the reported state and is locked against clicks.
  p.Bild.greifer = {zu, false};
  if (p.Neu_aufgebaut) p.Neu_aufgebaut();
}

// Items 16 to 23 are joined and split again at the commas; the first six become joint values.
void RTToolBoxVerbindung::Gelenkantwort(const std::string& text) {
  std::string t;
  for (int i = 16; i <= 23; ++i) {
    if (i > 16) t += " , ";
    t += Feld(i, text);
  }
  float werte[MaxAchsen] = {};
  std::string_view rest = t;
  for (int i = 0; i < 6; ++i) {
    const size_t komma = rest.find(',');
    werte[i] = static_cast<float>(text::AtofC(Getrimmt(rest.substr(0, komma))));
    rest = komma == std::string_view::npos ? std::string_view() : rest.substr(komma + 1);
  }
  Roboterdaten& r = *m_robot;
  // These two kinematics count the second joint from a zero 90 degrees away: 30 from the tool
  // becomes -60 here.
  if (r.Kinematiktyp == 0x60001 || r.Kinematiktyp == 0x60002) werte[1] -= 90.0f;
  // Only six joints come from the tool; further axes stay where they are.
  if (m_fahrt) m_fahrt(r, werte, std::clamp(r.Achsanzahl, 0, 6));
}
