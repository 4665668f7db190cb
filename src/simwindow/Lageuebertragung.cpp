#include "simwindow/Lageuebertragung.h"

#include <charconv>
#include <cmath>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "platform/text/CNumbers.h"

namespace {

// The pose fields the transfer reads and writes, of a body or a component.
struct Pose {
  float* Position = nullptr;
  float* Drehung = nullptr;
  float* Drehpunkt = nullptr;
  float* Startlage = nullptr;
  float* Versatz = nullptr;
  float* Eigendrehung = nullptr;
  Elementverweis* Basis = nullptr;
  std::uint32_t Flags = 0;
  std::int32_t Bewegt = 0;
};

bool PoseVon(int station, Elementverweis e, Pose& p) {
  if (Koerperdaten* k = KoerperVon(station, e)) {
    p = {k->Position,     k->Drehung, k->Drehpunkt, k->Startlage,        k->Versatz,
         k->Eigendrehung, &k->Basis,  k->Flags,     k->Simulationsbewegt};
    return true;
  }
  if (Komponentendaten* c = KomponenteVon(station, e)) {
    p = {c->Position,     c->Drehung, c->Drehpunkt, c->Startlage,        c->Versatz,
         c->Eigendrehung, &c->Basis,  c->Flags,     c->Simulationsbewegt};
    return true;
  }
  return false;
}

void LeereFelder(Lagefelder& f) {
  for (int i = 0; i < Lagefelder::Anzahl; ++i) {
    f.Text[i].clear();
    f.Aktiv[i] = false;
  }
}

// 3 x 3 rotation of a record's angles (degrees) as the world transform
// builds it: Rx x Ry x Rz for row vectors, each turning the other way.
using Matrix = double[3][3];

void Drehmatrix(const float grad[3], Matrix m) {
  constexpr double k = -3.14159265358979323846 / 180.0;
  const double cx = std::cos(grad[0] * k), sx = std::sin(grad[0] * k);
  const double cy = std::cos(grad[1] * k), sy = std::sin(grad[1] * k);
  const double cz = std::cos(grad[2] * k), sz = std::sin(grad[2] * k);
  const double r[3][3] = {{cy * cz, cy * sz, -sy},
                          {-cx * sz + sx * sy * cz, cx * cz + sx * sy * sz, sx * cy},
                          {sx * sz + cx * sy * cz, -sx * cz + cx * sy * sz, cx * cy}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
}

void Zeile(const double v[3], const Matrix m, double out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
}

}  // namespace

std::optional<double> FeldZahl(std::string_view text) {
  std::string t;
  t.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (c == ',') c = '.';
    if ((c < '0' || c > '9') && c != '.' && c != '-') return std::nullopt;
    t.push_back(c);
  }
  if (t.empty()) return std::nullopt;
  double wert = 0;
  const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
  if (fehler != std::errc() || ende != t.data() + t.size() || !std::isfinite(wert)) return std::nullopt;
  return wert;
}

void FalteLokaleLage(int station, Elementverweis element) {
  Pose p;
  if (!PoseVon(station, element, p)) return;
  bool lokal = false;
  for (int i = 0; i < 3; ++i) lokal = lokal || p.Versatz[i] != 0.0f || p.Eigendrehung[i] != 0.0f;
  if (!lokal) return;
  // x -> ((x - pivot) Re + pivot + offset) Rd + position
  //    = x (Re Rd) + ((pivot - pivot Re + offset) Rd + position)
  Matrix re, rd, rc;
  Drehmatrix(p.Eigendrehung, re);
  Drehmatrix(p.Drehung, rd);
  for (int i = 0; i < 3; ++i) Zeile(re[i], rd, rc[i]);
  const double pivot[3] = {p.Drehpunkt[0], p.Drehpunkt[1], p.Drehpunkt[2]};
  double gedreht[3], summe[3], neu[3];
  Zeile(pivot, re, gedreht);
  for (int i = 0; i < 3; ++i) summe[i] = pivot[i] - gedreht[i] + p.Versatz[i];
  Zeile(summe, rd, neu);

  // Rc = Rx Ry Rz: row 0 is (cy cz, cy sz, -sy), column 2 below it sx cy, cx cy.
  const double sy = std::clamp(-rc[0][2], -1.0, 1.0);
  const double ay = std::asin(sy);
  double ax = 0, az = 0;
  if (std::sqrt(rc[0][0] * rc[0][0] + rc[0][1] * rc[0][1]) > 1e-9) {
    ax = std::atan2(rc[1][2], rc[2][2]);
    az = std::atan2(rc[0][1], rc[0][0]);
  } else {
    ax = std::atan2(-rc[2][1], rc[1][1]);  // gimbal lock: the turn about Z is taken up by X
  }
  constexpr double grad = -180.0 / 3.14159265358979323846;
  const double winkel[3] = {ax * grad, ay * grad, az * grad};
  for (int i = 0; i < 3; ++i) {
    p.Position[i] = static_cast<float>(neu[i] + p.Position[i]);
    p.Drehung[i] = static_cast<float>(winkel[i]);
    p.Versatz[i] = 0.0f;
    p.Eigendrehung[i] = 0.0f;
  }
}

std::optional<std::string> UebertrageLage(Leistenansicht& v, Lagefelder& f, Lagegedaechtnis& g) {
  const int station = v.Station();
  auto keineAuswahl = [&]() -> std::optional<std::string> {
    LeereFelder(f);
    g.Station = -1;
    g.Element = KeinVerweis;
    g.Geladen = v.FelderGeladen();
    return std::string(KeineAuswahlText);
  };
  const int markiert = v.MarkierteKoerperzahl();
  const Elementverweis gewaehlt = v.GewaehlterKoerper();
  const Koerperdaten* koerper = KoerperVon(station, gewaehlt);
  if (markiert <= 0 || koerper == nullptr) return keineAuswahl();

  Elementverweis element = gewaehlt;
  if (koerper->Mutter == KeinVerweis || (v.TeileMarkieren() && v.Markiertiefe() == 0)) {
    if (markiert != 1) return keineAuswahl();
  } else {
    int koerperzahl = 0;
    element = v.LoeseAuf(gewaehlt, koerperzahl);
    if (element == KeinVerweis || koerperzahl != markiert) return keineAuswahl();
  }
  Pose p;
  if (!PoseVon(station, element, p)) return keineAuswahl();

  // Once, when the element becomes the selection: a free element goes back
  // to its start pose on the world, a mounted one takes what the last
  // re-mounting left in its local offset into its pose. An axis' travel
  // stays while the simulation moved the element.
  const bool neu = station != g.Station || element != g.Element || (g.Geladen && !v.FelderGeladen());
  g.Station = station;
  g.Element = element;
  if (neu) {
    if ((p.Flags & FlagFrei) != 0) {
      for (int i = 0; i < 3; ++i) {
        p.Position[i] = p.Startlage[i];
        p.Drehung[i] = p.Startlage[3 + i];
        p.Versatz[i] = 0.0f;
        p.Eigendrehung[i] = 0.0f;
      }
      *p.Basis = KeinVerweis;
    } else if (p.Bewegt == 0) {
      FalteLokaleLage(station, element);
    }
  }
  const std::string name = "Auswahl: " + Elementname(station, element);
  if (p.Bewegt != 0) {
    g.Geladen = v.FelderGeladen();
    return std::nullopt;
  }
  if (v.Tooltips() || Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] == 0) {
    LeereFelder(f);
    g.Geladen = v.FelderGeladen();
    return std::string(KeineAuswahlText);
  }

  float werte[Lagefelder::Anzahl];
  for (int i = 0; i < 3; ++i) {
    werte[i] = p.Position[i];
    werte[3 + i] = p.Drehung[i];
  }
  if (!v.FelderGeladen()) {
    for (int i = 0; i < Lagefelder::Anzahl; ++i) {
      f.Text[i] = text::FormatC("%.2f", static_cast<double>(werte[i]));
      f.Aktiv[i] = true;
      g.Geladenwerte[i] = FeldZahl(f.Text[i]).value_or(0.0);
    }
    v.SetzeFelderGeladen(true);
    g.Geladen = true;
    v.TransformiereAuswahl();
    return name;
  }
  g.Geladen = true;

  // A field counts while its whole text is a number and differs from the
  // number it was loaded with (or was typed over since).
  bool geaendert = false;
  for (int i = 0; i < Lagefelder::Anzahl; ++i) {
    const std::optional<double> zahl = FeldZahl(f.Text[i]);
    if (!zahl) continue;
    const bool getippt = !std::isfinite(g.Geladenwerte[i]);
    if (!getippt && *zahl == g.Geladenwerte[i]) continue;
    g.Geladenwerte[i] = std::nan("");
    float wert = static_cast<float>(*zahl);
    if (i >= 3) wert = std::fmod(wert, 360.0f);
    if (wert != werte[i]) geaendert = true;
    werte[i] = wert;
  }
  if (!geaendert) return name;
  for (int i = 0; i < 3; ++i) {
    p.Position[i] = p.Startlage[i] = werte[i];
    p.Drehung[i] = p.Startlage[3 + i] = werte[3 + i];
  }
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  if (IstKomponente(element)) {
    for (int i = 0; i < markiert; ++i) v.TransformiereKoerper(v.MarkierterKoerper(i));
    v.TransformiereAssoziierte(element);
    v.AktualisiereArbeitsraeume(element);
  } else {
    v.TransformiereKoerper(element);
    v.TransformiereAssoziierte(v.MarkierterKoerper(0));
  }
  v.AktualisiereAusdehnung(element);
  return name;
}
