/*
 * Translates a robot's program texts into instruction records and runs them one instruction per
 * Takt. Takt is driven by the robot's Programmlauf flag: while it is 0 the records are dropped and
 * a new translation is due, the first call after a start translates, and later calls execute.
 * After an instruction Aufrufwechsel compares the engine's top call frame with the current program
 * and switches to a called program or back to its caller. Programs keep their own next position in
 * naechster_, and aktuell_ names the one that runs. The engine's program bit has to follow
 * aktuell_.
 */
#include "robotlang/Programmlauf.h"

#include <algorithm>
#include <cstring>

#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "robotlang/Roboterkinematik.h"

namespace {

constexpr double GradZuBogen = 2.0 * 3.14159265358979323846 / 360.0;

// Store, message number and the count at which it is full.
struct Speichergrenze {
  int Speicher, Nummer, Voll;
};
// Nummer is the number shown to the user. It runs without a gap although store 17 is not listed,
// so store 16 is reported as 15 and store 18 as 16.
constexpr Speichergrenze Grenzen[] = {{1, 0, 1023},   {2, 1, 1023},   {3, 2, 2047},   {4, 3, 1023},   {5, 4, 2047},
                                      {6, 5, 1023},   {7, 6, 2047},   {8, 7, 1023},   {9, 8, 2047},   {10, 9, 1023},
                                      {11, 10, 4095}, {12, 11, 1023}, {13, 12, 2047}, {14, 13, 1023}, {15, 14, 2047},
                                      {16, 15, 1023}, {18, 16, 1023}, {19, 17, 2047}, {20, 18, 1023}, {21, 19, 1023}};

}  // namespace

CProgrammlauf::CProgrammlauf()
    : engine_(std::make_unique<CRoboterEngine>()),
      melfa_(std::make_unique<CRoboterMitsubishi>()),
      krl_(std::make_unique<CRoboterKuka>()) {
  // Calls find their target by these names: index 0 is PRG1.
  for (int p = 0; p < RoboterProgramme; ++p) namen_[static_cast<std::size_t>(p)] = text::FormatC("PRG%d", p + 1);
}

void CProgrammlauf::SetzeRoboter(Roboterdaten* roboter, int roboterindex) {
  roboter_ = roboter;
  roboterindex_ = roboterindex;
}

void CProgrammlauf::SetzeProgramm(int p, std::vector<std::string> zeilen) {
  // The mask wraps the index, so 8 would replace program 0. The new text counts from the next
  // translation on; records already translated keep running.
  texte_[static_cast<std::size_t>(p & 7)] = std::move(zeilen);
}

void CProgrammlauf::Meldung(const std::string& text, int art) {
  // strnlen stops at the end of the array, because the name may fill it without a terminator.
  ZeigeMeldung(text, art, roboter_ ? std::string(roboter_->Name, strnlen(roboter_->Name, sizeof roboter_->Name)) : "");
}

void CProgrammlauf::Freigeben() {
  for (int p = 0; p < RoboterProgramme; ++p) {
    anweisungen_[static_cast<std::size_t>(p)].clear();
    // With a count of 0 no position is left to execute. The source texts stay for the next
    // translation.
    anzahl_[static_cast<std::size_t>(p)] = 0;
  }
}

void CProgrammlauf::Ausschalten() {
  if (SchalteAus) SchalteAus();
  // The next Takt sees this 0, drops the records and makes a new translation due.
  if (roboter_) roboter_->Programmlauf = 0;
}

// The teach points become variables of every program; false when a store is full.
bool CProgrammlauf::Teachpunkte() {
  CRoboterEngine& e = *engine_;
  e.LeereSpeicher(Werttyp::Gelenkwerte);
  if (roboter_ == nullptr) return true;
  Roboterdaten& r = *roboter_;
  // The points are declared under the bits of all programs; the previous bit is put back at the
  // end, also after a failed declaration.
  const std::uint16_t vorher = e.Programmbit();
  e.SetzeProgrammbit(AlleProgramme);
  bool ok = true;
  const int anzahl = std::min(r.AnzahlTeachpunkte, r.Teachpunkte.Groesse());
  for (int i = 0; i < anzahl && ok; ++i) {
    Teachpunkt punkt;
    {
      // The lock covers just the copy of one point, so it is not held during the kinematics or the
      // declaration.
      std::lock_guard<Sperre> halte(r.Zugriff);
      punkt = r.Teachpunkte[i];
    }
    const std::string name(punkt.Name, strnlen(punkt.Name, sizeof punkt.Name));
    if (name.empty()) continue;
    // A name starting with P becomes a position, computed from the joint angles by forward
    // kinematics; any other name keeps its joint values. The kinematics takes radians, so 90
    // degrees goes in as about 1.571, and the orientation is turned back into degrees.
    if (name[0] == 'P') {
      float rad[8] = {}, pos[3] = {}, ori[3] = {};
      const int n = std::clamp(r.Achsanzahl, 0, 8);
      for (int k = 0; k < n; ++k) rad[k] = static_cast<float>(punkt.Werte[k] * GradZuBogen);
      e.Kinematik().DirekteKinematik(r, rad, pos, ori, 0);
      const float p[10] = {pos[0],
                           pos[1],
                           pos[2],
                           static_cast<float>(ori[0] / GradZuBogen),
                           static_cast<float>(ori[1] / GradZuBogen),
                           static_cast<float>(ori[2] / GradZuBogen),
                           rad[6],
                           rad[7],
                           0.0f,
                           0.0f};
      ok = !e.DeklariereVariable(name, Werttyp::Position, p).empty();
    } else {
      ok = !e.DeklariereVariable(name, Werttyp::Gelenk, punkt.Werte).empty();
    }
  }
  e.SetzeProgrammbit(vorher);
  return ok;
}

void CProgrammlauf::ErstelleMetacode() {
  // Set for the whole translation and cleared on every return path. A message box may let Takt run
  // again in the meantime, and Takt then leaves at this flag instead of starting a second
  // translation.
  struct Belegt {
    bool& b;
    explicit Belegt(bool& x) : b(x) { b = true; }
    ~Belegt() { b = false; }
  } belegt(beschaeftigt_);
  engine_->SetzeRoboter(roboter_, roboterindex_);
  melfa_->SetzeRoboter(roboter_);
  melfa_->SetzeEngine(engine_.get());
  krl_->SetzeRoboter(roboter_);
  krl_->SetzeEngine(engine_.get());
  engine_->SetzeProgrammbit(1);
  engine_->InitialisiereVariablen();
  fehlerzeile_ = -1;
  fehlerprogramm_ = -1;
  beendet_ = false;

  if (roboter_ && roboter_->ExternerEditorAktiv &&
      (roboter_->ExternerEditorNr == 1 || roboter_->ExternerEditorNr == 2)) {
    // The run flag is 0 while the question is open, so a Takt arriving then takes its stopped
    // branch. An answer other than OK goes on with the texts already held.
    const std::int32_t lauf = roboter_->Programmlauf;
    roboter_->Programmlauf = 0;
    const int antwort = ZeigeMeldung(
        "Programme und Teachliste aus Datei laden ?\n(Bestehende Programme und Positionen werden überschrieben !)",
        MB::OkCancel | MB::IconWarning, std::string(roboter_->Name, strnlen(roboter_->Name, sizeof roboter_->Name)));
    roboter_->Programmlauf = lauf;
    if (antwort == ID::Ok) {
      const std::string programme = LadeExterneProgramme ? LadeExterneProgramme() : "OK";
      if (programme != "OK") {
        roboter_->Programmlauf = 0;
        Meldung("Programm nicht gefunden:\n\n" + programme, Meldungsart::Fehler);
        // Any value but -1 tells Takt that the translation failed, and it switches the run off.
        fehlerzeile_ = 0;
        return;
      }
      const std::string liste = LeseTeachliste ? LeseTeachliste() : "OK";
      if (liste != "OK") {
        roboter_->Programmlauf = 0;
        Meldung("Teachliste fehlerhaft:\n\n" + liste, Meldungsart::Fehler);
        fehlerzeile_ = 0;
        return;
      }
    }
  }

  // Declared after the reload above, so that a teach list just read is the one that counts. If it
  // fails, no program is translated.
  const bool punkteOk = Teachpunkte();
  for (int p = 0; p < RoboterProgramme; ++p) {
    const auto i = static_cast<std::size_t>(p);
    anzahl_[i] = static_cast<int>(std::min<std::size_t>(texte_[i].size(), MaxProgrammzeilenProProgramm));
    naechster_[i] = 0;
    anweisungen_[i].assign(static_cast<std::size_t>(anzahl_[i]), Anweisung{});
  }
  std::string fehlertext;
  int fehlend = -1;
  for (int p = 0; p < RoboterProgramme && punkteOk; ++p) {
    const auto i = static_cast<std::size_t>(p);
    engine_->SetzeProgrammbit(static_cast<std::uint16_t>(1u << p));
    CRoboterTranslator* t = nullptr;
    // The two editors count differently: for the external one 0 and 1 select melfa_ and 2 selects
    // krl_, for the internal one 0 is melfa_ and 1 is krl_. Any other number leaves the program
    // empty without an error.
    const int nr =
        roboter_ ? (roboter_->ExternerEditorAktiv ? roboter_->ExternerEditorNr : roboter_->InternerEditorNr) : 0;
    if (roboter_ && roboter_->ExternerEditorAktiv)
      t = (nr == 0 || nr == 1) ? static_cast<CRoboterTranslator*>(melfa_.get()) : (nr == 2 ? krl_.get() : nullptr);
    else
      t = nr == 0 ? static_cast<CRoboterTranslator*>(melfa_.get()) : (nr == 1 ? krl_.get() : nullptr);
    if (t == nullptr) {
      anzahl_[i] = 0;
      continue;
    }
    std::vector<std::string> zeilen(texte_[i].begin(), texte_[i].begin() + anzahl_[i]);
    fehlerzeile_ = t->UebersetzeProgramm(zeilen, anweisungen_[i]);
    fehlertext = t->Fehlertext();
    if (fehlerzeile_ != -1) {
      fehlend = p;
      break;
    }
  }
  std::string voll;
  // There is no break, so with several full stores the last one in the table is reported.
  for (const Speichergrenze& g : Grenzen)
    if (engine_->Eintragsanzahl(g.Speicher) >= g.Voll)
      voll = text::FormatC("Variablenspeicher %d erschöpft !", g.Nummer);
  if (!punkteOk && voll.empty()) voll = engine_->Fehlertext();
  if (!voll.empty()) {
    // A full store outranks a translation error and is booked on program 0 with the line behind
    // its last one.
    fehlerzeile_ = static_cast<int>(texte_[0].size());
    fehlend = 0;
  }
  engine_->SetzeProgrammbit(static_cast<std::uint16_t>(1u << aktuell_));
  if (fehlerzeile_ == -1) return;
  fehlerprogramm_ = fehlend;
  Freigeben();
  if (fehlertext.empty()) fehlertext = "Anweisung fehlerhaft !";
  if (!voll.empty())
    Meldung(voll, Meldungsart::Fehler);
  else if (fehlerzeile_ == static_cast<int>(texte_[static_cast<std::size_t>(fehlend)].size()))
    Meldung(text::FormatC("P%d, Fehler in Programmstruktur:\n\n", fehlend + 1) + fehlertext, Meldungsart::Fehler);
  else
    Meldung(text::FormatC("P%d, Zeile %d:\n\n", fehlend + 1, fehlerzeile_ + 1) + fehlertext, Meldungsart::Fehler);
}

// Acts on the top frame after an instruction: a new frame starts its program at the first line, an
// inactive one is removed and its caller goes on at its own position.
void CProgrammlauf::Aufrufwechsel() {
  CRoboterEngine& e = *engine_;
  if (e.Aufruftiefe < 1) return;
  Aufrufrahmen& oben = e.RahmenDerEbene(e.Aufruftiefe);
  // A frame that CALLP has just opened has no caller yet, even when it names the running program.
  const bool neu = oben.Aktiv && oben.Aufrufer < 0 && e.Aufruftiefe > 1;
  if (!neu && oben.Programmname == namen_[static_cast<std::size_t>(aktuell_)]) return;
  auto zurueck = [&]() {
    oben.Aufrufer = -1;
    oben.Programmname.clear();
    oben.Aktiv = 0;
    --e.Aufruftiefe;
  };
  if (!oben.Aktiv) {
    // Saved first, because zurueck overwrites it with -1.
    const int aufrufer = oben.Aufrufer;
    zurueck();
    if (aufrufer >= 0 && aufrufer < RoboterProgramme) aktuell_ = aufrufer;
    return;
  }
  if (!neu) return;
  bool rekursion = false;
  // Compares with the frames below the top: when PRG1 calls PRG2 and that calls PRG1, frame 3
  // matches frame 1 and is refused.
  for (int k = 1; k < e.Aufruftiefe; ++k)
    rekursion = rekursion || e.RahmenDerEbene(k).Programmname == oben.Programmname;
  if (rekursion) {
    zurueck();
    // The caller is stopped before the user reads why.
    naechster_[static_cast<std::size_t>(aktuell_)] = 0xFFFF;
    Meldung(text::FormatC("P%d, Rekursionen nicht erlaubt !", aktuell_ + 1), Meldungsart::Fehler);
    return;
  }
  for (int j = 0; j < RoboterProgramme; ++j)
    if (namen_[static_cast<std::size_t>(j)] == oben.Programmname) {
      oben.Aufrufer = aktuell_;
      naechster_[static_cast<std::size_t>(j)] = 0;
      aktuell_ = j;
      e.SetzeProgrammbit(static_cast<std::uint16_t>(1u << aktuell_));
      e.AktualisiereSystemvariablen();
      return;
    }
  // Copied because zurueck clears the name that the message needs.
  const std::string name = oben.Programmname;
  zurueck();
  naechster_[static_cast<std::size_t>(aktuell_)] = 0xFFFF;
  Meldung("Programm nicht gefunden:\n\n" + name, Meldungsart::Fehler);
}

void CProgrammlauf::Takt() {
  if (roboter_ == nullptr) return;
  if (roboter_->Programmlauf == 0) {
    uebersetzen_ = true;
    Freigeben();
    if (Angezeigt) status_ = "Programm angehalten";
    return;
  }
  if (uebersetzen_) {
    if (beschaeftigt_) return;
    if (Angezeigt) status_ = "Erstelle Metacode ...";
    ErstelleMetacode();
    if (fehlerzeile_ != -1) Ausschalten();
    Aufrufrahmen& r = engine_->RahmenDerEbene(1);
    // The bottom frame stands for the program that starts. Translation takes up this whole Takt;
    // the first instruction runs in the next one.
    r.Programmname = namen_[static_cast<std::size_t>(aktuell_)];
    r.Aufrufer = aktuell_;
    r.Aktiv = 1;
    engine_->Aufruftiefe = 1;
    uebersetzen_ = false;
    return;
  }
  const auto p = static_cast<std::size_t>(aktuell_);
  engine_->SetzeProgrammbit(static_cast<std::uint16_t>(1u << aktuell_));
  if (naechster_[p] < anzahl_[p]) {
    Anweisung& a = anweisungen_[p][static_cast<std::size_t>(naechster_[p])];
    if (Angezeigt)
      status_ =
          text::FormatC("P%d: ", aktuell_ + 1) + std::string(a.Quelltext, strnlen(a.Quelltext, sizeof a.Quelltext));
    if (VorAnweisung) VorAnweisung(aktuell_, a);
    engine_->AktualisiereEingaenge();
    // Kept for the error message, since naechster_ may already point elsewhere by then.
    const int index = naechster_[p];
    const int r = engine_->FuehreAnweisungAus(anweisungen_[p].data(), index, anzahl_[p]);
    // Bleiben keeps the position, so the same instruction runs again in the next Takt. The mask
    // limits a jump target to 0 to 65535.
    if (r != Bleiben) naechster_[p] = r & 0xFFFF;
    if (!engine_->Laufzeitfehler().empty()) {
      // A run that cannot go on ends with the line that stopped it.
      const std::string meldung = engine_->Laufzeitfehler();
      engine_->LoescheLaufzeitfehler();
      naechster_[p] = 0xFFFF;
      Ausschalten();
      roboter_->Fahrauftrag = -1;
      beendet_ = true;
      Meldung(text::FormatC("P%d, Zeile %d:\n\n", aktuell_ + 1, index + 1) + meldung, Meldungsart::Fehler);
      return;
    }
    Aufrufwechsel();
    // Set again because Aufrufwechsel may have changed aktuell_, and its way back to a caller does
    // not set the bit.
    engine_->SetzeProgrammbit(static_cast<std::uint16_t>(1u << aktuell_));
    engine_->AktualisiereSystemvariablen();
    return;
  }
  // A called program that runs past its last line returns like an explicit return: the frame is
  // emptied and the caller goes on in the next Takt.
  if (engine_->Aufruftiefe > 1) {
    Aufrufrahmen& oben = engine_->RahmenDerEbene(engine_->Aufruftiefe);
    const int aufrufer = oben.Aufrufer;
    oben = Aufrufrahmen{};
    --engine_->Aufruftiefe;
    if (aufrufer >= 0 && aufrufer < RoboterProgramme) aktuell_ = aufrufer;
    return;
  }
  // Only this robot's own move request is dropped.
  roboter_->Fahrauftrag = -1;
  beendet_ = true;
  // Only a displayed run switches itself off here. Otherwise Programmlauf stays set, and beendet_
  // is the sign that the run is over.
  if (!Angezeigt) return;
  status_ = text::FormatC("P%d: ", aktuell_ + 1) + "Programm beendet";
  Ausschalten();
}
