#pragma once
// A scripted RT ToolBox control: records the requests it takes and raises
// its event for each answer a test gives it. Answer items are the lines of
// the answer text.
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotops/RTToolBoxVerbindung.h"

struct MelfaRxMFake {
  struct Anfrage {
    int nummer;
    std::string text;
  };
  struct Antwort {
    int nummer;
    std::string text;
    int status;
  };
  bool verbunden = true;
  bool nimmtAn = true;
  int erzeugt = 0;
  std::vector<Anfrage> anfragen;
  std::vector<std::string> quittiert;
  std::deque<Antwort> warteschlange;
  std::function<void()> ereignis;

  // The answer arrives as the control's event.
  void Antworte(int nummer, const std::string& text, int status = 1) {
    warteschlange.push_back({nummer, text, status});
    if (ereignis) ereignis();
  }
  std::vector<int> Nummern() const {
    std::vector<int> n;
    for (const Anfrage& a : anfragen) n.push_back(a.nummer);
    return n;
  }
  std::vector<std::string> Texte(int nummer) const {
    std::vector<std::string> t;
    for (const Anfrage& a : anfragen)
      if (a.nummer == nummer) t.push_back(a.text);
    return t;
  }

  // The control object the link owns; it forwards to the test's fake.
  struct Steuerelement final : IMelfaRxMSteuerelement {
    explicit Steuerelement(MelfaRxMFake& f) : f(f) {}
    ~Steuerelement() override { f.ereignis = nullptr; }
    MelfaRxMFake& f;
    bool IstVerbunden(std::int32_t eins) override { return eins == 1 && f.verbunden; }
    int SendeAnforderung(int art, int nummer, int laenge, const std::string& text, int, int, int) override {
      if (!f.nimmtAn || art != 1 || laenge != static_cast<int>(text.size())) return 0;
      f.anfragen.push_back({nummer, text});
      return 1;
    }
    int HoleEreignis(int& art, int& nummer, std::string& text, int& status, int& rest) override {
      if (f.warteschlange.empty()) return 0;
      const Antwort a = f.warteschlange.front();
      f.warteschlange.pop_front();
      art = 1, nummer = a.nummer, text = a.text, status = a.status, rest = 0;
      return 1;
    }
    int QuittiereEreignis(const std::string& text) override {
      f.quittiert.push_back(text);
      return 1;
    }
    int HoleFeld(int index, const std::string& text, std::string& feld) override {
      std::istringstream in(text);
      feld.clear();
      for (int i = 0; i <= index; ++i)
        if (!std::getline(in, feld)) {
          feld.clear();
          return 0;
        }
      return 1;
    }
    void BindeEreignis(std::function<void()> e) override { f.ereignis = std::move(e); }
  };
  MelfaRxMFabrik Fabrik() {
    return [this] {
      ++erzeugt;
      return std::unique_ptr<IMelfaRxMSteuerelement>(new Steuerelement(*this));
    };
  }
};

// Robots 0..n-1 of the station, each linked to RT ToolBox with its link on
// and a gripper command "HCLOSE 1".
inline void RTToolBoxRoboter(Roboterbestand& bestand, int station, int n) {
  bestand.Roboteranzahl = n;
  for (int i = 0; i < n; ++i) {
    Roboterdaten& r = bestand.Roboter[i];
    r.Station = station;
    r.Roboterindex = i;
    r.Achsanzahl = 6;
    r.Befehlsanzahl = 1;
    std::snprintf(r.Befehlsname[0], sizeof r.Befehlsname[0], "HCLOSE 1");
    r.ExternerEditorAktiv = 1;
    r.ExternerEditorNr = 4;
    r.VerbindungAktiv = 1;
  }
}

// An answer text whose items are the given lines.
inline std::string Antworttext(const std::vector<std::string>& felder) {
  std::string t;
  for (size_t i = 0; i < felder.size(); ++i) t += (i ? "\n" : "") + felder[i];
  return t;
}
