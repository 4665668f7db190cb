/*
 * Answers one text request of the controller protocol at a time, keeping the chosen program, the
 * line and point cursors and a download flag from one request to the next. Bearbeite strips the
 * request down to its keyword and passes the remainder to a handler that returns the reply or
 * stores data. LOAD picks the program that LISTI and EDATA then work on. A series of EDATA lines
 * collects in the line buffer and goes to the editors as one hand-over, on the first request that
 * is not EDATA. Buffer and robot each have their own lock, which the handlers take only after the
 * editor hand-over has returned.
 */
#include "robotops/Protokoll.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "model/Roboterdaten.h"
#include "model/Utilities.h"

namespace {

constexpr const char* kIdentitaet = "CRn-5xx;MELFA;03-11-19;VER.J4;ENG;COPYRIGHT(C)1999-2011 MITSUBISHI;1;1;8;";

// A text shorter than the word compares unequal, so short and empty requests need no length check
// of their own.
bool BeginntMit(const std::string& text, std::string_view wort) { return text.compare(0, wort.size(), wort) == 0; }

// Removes the word wherever it stands, not just at the front. The word must not be empty, or the
// search would stay on the same spot for ever.
void EntferneAlle(std::string& text, std::string_view wort) {
  // The search goes on at the place of the cut, so a word formed across the cut is not found:
  // "PPARAR" without "PAR" leaves "PAR".
  for (size_t i = text.find(wort); i != std::string::npos; i = text.find(wort, i)) text.erase(i, wort.size());
}

// The line ending of a serial request and the blank after a keyword are not
// part of the rest.
std::string Rest(std::string text) {
  size_t a = 0;
  while (a < text.size() && text[a] == ' ') ++a;
  // The end is exclusive and stops at the start, so a text of blanks gives an empty result. "
  // 12\r\n" has a = 1 and e = 3, which gives "12".
  size_t e = text.size();
  while (e > a && (text[e - 1] == '\r' || text[e - 1] == '\n' || text[e - 1] == ' ')) --e;
  return text.substr(a, e - a);
}

// Text without a leading number gives 0. The limits are applied while the value is still a long,
// because strtol saturates on overflow and the narrowing to int must not change the number.
int Ganzzahl(const std::string& text) {
  const long wert = std::strtol(text.c_str(), nullptr, 10);
  if (wert > 1000000) return 1000000;
  if (wert < -1000000) return -1000000;
  return static_cast<int>(wert);
}

}  // namespace

// A sign is not a digit, so "-1" fails here and Listing can tell a step from a line number.
bool IstZiffernfolge(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The text wants X, Y, Z, A, B, C, so places 1 and 2 as well as 4 and 5 change over: 1,2,3,4,5,6
// prints as 1,3,2,4,6,5. The two flags come from places 8 and 9; places 6 and 7 are not printed.
std::string Positionstext(const float p[10]) {
  char puffer[256];
  std::snprintf(puffer, sizeof puffer, "(%.3f,%.3f,%.3f,%.3f,%.3f,%.3f)(%d,%d)", p[0], p[2], p[1], p[3], p[5], p[4],
                static_cast<int>(p[8]), static_cast<int>(p[9]));
  return puffer;
}

MelfaProtokoll::MelfaProtokoll(Roboterdaten& robot, RoboterprogrammpufferSatz& puffer, IEditoruebergabe& uebergabe)
    : m_robot(robot), m_puffer(puffer), m_uebergabe(uebergabe) {}

// A failed hand-over is only counted; the caller carries on with what the buffer already holds.
// Call it before taking the buffer lock, since the editors fill that buffer in the meantime.
void MelfaProtokoll::Lies() {
  if (!m_uebergabe.LiesEditoren()) ++m_fehlgeschlagen;
}

// The count is kept as text. Limiting it to one program's block keeps every index built from it
// inside that block. It takes no lock itself: the caller must hold the buffer's.
int MelfaProtokoll::Zeilenzahl() const {
  const int n = Ganzzahl(m_puffer.Zeilenanzahl[m_programm]);
  return n < 0 ? 0 : (n > ZeilenProProgramm ? ZeilenProProgramm : n);
}

// The keyword tests run one after another instead of excluding each other, and a later match
// replaces the reply. "1;1;LISTI+1\r" loses two fields, then "LISTI", then its line ending, and
// Listing receives "+1".
MelfaProtokoll::Antwort MelfaProtokoll::Bearbeite(std::string_view anfrage) {
  if (anfrage.size() > MaxAnfrageLaenge) anfrage = anfrage.substr(0, MaxAnfrageLaenge);
  // A zero byte ends the text, as it would in the receive buffer.
  const size_t null = anfrage.find('\0');
  if (null != std::string_view::npos) anfrage = anfrage.substr(0, null);
  std::string befehl(anfrage);
  // Two leading fields are dropped. A request with fewer semicolons keeps what is left, so a bare
  // "OPEN" is understood too.
  for (int feld = 0; feld < 2; ++feld) {
    const size_t semikolon = befehl.find(';');
    if (semikolon == std::string::npos) break;
    befehl.erase(0, semikolon + 1);
  }
  // A request that matches no keyword is still acknowledged with this plain reply.
  Antwort antwort{"QoK", false};
  bool edata = false;
  if (BeginntMit(befehl, "OPEN")) antwort.text = Oeffnen();
  if (BeginntMit(befehl, "PAR")) {
    EntferneAlle(befehl, "PAR");
    if (BeginntMit(befehl, "RLNG")) antwort.text = "QoKRLNG;1;1";
    if (BeginntMit(befehl, "MEXTL")) antwort.text = "QoKMEXTL;0.00;0.00;0.00;0.00;0.00;0.00;6";
  }
  if (BeginntMit(befehl, "PDIR")) {
    EntferneAlle(befehl, "PDIR");
    antwort.text = Verzeichnis(Rest(befehl));
  }
  if (BeginntMit(befehl, "PPOSF")) {
    EntferneAlle(befehl, "PPOSF");
    antwort.text = Position();
  }
  if (BeginntMit(befehl, "PRGRD")) {
    EntferneAlle(befehl, "PRGRD");
    std::lock_guard<Sperre> halt(m_puffer.Zugriff);
    antwort.text = "QoK" + m_puffer.Programmname[0] + ".MB4;";
  }
  if (BeginntMit(befehl, "LISTI")) {
    EntferneAlle(befehl, "LISTI");
    antwort.text = Listing(Rest(befehl));
  }
  if (BeginntMit(befehl, "VAL")) {
    EntferneAlle(befehl, "VAL");
    antwort.text = Teachpunkt(Rest(befehl));
  }
  if (BeginntMit(befehl, "LOAD=")) {
    EntferneAlle(befehl, "LOAD=");
    Lade(Rest(befehl));
    antwort.text = "QoK";
  }
  if (BeginntMit(befehl, "EDATA")) {
    EntferneAlle(befehl, "EDATA");
    Empfange(Rest(befehl));
    antwort.text = "QoK";
    edata = true;
  }
  if (BeginntMit(befehl, "CLOSE")) {
    antwort.text = "QoK";
    antwort.schliessen = true;
  }
  // Three EDATA requests followed by CLOSE cause one hand-over, during CLOSE. The flag is cleared
  // even when no editor answers, so the hand-over is tried once and the failure counted.
  if (m_download && !edata) {
    if (!m_uebergabe.LadeEditoren()) ++m_fehlgeschlagen;
    m_download = false;
  }
  if (antwort.text.size() > MaxAnfrageLaenge) antwort.text.resize(MaxAnfrageLaenge);
  return antwort;
}

std::string MelfaProtokoll::Oeffnen() {
  Lies();
  // The limit keeps the shift below within range. Six axes give (1 << 6) - 1 = 63, hexadecimal 3F;
  // the two leading characters of the helper's text are cut off.
  int achsen = m_robot.Achsanzahl < 0 ? 0 : (m_robot.Achsanzahl > MaxAchsen ? MaxAchsen : m_robot.Achsanzahl);
  std::string maske = ZahlZuHexText((1 << achsen) - 1, 2);
  if (maske.size() >= 2) maske.erase(0, 2);
  // The name may fill its field without a closing zero, so its length is bounded by the field.
  std::string typ(m_robot.Typenbezeichnung, strnlen(m_robot.Typenbezeichnung, RobotnameLaenge));
  return "QoK3F;" + maske + ";7,0;3,5,A,1E,32,46,64;MB4;PRM;" + typ + ";" + kIdentitaet;
}

// Programs are numbered from 1 in the request and from 0 in the buffer. "TOP", a missing number
// and values below 1 all mean the first program. A number past the last one is answered before the
// editors are asked.
std::string MelfaProtokoll::Verzeichnis(std::string rest) {
  int n = BeginntMit(rest, "TOP") ? 1 : Ganzzahl(rest);
  if (n < 1) n = 1;
  if (n > RoboterProgramme) return "QoK";
  Lies();
  const int k = n - 1;
  // The lock is held until the reply has been put together, so all its fields belong to the same
  // state of the buffer.
  std::lock_guard<Sperre> halt(m_puffer.Zugriff);
  const RoboterprogrammpufferSatz& p = m_puffer;
  return "QoK" + p.Programmname[k] + ".MB4;" + p.Programmgroesse[k] + ";" + p.Programmdatum[k] + p.Programmzeit[k] +
         ";8;105984;12;;" + p.Zeilenanzahl[k] + ";" + p.Teachpunktanzahl[k] + ";115850;60;60;1903";
}

// Pose and speed are read under one lock, so they belong together. Y and Z, and B and C, change
// places as in Positionstext.
std::string MelfaProtokoll::Position() const {
  std::lock_guard<Sperre> halt(m_robot.Zugriff);
  const float* t = m_robot.TcpPose;
  char puffer[256];
  std::snprintf(puffer, sizeof puffer, "QoKX;%.2f;Y;%.2f;Z;%.2f;A;%.2f;B;%.2f;C;%.2f;;6,0;%.2f;0.00;00000000", t[0],
                t[2], t[1], t[3], t[5], t[4], m_robot.Geschwindigkeit);
  return puffer;
}

std::string MelfaProtokoll::Listing(std::string rest) {
  std::lock_guard<Sperre> halt(m_puffer.Zugriff);
  const int n = Zeilenzahl();
  // The lines of all programs lie in one array, one block of fixed size per program.
  const int basis = m_programm * ZeilenProProgramm;
  auto zeile = [&](int i) { return "QoK" + m_puffer.Zeilen[basis + i]; };
  std::string antwort = "QoK";
  if (BeginntMit(rest, "TOP") || BeginntMit(rest, "<")) {
    EntferneAlle(rest, "TOP");
    EntferneAlle(rest, "<");
    antwort = zeile(0);
    m_zeile = 0;
  }
  if (BeginntMit(rest, "+1")) {
    EntferneAlle(rest, "+1");
    if (m_zeile + 1 < n) antwort = zeile(++m_zeile);
  }
  if (BeginntMit(rest, "-1")) {
    EntferneAlle(rest, "-1");
    if (m_zeile > 0) {
      // After END the cursor stands one past the last line.
      if (m_zeile > n) m_zeile = n;
      antwort = zeile(--m_zeile);
    }
  }
  if (BeginntMit(rest, "END") || BeginntMit(rest, ">")) {
    EntferneAlle(rest, "END");
    EntferneAlle(rest, ">");
    if (n > 0) antwort = zeile(n - 1);
    m_zeile = n;
  }
  // An empty text counts as digits, and the rest is empty once TOP or END has been cut away, so
  // emptiness is tested first.
  if (!rest.empty() && IstZiffernfolge(rest)) {
    // More than six digits become 0, which the range test below turns away.
    const int k = rest.size() > 6 ? 0 : Ganzzahl(rest);
    if (k >= 1 && k <= n) {
      antwort = zeile(k - 1);
      m_zeile = k;
    }
  }
  return antwort;
}

// Steps the point cursor and prints the point it reaches; only requests ending in "P" get one.
// With three points, ">;P" prints point 2 and leaves the cursor at 3, so the next "-1;P" prints
// point 2 again and the one after it point 1.
std::string MelfaProtokoll::Teachpunkt(std::string rest) {
  if (rest == "J") return "QoK";
  std::lock_guard<Sperre> halt(m_robot.Zugriff);
  // The stored count is not trusted beyond the list that was really allocated.
  const int anzahl = std::min(m_robot.AnzahlTeachpunkte, m_robot.Teachpunkte.Groesse());
  auto punkt = [&](int i) {
    const ::Teachpunkt& t = m_robot.Teachpunkte[i];
    return "QoK" + std::string(t.Name, strnlen(t.Name, TeachpunktnameLaenge)) + "=" +
           Positionstext(t.KartesischePosition);
  };
  if (BeginntMit(rest, "<;")) {
    rest.erase(0, 2);
    if (rest != "P" || anzahl <= 0) return "QoK";
    m_punkt = 0;
    return punkt(0);
  }
  if (BeginntMit(rest, "++1;") || BeginntMit(rest, "+1;")) {
    // Both spellings are accepted; the second character decides whether four or three characters
    // go.
    rest.erase(0, rest[1] == '+' ? 4 : 3);
    if (rest != "P" || m_punkt + 1 >= anzahl) return "QoK";
    return punkt(++m_punkt);
  }
  if (BeginntMit(rest, "--1;") || BeginntMit(rest, "-1;")) {
    rest.erase(0, rest[1] == '-' ? 4 : 3);
    if (rest != "P" || m_punkt <= 0) return "QoK";
    // The list may have become shorter since the cursor was set.
    if (m_punkt > anzahl) m_punkt = anzahl;
    if (m_punkt <= 0) return "QoK";
    return punkt(--m_punkt);
  }
  if (BeginntMit(rest, ">;")) {
    rest.erase(0, 2);
    if (rest != "P" || anzahl <= 0) return "QoK";
    m_punkt = anzahl;
    return punkt(anzahl - 1);
  }
  // "P" alone addresses the current point.
  if (rest == "P" && m_punkt >= 0 && m_punkt < anzahl) return punkt(m_punkt);
  return "QoK";
}

// The editors are read first, so the name is compared with their current programs. An unknown name
// leaves program and cursor as they were.
void MelfaProtokoll::Lade(std::string rest) {
  Lies();
  EntferneAlle(rest, ".MB4");
  std::lock_guard<Sperre> halt(m_puffer.Zugriff);
  for (int p = 0; p < RoboterProgramme; ++p) {
    if (m_puffer.Programmname[p] == rest) {
      m_programm = p;
      m_zeile = 0;
      return;
    }
  }
}

void MelfaProtokoll::Empfange(const std::string& rest) {
  // "P1=(1,2,3)(7,0)" has a bracket and no blank and is a point; "10 MOV P1" has a blank and is a
  // program line.
  if (rest.find(' ') == std::string::npos && rest.find('(') != std::string::npos)
    EmpfangePunkt(rest);
  else
    EmpfangeZeile(rest);
}

void MelfaProtokoll::EmpfangePunkt(const std::string& rest) {
  const size_t gleich = rest.find('=');
  // Without an equals sign the name ends at the bracket, which Empfange has already made sure of.
  std::string name = rest.substr(0, gleich == std::string::npos ? rest.find('(') : gleich);
  if (name.empty()) return;
  // One byte stays free for the closing zero that is copied with the name. The shortened name is
  // also the one searched for, so a long name finds its own record again.
  if (name.size() >= TeachpunktnameLaenge) name.resize(TeachpunktnameLaenge - 1);
  // "(1,2)(3,4)" becomes "1,2,3,4,": each ")(" a comma, other brackets dropped.
  const std::string_view roh = std::string_view(rest).substr(gleich == std::string::npos ? rest.find('(') : gleich + 1);
  std::string zahlen;
  zahlen.reserve(roh.size() + 1);
  for (size_t i = 0; i < roh.size(); ++i) {
    if (roh[i] == ')' && i + 1 < roh.size() && roh[i + 1] == '(') {
      zahlen.push_back(',');
      ++i;
    } else if (roh[i] != '(' && roh[i] != ')') {
      zahlen.push_back(roh[i]);
    }
  }
  // The closing comma lets the loop below find the last number like the others. Numbers that are
  // missing stay 0.
  zahlen.push_back(',');
  float werte[8] = {};
  size_t anfang = 0;
  for (int i = 0; i < 8; ++i) {
    const size_t komma = zahlen.find(',', anfang);
    if (komma == std::string::npos) break;
    werte[i] = std::strtof(zahlen.substr(anfang, komma - anfang).c_str(), nullptr);
    anfang = komma + 1;
  }

  // The text is parsed before the lock is taken. From here on the lock is held to the end, also
  // while the converter runs.
  std::lock_guard<Sperre> halt(m_robot.Zugriff);
  if (!m_robot.Teachpunkte.Vorhanden() && !m_robot.Teachpunkte.Anlegen(MaxTeachpunkte)) return;
  // The count is brought into the list's range before it is used as an index.
  const int kapazitaet = std::min(MaxTeachpunkte, m_robot.Teachpunkte.Groesse());
  if (m_robot.AnzahlTeachpunkte < 0) m_robot.AnzahlTeachpunkte = 0;
  if (m_robot.AnzahlTeachpunkte > kapazitaet) m_robot.AnzahlTeachpunkte = kapazitaet;
  int index = -1;
  for (int i = 0; i < m_robot.AnzahlTeachpunkte; ++i) {
    if (strncmp(m_robot.Teachpunkte[i].Name, name.c_str(), TeachpunktnameLaenge) == 0) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    if (m_robot.AnzahlTeachpunkte >= kapazitaet) return;  // the list is full
    index = m_robot.AnzahlTeachpunkte++;
    // A new slot is emptied first, because only the name and the values of the robot's axes are
    // written below.
    m_robot.Teachpunkte[index] = ::Teachpunkt{};
  }
  // Names beginning with P carry a Cartesian point in text order; 1,2,3,4,5,6 becomes 1,3,2,4,6,5,
  // the order the converter expects. Other names keep their numbers as joint values.
  if (name[0] == 'P') {
    std::swap(werte[1], werte[2]);
    std::swap(werte[4], werte[5]);
    // An unreachable point keeps what the conversion left.
    if (m_wandler) m_wandler(m_robot, werte);
  }
  ::Teachpunkt& t = m_robot.Teachpunkte[index];
  std::memcpy(t.Name, name.c_str(), name.size() + 1);
  const int achsen = std::min(std::max(m_robot.Achsanzahl, 0), MaxAchsen);
  for (int a = 0; a < achsen; ++a) t.Werte[a] = werte[a];
}

// The first line of a download empties the program; the lines after it are appended. With a count
// of "2" the text goes to place 2 of the block and the count becomes "3".
void MelfaProtokoll::EmpfangeZeile(const std::string& rest) {
  std::lock_guard<Sperre> halt(m_puffer.Zugriff);
  const int basis = m_programm * ZeilenProProgramm;
  if (!m_download) {
    const int alt = Zeilenzahl();
    for (int i = 0; i < alt; ++i) m_puffer.Zeilen[basis + i].clear();
    m_puffer.Zeilenanzahl[m_programm].assign(1, '0');  // not = "0": GCC 12 -O3 warns falsely (-Wrestrict)
    // A first line that is empty or only a number, sent to a program that had lines, just clears
    // it: nothing is stored and no download begins.
    if (IstZiffernfolge(rest) && alt > 0) return;
    m_download = true;
  }
  // Counted again, because the count may have been set to 0 just above.
  const int n = Zeilenzahl();
  if (n >= ZeilenProProgramm) return;  // the program's block is full
  m_puffer.Zeilen[basis + n] = rest;
  m_puffer.Zeilenanzahl[m_programm] = std::to_string(n + 1);
}
