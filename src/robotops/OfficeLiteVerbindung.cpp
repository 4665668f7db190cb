#include "robotops/OfficeLiteVerbindung.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/Roboterdaten.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"

namespace {
void EntferneAlle(std::string& text, const std::string& wort) {
  for (size_t i = text.find(wort); i != std::string::npos; i = text.find(wort, i)) text.erase(i, wort.size());
}
// The value text after "<name> = " and its opening quote.
std::string Wertteil(std::string text, const std::string& vorsatz) {
  const size_t i = text.find(vorsatz);
  if (i != std::string::npos) {
    text.erase(i, vorsatz.size());
    if (i < text.size() && text[i] == '"') text.erase(i, 1);
  }
  return text;
}
int Gruppen(int n) { return n < 0 ? 0 : (n > MaxRoboterIOGruppen ? MaxRoboterIOGruppen : n); }
}  // namespace

bool OfficeLiteVerbindung::Beende() {
  const bool war = m_cross != nullptr;
  m_cross.reset();
  m_zustand = 0;
  m_schritt = 0;
  return war;
}

int OfficeLiteVerbindung::Schritt(Roboterdaten& robot, std::int64_t jetzt, bool neuaufbau) {
  if (neuaufbau) return 1;
  if (!m_cross) {
    if (m_fabrik) m_cross = m_fabrik();
    if (!m_cross) {
      robot.VerbindungAktiv = 0;
      return 0;
    }
  }
  switch (m_zustand) {
    case 0:
      if (jetzt - m_stempel >= LinkZeitlimitMs) m_zustand = 1;
      break;
    case 1:
      if (m_cross->Connect("Vosquane V2.0", "", 0)) {
        m_zustand = 2;
      } else {
        m_stempel = jetzt;
        m_zustand = 0;
      }
      break;
    case 2:
      m_stempel = jetzt;
      m_handle = m_cross->GetHandle();
      m_fruehestens = jetzt + 25;
      m_zustand = 3;
      break;
    case 3:
      if (jetzt - m_stempel > LinkZeitlimitMs) {
        m_stempel = jetzt;
        m_zustand = 0;
      } else if (jetzt >= m_fruehestens) {
        if (m_cross->CheckHandle(m_handle)) {
          m_stempel = jetzt;
          m_zustand = 4;
        } else {
          m_zustand = 2;
        }
      }
      break;
    case 4:
      if (jetzt - m_stempel >= 20) m_zustand = 5;
      break;
    case 5:
      m_stempel = jetzt;
      Anfrage(robot);
      m_zustand = 6;
      break;
    case 6:
      if (jetzt - m_stempel > LinkZeitlimitMs)
        m_zustand = 8;
      else if (jetzt - m_stempel >= 20)
        m_zustand = Vervollstaendige() ? 7 : 8;
      break;
    case 7:
      if (!Verarbeite(robot, neuaufbau)) {
        m_zustand = 0;
        robot.VerbindungAktiv = 0;
        return 0;
      }
      m_zustand = 4;
      break;
    case 8:
      if (m_cross->ReleaseHandle(m_handle)) m_zustand = 9;
      break;
    case 9:
      if (m_cross->Disconnect()) {
        m_stempel = jetzt;
        m_zustand = 0;
        m_schritt = 0;
      }
      break;
    default:
      m_zustand = 0;
  }
  return 1;
}

void OfficeLiteVerbindung::Anfrage(Roboterdaten& robot) {
  switch (m_schritt) {
    case 0:
      m_handle = m_cross->WriteVar("$IOSIM_OPT", "TRUE");
      break;
    case 1:
      m_handle = m_cross->ReadVar("$AXIS_ACT");
      break;
    case 2:
      m_handle = m_cross->ReadVar("$IOSIM_IN[]");
      break;
    case 3: {
      const int bits = BitsProGruppe(robot.TypDigiIn);
      size_t p = 0;
      for (int g = 0; g < Gruppen(robot.AnzahlDigiIn); ++g) {
        for (int n = 0; n < bits; ++n, ++p) {
          if (p >= m_roboterEingaenge.size() || p >= m_officeLiteEingaenge.size()) continue;
          if (m_roboterEingaenge[p] == m_officeLiteEingaenge[p]) continue;
          char name[48];
          std::snprintf(name, sizeof name, "$INSIM_TBL[%d]", robot.AdrDigiIn[g] + 1 + n);
          m_handle = m_cross->WriteVar(name, m_roboterEingaenge[p] == '1' ? "#SIM_TRUE" : "#SIM_FALSE");
          m_officeLiteEingaenge[p] = m_roboterEingaenge[p];
          m_schreibt = true;
        }
      }
      break;
    }
    default:
      m_handle = m_cross->ReadVar("$IOSIM_OUT[]");
      break;
  }
}

bool OfficeLiteVerbindung::Vervollstaendige() {
  switch (m_schritt) {
    case 0:
      return m_cross->WaitDone(m_handle);
    case 3:
      if (!m_schreibt) return true;
      if (!m_cross->WaitDone(m_handle)) return false;
      m_schreibt = false;
      return true;
    default:
      return m_cross->GetResult(m_handle, m_ergebnis);
  }
}

bool OfficeLiteVerbindung::Verarbeite(Roboterdaten& robot, bool neuaufbau) {
  switch (m_schritt) {
    case 0:
      m_schritt = 1;
      return true;
    case 1: {
      std::string t = m_ergebnis;
      EntferneAlle(t, "$AXIS_ACT = {E6AXIS:");
      for (const char* a : {"A1", "A2", "A3", "A4", "A5", "A6"}) EntferneAlle(t, a);
      EntferneAlle(t, " ");
      if (t.empty()) return false;
      float werte[MaxAchsen] = {};
      const int achsen = robot.Achsanzahl < 0 ? 0 : (robot.Achsanzahl > MaxAchsen ? MaxAchsen : robot.Achsanzahl);
      size_t anfang = 0;
      for (int i = 0; i < achsen && anfang < t.size(); ++i) {
        const size_t komma = t.find(',', anfang);
        werte[i] = static_cast<float>(text::AtofC(std::string_view(t).substr(anfang, komma - anfang)));
        if (komma == std::string::npos) break;
        anfang = komma + 1;
      }
      if (robot.Kinematiktyp == 0x60001 && achsen > 1) werte[1] -= 90.0f;
      if (!neuaufbau && m_fahrt) m_fahrt(robot, werte, achsen);
      m_schritt = 2;
      return true;
    }
    case 2: {
      std::string t = Wertteil(m_ergebnis, "$IOSIM_IN[] = ");
      if (t.empty()) return false;
      for (char& c : t) c = c == '2' ? '0' : (c == '3' ? '1' : c);
      const int bits = BitsProGruppe(robot.TypDigiIn);
      m_officeLiteEingaenge.clear();
      m_roboterEingaenge.clear();
      for (int g = 0; g < Gruppen(robot.AnzahlDigiIn); ++g) {
        const size_t von = robot.AdrDigiIn[g] < 0 ? 0 : static_cast<size_t>(robot.AdrDigiIn[g]);
        std::string teil = von < t.size() ? t.substr(von, static_cast<size_t>(bits)) : "";
        teil.resize(static_cast<size_t>(bits), '0');
        m_officeLiteEingaenge += teil;
        std::string eigen = KehreStringUm(ZahlZuBinText(static_cast<std::int32_t>(robot.DigiIn[g]), bits));
        eigen.resize(static_cast<size_t>(bits), '0');
        m_roboterEingaenge += eigen;
      }
      m_schreibt = false;
      m_schritt = 3;
      return true;
    }
    case 3:
      if (!m_schreibt) m_schritt = 4;
      return true;
    default: {
      const std::string t = Wertteil(m_ergebnis, "$IOSIM_OUT[] = ");
      if (t.empty()) return false;
      const int bits = BitsProGruppe(robot.TypDigiOut);
      for (int g = 0; g < Gruppen(robot.AnzahlDigiOut); ++g) {
        for (int n = 0; n < bits; ++n) {
          const long p = static_cast<long>(robot.AdrDigiOut[g]) + n;
          const bool an = p >= 0 && p < static_cast<long>(t.size()) && t[static_cast<size_t>(p)] == '1';
          if (an)
            robot.DigiOut[g] |= 1u << n;
          else
            robot.DigiOut[g] &= ~(1u << n);
        }
      }
      m_schritt = 1;
      return true;
    }
  }
}
