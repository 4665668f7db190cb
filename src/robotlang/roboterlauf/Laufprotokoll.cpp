#include "Laufprotokoll.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/text/CNumbers.h"
#include "robotlang/Roboterkinematik.h"

namespace roboterlauf {

namespace {

void Gelenk(Roboterdaten& r, int k, const float u[3], const float v[3], const float p[3], float unten, float oben) {
  for (int i = 0; i < 3; ++i) {
    r.Achsvektoren[k][0][i] = u[i];
    r.Achsvektoren[k][1][i] = v[i];
    r.Achsursprung[k][i] = p[i];
  }
  r.Achsvektoren[k][2][0] = u[1] * v[2] - u[2] * v[1];
  r.Achsvektoren[k][2][1] = u[2] * v[0] - u[0] * v[2];
  r.Achsvektoren[k][2][2] = u[0] * v[1] - u[1] * v[0];
  r.Achskategorie[k] = 1;
  r.Achsrichtung[k] = 1;
  r.NegBegrenzung[k] = unten;
  r.PosBegrenzung[k] = oben;
}

std::string Zahlen(const float* w, int n) {
  std::string s = "(";
  // A value rounding to zero is written without its sign.
  for (int i = 0; i < n; ++i) {
    const double v = std::fabs(double(w[i])) < 0.005 ? 0.0 : double(w[i]);
    s += text::FormatC(i ? ",%.2f" : "%.2f", v);
  }
  return s + ")";
}

}  // namespace

void BaueSechsachser(Roboterdaten& r) {
  r = Roboterdaten();
  r.Station = 0;
  std::strcpy(r.Name, "Sechsachser");
  r.Kinematiktyp = 0x60001;
  r.Achsanzahl = 6;
  r.Werkzeug = 0;
  r.Tool[0][6] = 100.0f;
  // A spherical wrist: shoulder offset 150, arms of 600 and 650.
  const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, my[3] = {0, -1, 0};
  const float p0[3] = {0, 100, 0}, p1[3] = {150, 400, 0}, p2[3] = {750, 400, 0}, p3[3] = {900, 400, 0},
              p4[3] = {1400, 400, 0}, p5[3] = {1480, 400, 0};
  Gelenk(r, 0, x, y, p0, -170, 170);
  Gelenk(r, 1, x, z, p1, -150, 150);
  Gelenk(r, 2, x, z, p2, -150, 150);
  Gelenk(r, 3, y, x, p3, -185, 185);
  Gelenk(r, 4, y, z, p4, -130, 130);
  Gelenk(r, 5, my, x, p5, -350, 350);
  SetzeStandardgruppen(r);
}

int CProtokollmeldungen::Show(const std::string& text, const std::string& caption, int style) {
  std::string t = text;
  for (std::size_t p = t.find('\n'); p != std::string::npos; p = t.find('\n', p + 2)) t.replace(p, 1, "\\n");
  aus_ << "  Meldung [" << caption << "]: " << t << "\n";
  return DefaultAnswer(style);
}

void MeldeFahrt(std::ostream& aus, const Roboterdaten& r) {
  const int n = std::clamp(r.Achsanzahl, 0, 8);
  aus << "  Fahrt Art " << r.Bewegungsart << " Ziel " << Zahlen(r.Zielwerte, n) << " Pose " << Zahlen(r.ZielPose, 3)
      << "\n";
}

void MeldeAusgaenge(std::ostream& aus, const Roboterdaten& r, const std::uint32_t vorher[MaxRoboterIOGruppen]) {
  const int gruppen = std::clamp(r.AnzahlDigiOut, 0, MaxRoboterIOGruppen);
  const int breite = BitsProGruppe(r.TypDigiOut);
  for (int g = 0; g < gruppen; ++g)
    for (int b = 0; b < breite && b < 32; ++b) {
      const std::uint32_t m = 1u << b;
      if ((vorher[g] & m) != (r.DigiOut[g] & m))
        aus << "  Ausgang " << r.AdrDigiOut[g] + b << " = " << ((r.DigiOut[g] & m) ? 1 : 0) << "\n";
    }
}

void SchreibeVariablen(std::ostream& aus, CProgrammlauf& lauf) {
  CRoboterEngine& e = lauf.Engine();
  const std::uint16_t vorher = e.Programmbit();
  Anweisung a{};
  for (int p = 0; p < RoboterProgramme; ++p) {
    if (lauf.Programm(p).empty()) continue;
    const auto bit = static_cast<std::uint16_t>(1u << p);
    e.SetzeProgrammbit(bit);
    for (int s = 1; s <= 18; ++s)
      for (int i = 0; i < e.Eintragsanzahl(s); ++i) {
        const Eintragskopf* k = e.Kopf(s, i);
        const std::string name(k->Name, strnlen(k->Name, sizeof k->Name));
        if (k->Programmmaske != bit || name.empty() || name[0] == '#' || name.find('.') != std::string::npos) continue;
        LeereAnweisung(a);
        FuegeItemAn(a, s, name);
        if (!IstIndizierterTyp(s)) {
          aus << "P" << p + 1 << " " << name << " = " << e.ErmittleVariablenText(a, 0) << "\n";
          continue;
        }
        const Feldbeschreibung* f = e.Feldeintrag(s, i);
        for (int j = 0; f && j < f->Elementanzahl && j < 8; ++j) {
          SetzeAnweisungstext(a.Indextext[0], std::to_string(f->Basisindex + j));
          aus << "P" << p + 1 << " " << name << "(" << f->Basisindex + j << ") = " << e.ErmittleVariablenText(a, 0)
              << "\n";
        }
      }
  }
  e.SetzeProgrammbit(vorher);
  if (const Roboterdaten* r = lauf.Roboter()) {
    for (int g = 0; g < std::clamp(r->AnzahlDigiOut, 0, MaxRoboterIOGruppen); ++g)
      aus << text::FormatC("Ausgaenge %d: 0x%02X\n", r->AdrDigiOut[g], r->DigiOut[g]);
  }
}

}  // namespace roboterlauf
