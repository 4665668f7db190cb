#include "robotops/Parameterdialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "robotops/Parameterzeile.h"

using text::AtofC;
using text::AtoiC;
using text::FormatC;

namespace parameterdialog {

namespace {

// The removal of the first wire holding the key; true when there was one.
bool EntferneErsteVerbindung(Signalkennung k) {
  if (k == KeineKennung) return false;
  for (int i = 0; i < Verbindungszahl(); ++i)
    if (Verbindungsliste[i].KennungA == k || Verbindungsliste[i].KennungB == k) {
      EntferneVerbindung(i);
      return true;
    }
  return false;
}

int Enden(Signalkennung k) {
  if (k == KeineKennung) return 0;
  int n = 0;
  for (int i = 0; i < Verbindungszahl(); ++i)
    n += (Verbindungsliste[i].KennungA == k) + (Verbindungsliste[i].KennungB == k);
  return n;
}

struct Richtung {
  int gruppen;
  int bits;
  const Signalkennung* tabelle;
};

Richtung Eingaenge(const Roboterdaten& r) {
  return {std::clamp(r.AnzahlDigiIn, 0, MaxGruppen), BitsProGruppe(r.TypDigiIn), r.SignaleDigiIn};
}
Richtung Ausgaenge(const Roboterdaten& r) {
  return {std::clamp(r.AnzahlDigiOut, 0, MaxGruppen), BitsProGruppe(r.TypDigiOut), r.SignaleDigiOut};
}

template <class F>
void JedeKennung(const Richtung& d, F&& f) {
  for (int s = 0; s < std::min(d.gruppen * d.bits, MaxRoboterIOBits); ++s) f(d.tabelle[s]);
}

// One direction of the carry-over; the wire ends lost.
int UebernimmRichtung(const Richtung& alt, const Richtung& neu, Signalkennung* ziel) {
  int verloren = 0;
  Signalkennung tabelle[MaxRoboterIOBits];
  std::fill(std::begin(tabelle), std::end(tabelle), KeineKennung);
  for (int g = neu.gruppen; g < alt.gruppen; ++g)
    for (int b = 0; b < alt.bits; ++b) {
      const int s = g * alt.bits + b;
      if (s < MaxRoboterIOBits && EntferneErsteVerbindung(alt.tabelle[s])) ++verloren;
    }
  for (int g = 0; g < std::min(neu.gruppen, alt.gruppen); ++g)
    for (int b = 0; b < alt.bits; ++b) {
      const int s = g * alt.bits + b;
      if (s >= MaxRoboterIOBits) break;
      if (b < neu.bits) {
        if (g * neu.bits + b < MaxRoboterIOBits) tabelle[g * neu.bits + b] = alt.tabelle[s];
      } else if (EntferneErsteVerbindung(alt.tabelle[s])) {
        ++verloren;
      }
    }
  std::copy(std::begin(tabelle), std::end(tabelle), ziel);
  return verloren;
}

}  // namespace

std::function<bool(Roboterdaten&)>& Fenster() {
  static std::function<bool(Roboterdaten&)> fenster;
  return fenster;
}

namespace {
const bool gemeldet = MeldeRuecksetzer([] { Fenster() = nullptr; });
}  // namespace

void SetzeFeldtext(char* ziel, std::size_t groesse, std::string_view utf8) {
  if (groesse == 0) return;
  std::string t = text::Utf8ToCp1252(utf8);
  if (t.size() > groesse - 1) t.resize(groesse - 1);
  std::memcpy(ziel, t.data(), t.size());
  std::memset(ziel + t.size(), 0, groesse - t.size());
}

std::string Feldtext(const char* feld, std::size_t groesse) {
  return text::Cp1252ToUtf8(std::string_view(feld, strnlen(feld, groesse)));
}

std::vector<std::pair<int, std::string>> Editorarten(bool intern) {
  const Editorartenliste& l = intern ? Anwendungsdaten.InterneEditoren : Anwendungsdaten.ExterneEditoren;
  std::vector<std::pair<int, std::string>> a;
  for (int i = 0; i < std::clamp(l.Anzahl, 0, MaxEditorarten); ++i) {
    std::string name = l.Namen[i];
    // A KRL robot keeps its dialect: the slot the list leaves empty has its name here.
    if (name.empty() && intern && i == 1) name = KrlIntern;
    if (name.empty() && !intern && i == 2) name = KrlDatei;
    if (!name.empty()) a.emplace_back(i, name);
  }
  return a;
}

int Editoreintrag(bool intern, std::int32_t& nummer) {
  const auto arten = Editorarten(intern);
  for (std::size_t e = 0; e < arten.size(); ++e)
    if (arten[e].first == nummer) return static_cast<int>(e);
  nummer = arten.empty() ? 0 : arten.front().first;
  return 0;
}

std::vector<std::string> ComPorts() {
  const int n = std::clamp(Anwendungsdaten.ComPortanzahl, 0, MaxComPorts);
  std::vector<std::string> ports;
  for (int i = 0; i < n; ++i)
    if (!Anwendungsdaten.ComPorts[i].empty()) ports.push_back(Anwendungsdaten.ComPorts[i]);
  return ports;
}

int Comeintrag(const std::vector<std::string>& ports, const char* com) {
  const std::string c(com, strnlen(com, ComNameLaenge));
  const auto it = std::find(ports.begin(), ports.end(), c);
  return it == ports.end() ? 0 : static_cast<int>(it - ports.begin());
}

int SetzeGruppenzahl(Roboterdaten& r, std::string_view text) {
  for (int g = std::clamp(r.AnzahlDigiIn, 0, MaxGruppen); g < MaxGruppen; ++g) {
    r.AdrDigiIn[g] = g;
    r.AdrDigiOut[g] = g;
    r.InitDigiIn[g] = 0;
    r.InitDigiOut[g] = 0;
    r.DigiIn[g] = 0;
    r.DigiOut[g] = 0;
  }
  const long long zahl = std::llabs(static_cast<long long>(AtoiC(text)));
  const int n = static_cast<int>(std::min<long long>(zahl, MaxGruppen));
  r.AnzahlDigiIn = n;
  r.AnzahlDigiOut = n;
  return n;
}

std::string Vorbelegungstext(std::int32_t wert, int breite) {
  const auto w = static_cast<std::uint32_t>(wert);
  switch (breite) {
    case 0:
      return FormatC("0x%02X", w & 0xFFu);
    case 1:
      return FormatC("0x%04X", w & 0xFFFFu);
    case 2:
      return FormatC("0x%08X", w);
    default:
      return {};
  }
}

std::int32_t LeseVorbelegung(std::string_view text) { return HexTextZuZahl(text, -1, -1); }

int DoppelteAdressen(const Roboterdaten& r, bool eingang, int gruppe) {
  const int n = std::clamp(eingang ? r.AnzahlDigiIn : r.AnzahlDigiOut, 0, MaxGruppen);
  const std::int32_t* adressen = eingang ? r.AdrDigiIn : r.AdrDigiOut;
  if (gruppe < 0 || gruppe >= MaxGruppen) return 0;
  int doppelt = 0;
  for (int g = 0; g < n; ++g)
    if (g != gruppe && adressen[g] == adressen[gruppe]) ++doppelt;
  return doppelt;
}

void KorrigiereSeriell(Roboterdaten& r) {
  auto in = [](std::int32_t& code, int hoechster, int standard) {
    if (code < 0 || code > hoechster) code = standard;
  };
  in(r.Baud, 6, 0);
  in(r.Datenbits, 3, 3);
  in(r.Paritaet, 4, 0);
  in(r.Stopbits, 2, 2);
  in(r.Flusskontrolle, 2, 1);
  in(r.Timeout, 1, 1);
}

namespace {
std::string Werkzeugzeile(int k) { return k == 0 ? std::string("MEXTL") : FormatC("MEXTL%d", k); }
}  // namespace

void SchreibeWerkzeuge(Roboterdaten& r) {
  for (int k = 0; k < 5; ++k) {
    std::string werte;
    for (int i = 0; i < 6; ++i) werte += FormatC("%.2f#", static_cast<double>(r.Tool[k][i]));
    SchreibeParameter(r, Werkzeugzeile(k), werte);
  }
}

void LeseWerkzeuge(Roboterdaten& r) {
  for (int k = 0; k < 5; ++k) {
    const std::string werte = LeseParameterWerte(LeseParameter(r, Werkzeugzeile(k)));
    std::size_t anfang = 0;
    for (int i = 0; i < 6; ++i) {
      const std::size_t ende = werte.find('#', anfang);
      if (ende == std::string::npos) {
        r.Tool[k][i] = 0.0f;
        continue;
      }
      r.Tool[k][i] = static_cast<float>(AtofC(std::string_view(werte).substr(anfang, ende - anfang)));
      anfang = ende + 1;
    }
  }
}

bool EinAusgaengeGeaendert(const Roboterdaten& neu, const Roboterdaten& alt) {
  return neu.TypDigiIn != alt.TypDigiIn || neu.TypDigiOut != alt.TypDigiOut || neu.AnzahlDigiIn != alt.AnzahlDigiIn ||
         neu.AnzahlDigiOut != alt.AnzahlDigiOut;
}

int LoescheVerdrahtung(const Roboterdaten& alt) {
  std::vector<Signalkennung> kennungen;
  auto sammle = [&](Signalkennung k) {
    if (k != KeineKennung) kennungen.push_back(k);
  };
  JedeKennung(Eingaenge(alt), sammle);
  JedeKennung(Ausgaenge(alt), sammle);
  auto betroffen = [&](Signalkennung k) { return std::find(kennungen.begin(), kennungen.end(), k) != kennungen.end(); };
  int entfernt = 0;
  for (int i = 0; i < Verbindungszahl();) {
    if (betroffen(Verbindungsliste[i].KennungA) || betroffen(Verbindungsliste[i].KennungB)) {
      EntferneVerbindung(i);
      ++entfernt;
    } else {
      ++i;
    }
  }
  return entfernt;
}

Uebernahme UebernimmVerdrahtung(Roboterdaten& neu, const Roboterdaten& alt) {
  Uebernahme u;
  auto zaehle = [&](Signalkennung k) { u.gesamt += Enden(k); };
  JedeKennung(Eingaenge(alt), zaehle);
  JedeKennung(Ausgaenge(alt), zaehle);
  int verloren = UebernimmRichtung(Eingaenge(alt), Eingaenge(neu), neu.SignaleDigiIn);
  verloren += UebernimmRichtung(Ausgaenge(alt), Ausgaenge(neu), neu.SignaleDigiOut);
  u.uebernommen = u.gesamt - verloren;
  return u;
}

void BestaetigeEinAusgaenge(Roboterdaten& neu, const Roboterdaten& alt) {
  if (!EinAusgaengeGeaendert(neu, alt)) return;
  const int antwort = ZeigeMeldung(FrageVerdrahtung, Meldungsart::Frage | Meldungsart::JaNein, Titel);
  if (Verbindungszahl() == 0) return;
  if (antwort == Antwort::Ja) {
    LoescheVerdrahtung(alt);
    return;
  }
  const Uebernahme u = UebernimmVerdrahtung(neu, alt);
  ZeigeMeldung(FormatC(UebernahmeText, u.uebernommen, u.gesamt), Meldungsart::Information, Titel);
}

}  // namespace parameterdialog
