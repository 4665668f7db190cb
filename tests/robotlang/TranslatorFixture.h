#pragma once
// A translator of either dialect on the fixture robot's engine, with a few
// declared variables: M2 (real), MI (integer), P1, J1, C1, the real array
// MA(10), the integer array M3D(2, 3, 4) and the teach point JT in store 0.
// After each set-up the stores hold the system variables only, so generated
// names are known: the first integer constant is #C#3#3 (behind M_MODE,
// M_BTIME and MI), the first bit #C#5#2, the first real #C#B#106 (behind the
// real system variables, the components of the system positions and joints,
// M2 and the components of P1 and J1), the first double #C#D#0, the first
// string #C#F#5, the first position #C#1#7 and the first expression #C#13#0.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Testroboter.h"
#include "robotlang/RoboterTranslator.h"

struct Item {
  std::string Text;
  int Art;
  std::string Index;
  bool operator==(const Item& o) const { return Text == o.Text && Art == o.Art && Index == o.Index; }
};
inline std::ostream& operator<<(std::ostream& os, const Item& i) {
  return os << "{\"" << i.Text << "\", " << i.Art << ", \"" << i.Index << "\"}";
}

class Uebersetzer {
 public:
  explicit Uebersetzer(Dialekt d)
      : roboter(Testroboter()),
        translator(d == Dialekt::Krl ? std::unique_ptr<CRoboterTranslator>(new CRoboterKuka)
                                     : std::unique_ptr<CRoboterTranslator>(new CRoboterMitsubishi)) {
    engine.SetzeRoboter(roboter.get(), 0);
    translator->SetzeRoboter(roboter.get());
    translator->SetzeEngine(&engine);
    Neu();
  }
  // Empties the memory and declares the fixture's own variables after the
  // constants, so generated names start where the header says.
  void Neu() {
    engine.SetzeProgrammbit(1);
    engine.InitialisiereVariablen();
    const float r = 2.5f;
    const std::int32_t i = 4;
    engine.DeklariereVariable("M2", Werttyp::Real, &r);
    engine.DeklariereVariable("MI", Werttyp::Ganzzahl, &i);
    const float p[10] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0};
    const float j[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    engine.DeklariereVariable("P1", Werttyp::Position, p);
    engine.DeklariereVariable("J1", Werttyp::Gelenk, j);
    engine.DeklariereVariable("C1", Werttyp::Text, "abc");
    const std::int32_t e1[3] = {10, 0, 0};
    engine.DeklariereVariable("MA", Werttyp::RealFeld, nullptr, e1);
    const std::int32_t e3[3] = {2, 3, 4};
    engine.DeklariereVariable("M3D", Werttyp::GanzzahlFeld, nullptr, e3);
    engine.DeklariereVariable("JT", Werttyp::Gelenkwerte, j);
  }
  bool Zeile(const std::string& text) {
    LeereAnweisung(a);
    return translator->UebersetzeZeile(text, a);
  }
  std::vector<Item> Items() const {
    std::vector<Item> v;
    for (int k = 0; k < a.Itemanzahl; ++k) v.push_back({a.Itemtext[k], a.Itemart[k], a.Indextext[k]});
    return v;
  }
  // The text of an expression entry named by an item text ("#C#13#0 ").
  std::string Ausdruck(std::string name) {
    if (!name.empty() && name.back() == ' ') name.pop_back();
    const char* p = static_cast<const char*>(engine.ErmittleVariablenwert(name, "", Werttyp::Ausdruck));
    return p ? std::string(p) : std::string("<kein Ausdruck " + name + ">");
  }

  std::unique_ptr<Roboterdaten> roboter;
  CRoboterEngine engine;
  std::unique_ptr<CRoboterTranslator> translator;
  Anweisung a{};
};
