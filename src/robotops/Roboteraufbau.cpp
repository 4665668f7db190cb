/*
 * Turns a station's bodies and components into robot records that the kinematics can work with.
 * ErmittleRoboter walks the bodies, then the components, sorts each by its first property into
 * joint, command or nothing, and collects it in the slot of its outermost owner.
 * KlassifiziereKinematik then takes each slot through steps whose order matters: chain order,
 * measuring, type, joint frames, reach envelope. The caller owns the slots; the scene data comes
 * from Stationstabelle, and the envelope meshes sit in the places Huellkurvenplatz hands out.
 */
#include "robotops/Roboteraufbau.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Utilities.h"
#include "model/WorldTransform.h"
#include "simulation/ReachEnvelope.h"
#include "simulation/RobotKinematics.h"

namespace Roboteraufbau {

namespace {

constexpr std::int16_t AusloesungSystem = 10;
constexpr std::int16_t AusloesungSystemInvertiert = 11;
constexpr int KettensucheGrenze = 64;

enum class Rolle { Nichts, Gelenk, Befehl };

// Only the trigger values 10 and 11 count, whatever else the property says. Art 64, 128 or 256
// makes a joint, except in the actuator category, where the same Art yields a command.
Rolle RolleVon(const Eigenschaft& p) {
  if (p.Ausloesung != AusloesungSystem && p.Ausloesung != AusloesungSystemInvertiert) return Rolle::Nichts;
  if (p.Kategorie < KategorieTranslation || p.Kategorie > KategorieAktor) return Rolle::Nichts;
  const bool servo = p.Art == 64 || p.Art == 128 || p.Art == 256;
  if (servo && p.Kategorie != KategorieAktor) return Rolle::Gelenk;
  return Rolle::Befehl;
}

int Koerperzahl(const Stationsdaten& st) { return std::clamp(st.Koerperanzahl, 0, st.Koerperliste.Groesse()); }
int Komponentenzahl(const Stationsdaten& st) {
  return std::clamp(st.Komponentenanzahl, 0, st.Komponentenliste.Groesse());
}

// Copies a text into a fixed field, cut to fit and always terminated.
template <std::size_t N>
void Kopiere(char (&ziel)[N], const char* quelle) {
  const std::size_t n = strnlen(quelle, N - 1);
  std::memcpy(ziel, quelle, n);
  ziel[n] = '\0';
}

// One scene element as the building sees it.
struct Element {
  Elementverweis verweis = KeinVerweis;
  const char* name = "";
  const float* position = nullptr;
  Elementverweis basis = KeinVerweis;
  Elementverweis mutter = KeinVerweis;
  const Eigenschaft* eigenschaft = nullptr;
};

// Name, position and property stay pointers into the scene's record, so an Element is good only
// while that record stays in place.
template <class E>
Element Lies(const E& e, Elementverweis verweis, const char* name) {
  Element r;
  r.verweis = verweis;
  r.name = name;
  r.position = e.Position;
  r.basis = e.Basis;
  r.mutter = e.Mutter;
  r.eigenschaft = Eigenschaftszahl(e) > 0 ? &e.Eigenschaften[0] : nullptr;
  return r;
}

// Needs a non-null eigenschaft and a k below MaxAchsen; ErmittleRoboter settles both before the
// call.
void FuelleAchse(Roboterdaten& r, int k, const Element& e) {
  const Eigenschaft& p = *e.eigenschaft;
  Kopiere(r.Achsname[k], e.name);
  for (int i = 0; i < 3; ++i) r.Achsposition[k][i] = e.position[i];
  r.NegBegrenzung[k] = p.NegGrenze;
  r.PosBegrenzung[k] = p.PosGrenze;
  r.Achsbasis[k] = e.basis;
  r.Achselement[k] = e.verweis;
  r.Achskategorie[k] = p.Kategorie;
  r.Achsrichtung[k] = p.Art == 64 ? 0 : (p.Art == 128 ? 1 : 2);
}

const char* NameVon(int station, Elementverweis e) {
  const Stationsdaten& st = Stationstabelle[station];
  if (IstKomponente(e)) {
    const int i = KomponentenIndex(e);
    return i < Komponentenzahl(st) ? st.Komponentenliste[i].Texte[2] : "";
  }
  if (IstKoerper(e)) return e < Koerperzahl(st) ? st.Koerperliste[e].Name : "";
  return "";
}

void NeuerRoboter(Roboterdaten& r, int station, Elementverweis besitzer) {
  r.Roboterelement = besitzer;
  Kopiere(r.Name, NameVon(station, besitzer));
  r.Station = station;
  r.Achsanzahl = 0;
  r.Befehlsanzahl = 0;
  r.Fahrauftrag = -1;
}

// A signal beyond MaxBefehlssignale is dropped without a message, and a negative count left in the
// slot starts again at 0.
void FuegeBefehlHinzu(Roboterdaten& r, const char* name) {
  if (r.Befehlsanzahl < 0) r.Befehlsanzahl = 0;
  if (r.Befehlsanzahl >= MaxBefehlssignale) return;
  Kopiere(r.Befehlsname[r.Befehlsanzahl], name);
  r.Befehlszustand[r.Befehlsanzahl] = 0;
  ++r.Befehlsanzahl;
}

int Finde(Roboterdaten roboter[], int n, Elementverweis besitzer) {
  for (int i = 0; i < n; ++i)
    if (roboter[i].Roboterelement == besitzer) return i;
  return -1;
}

void MeldeGrenze(const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, 8);
  ZeigeMeldung(text);
}

// Swaps what FuelleAchse filled in. Achsursprung and Achsvektoren stay put, so the chain must be
// ordered before Vermiss writes them by index.
void TauscheAchsen(Roboterdaten& r, int a, int b) {
  if (a == b) return;
  char name[AchsnameLaenge];
  std::memcpy(name, r.Achsname[a], sizeof name);
  std::memcpy(r.Achsname[a], r.Achsname[b], sizeof name);
  std::memcpy(r.Achsname[b], name, sizeof name);
  for (int i = 0; i < 3; ++i) std::swap(r.Achsposition[a][i], r.Achsposition[b][i]);
  std::swap(r.NegBegrenzung[a], r.NegBegrenzung[b]);
  std::swap(r.PosBegrenzung[a], r.PosBegrenzung[b]);
  std::swap(r.Achsbasis[a], r.Achsbasis[b]);
  std::swap(r.Achselement[a], r.Achselement[b]);
  std::swap(r.Achskategorie[a], r.Achskategorie[b]);
  std::swap(r.Achsrichtung[a], r.Achsrichtung[b]);
}

// For each place j, looks for the axis whose base is the element found last, beginning with the
// foot, and swaps it there. With foot F and axes B (base A), A (base F), the first pass skips B
// and swaps A to place 0; the second finds B at place 1. A gap in the chain leaves the remaining
// axes as they stand.
void OrdneKette(Roboterdaten& r) {
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  Elementverweis aktuell = r.Sockelelement;
  int fehlversuche = 0;
  for (int j = 0; j < n; ++j) {
    int k = -1;
    for (int m = j; m < n; ++m) {
      if (r.Achsbasis[m] == aktuell) {
        k = m;
        break;
      }
      // Counts the misses over the whole ordering, not per place, and gives up at the 64th.
      if (++fehlversuche >= KettensucheGrenze) return;
    }
    if (k < 0) return;
    TauscheAchsen(r, j, k);
    aktuell = r.Achselement[j];
  }
}

// Position and rotation of a component, zeroed while it is measured (the
// records carry no scale).
struct Lagesicherung {
  Komponentendaten* k = nullptr;
  float werte[6] = {};
  // The robot is measured as if it stood unturned at the origin, so its place in the station does
  // not enter the vectors. The destructor puts the pose back on leaving the scope; with a null
  // component both do nothing.
  explicit Lagesicherung(Komponentendaten* komponente) : k(komponente) {
    if (!k) return;
    std::memcpy(werte, k->Position, sizeof(float) * 3);
    std::memcpy(werte + 3, k->Drehung, sizeof(float) * 3);
    std::memset(k->Position, 0, sizeof(float) * 3);
    std::memset(k->Drehung, 0, sizeof(float) * 3);
  }
  ~Lagesicherung() {
    if (!k) return;
    std::memcpy(k->Position, werte, sizeof(float) * 3);
    std::memcpy(k->Drehung, werte + 3, sizeof(float) * 3);
  }
};

void Vermiss(Roboterdaten& r, int station, Elementbeziehungen& szene) {
  Stationsdaten& st = Stationstabelle[station];
  Komponentendaten* k = nullptr;
  if (IstKomponente(r.Roboterelement) && KomponentenIndex(r.Roboterelement) < Komponentenzahl(st))
    k = &st.Komponentenliste[KomponentenIndex(r.Roboterelement)];
  Lagesicherung sicherung(k);
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  for (int i = 0; i < n; ++i) {
    Einheitsvektoren e;
    // An axis that cannot be measured keeps the values its slot already had.
    if (!szene.ErmittleEinheitsvektor(r.Achselement[i], OhneBewegung, e)) continue;
    const D3DXVECTOR3 v[4] = {e.Ursprung, e.X, e.Y, e.Z};
    for (int a = 0; a < 3; ++a) {
      r.Achsursprung[i][a] = (&v[0].x)[a];
      for (int b = 0; b < 3; ++b) r.Achsvektoren[i][a][b] = (&v[a + 1].x)[b];
    }
  }
  Einheitsvektoren fuss;
  if (szene.ErmittleEinheitsvektor(r.Sockelelement, OhneBewegung, fuss)) {
    r.Sockelposition[0] = fuss.Ursprung.x;
    r.Sockelposition[1] = fuss.Ursprung.y;
    r.Sockelposition[2] = fuss.Ursprung.z;
  }
}

// The kinematics takes each joint's local X as the x axis of its link
// frame: square to the joint's own axis and to the one before, pointing to
// the next joint where the two axes are apart (along the arm where they are
// parallel), and for the last joint its axis crossed with the robot's side
// (Z). How the trainee turned an element about its joint axis says nothing
// about the arm, so the measured X is replaced by that one; X of the first
// joint is not used. Where the geometry leaves the sign open, the measured
// one is kept.
void RichteAchsrahmen(Roboterdaten& r) {
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  auto vektor = [](const float* f) { return D3DXVECTOR3(f[0], f[1], f[2]); };
  auto laenge = [](const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
  auto kreuz = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  auto punkt = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // Runs upwards because the case of coinciding axes reads the X of joint k - 1, which for k above
  // 1 is by then the corrected one.
  for (int k = 1; k < n; ++k) {
    const D3DXVECTOR3 y = vektor(r.Achsvektoren[k][1]), vorher = vektor(r.Achsvektoren[k - 1][1]);
    const D3DXVECTOR3 gemessen = vektor(r.Achsvektoren[k][0]);
    const D3DXVECTOR3 glied = vektor(r.Achsursprung[k]) - vektor(r.Achsursprung[k - 1]);
    D3DXVECTOR3 x(0, 0, 0);
    if (k == n - 1 && r.Kinematiktyp != Kinematik4Achsen) {
      // A joint axis along (0, 1, 0) gives (1, 0, 0). An axis along Z gives a zero vector, which
      // the length check below skips.
      x = kreuz(y, D3DXVECTOR3(0, 0, 1));
    } else {
      const D3DXVECTOR3 normale = kreuz(vorher, y);
      // For unit vectors the length of the cross product is the sine of the angle between them, so
      // axes within about 0.6 degrees count as parallel.
      if (laenge(normale) > 0.01f) {
        x = normale * (1.0f / laenge(normale));
        const float abstand = punkt(glied, x);
        // A link that reaches more than 0.05 along the normal decides the sign; below that its
        // sign says too little, so the measured X decides.
        if (std::fabs(abstand) > 0.05f ? abstand < 0.0f : punkt(gemessen, x) < 0.0f) x = x * -1.0f;
      } else {
        // Takes the share along the axis out of the link: with y (0, 1, 0) and link (3, 4, 0), x
        // becomes (3, 0, 0).
        x = glied - y * punkt(glied, y);
        if (laenge(x) <= 0.05f) {
          // The two axes lie almost on one line, so the link gives no direction; the previous
          // joint's X, made square to y, is used instead.
          const D3DXVECTOR3 davor = vektor(r.Achsvektoren[k - 1][0]);
          x = davor - y * punkt(davor, y);
        }
      }
    }
    const float l = laenge(x);
    // The negated comparison also skips a NaN length; the joint then keeps the frame it had.
    if (!(l > 1e-4f)) continue;
    x = x * (1.0f / l);
    // Z is rebuilt from the new X to keep the frame right-handed; Y, the joint axis, is not
    // touched.
    const D3DXVECTOR3 z = kreuz(x, y);
    for (int i = 0; i < 3; ++i) {
      r.Achsvektoren[k][0][i] = (&x.x)[i];
      r.Achsvektoren[k][2][i] = (&z.x)[i];
    }
  }
}

struct Muster {
  std::int32_t typ;
  const char *a, *b, *c, *d;
};
// One letter per axis, so the string length also fixes the axis count. The two six-axis rows
// differ only in d, the axis signs; a null d leaves the signs out of the match.
constexpr Muster Muster_[] = {
    {Kinematik4Achsen, "RRTR", "PPPP", "PPPP", nullptr},
    {Kinematik5Achsen, "RRRRR", "PSSSS", "PSPPS", nullptr},
    {Kinematik6Achsen, "RRRRRR", "PSSSSS", "PSPSSS", "PPPPPP"},
    {Kinematik6AchsenB, "RRRRRR", "PSSSSS", "PSPSSS", "NPPNPN"},
};

// Builds the four strings from the joint axes (Y). Six rotating joints with the axes (0,1,0),
// (0,0,1), (0,0,1), (1,0,0), (0,0,1), (1,0,0) give RRRRRR, PSSSSS, PSPSSS and PPPPPP, hence
// Kinematik6Achsen. A robot without axes matches no row and gets type 0.
void Klassifiziere(Roboterdaten& r) {
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  std::string a, b, c, d;
  for (int i = 0; i < n; ++i) {
    const float* y = r.Achsvektoren[i][1];
    a += r.Achskategorie[i] != 0 ? 'R' : 'T';
    // S means that the Y component rounds to 0; an axis that is merely tilted already counts as P.
    b += RundeZweiStellen(y[1]) == 0.0f ? 'S' : 'P';
    if (i == 0) {
      c += 'P';
    } else {
      const float* v = r.Achsvektoren[i - 1][1];
      c += RundeZweiStellen(y[0] * v[0] + y[1] * v[1] + y[2] * v[2]) == 0.0f ? 'S' : 'P';
    }
    d += y[0] + y[1] + y[2] > 0.0f ? 'P' : 'N';
  }
  bool treffer = false;
  for (const Muster& m : Muster_) {
    if (a != m.a || b != m.b || c != m.c || (m.d && d != m.d)) continue;
    r.Kinematiktyp = m.typ;
    treffer = true;
  }
  if (treffer) {
    r.Koordinatenmaske = 7;
  } else {
    r.Kinematiktyp = 0;
    r.Koordinatenmaske = 1;
  }
}

}  // namespace

Elementverweis ErmittleHauptelement(int station, Elementverweis element) {
  if (element == KeinVerweis || !StationGueltig(station)) return KeinVerweis;
  Elementbeziehungen beziehungen(station);
  return beziehungen.ErmittleMutter(element);
}

int ErmittleRoboter(Roboterdaten roboter[MaxRoboter], int station, Elementbeziehungen* szene) {
  if (!StationGueltig(station)) return 0;
  Stationsdaten& st = Stationstabelle[station];
  int n = 0;
  // One element; false when the building ends here (with n robots).
  auto verarbeite = [&](const Element& e, bool komponentenlauf, bool& klassifizieren) {
    klassifizieren = komponentenlauf;
    const Rolle rolle = e.eigenschaft ? RolleVon(*e.eigenschaft) : Rolle::Nichts;
    if (rolle == Rolle::Nichts) return true;
    const Elementverweis besitzer = ErmittleHauptelement(station, e.verweis);
    if (besitzer == KeinVerweis) return true;
    const int r = Finde(roboter, n, besitzer);
    if (rolle == Rolle::Gelenk) {
      if (r >= 0) {
        if (roboter[r].Achsanzahl >= MaxAchsen) {
          MeldeGrenze("Maximal %d Achsen möglich !");
          klassifizieren = true;
          return false;
        }
        FuelleAchse(roboter[r], roboter[r].Achsanzahl++, e);
      }
      if (n == MaxRoboter) {
        MeldeGrenze("Maximal %d Roboter möglich !");
        return false;
      }
      if (r < 0) {
        Roboterdaten& neu = roboter[n++];
        NeuerRoboter(neu, station, besitzer);
        // The owner stands in as the foot until the search below finds a better part; without one
        // the chain starts at the owner itself.
        neu.Sockelelement = besitzer;
        FuelleAchse(neu, 0, e);
        neu.Achsanzahl = 1;
      }
      return true;
    }
    // In the body run a command only joins a robot that a joint has already opened; the component
    // run may open one for a command alone.
    if (r >= 0) {
      for (int i = 0; i < n; ++i)
        if (roboter[i].Roboterelement == besitzer) FuegeBefehlHinzu(roboter[i], e.eigenschaft->Kommentar);
    } else if (komponentenlauf && n < MaxRoboter) {
      Roboterdaten& neu = roboter[n++];
      NeuerRoboter(neu, station, besitzer);
      FuegeBefehlHinzu(neu, e.eigenschaft->Kommentar);
    }
    if (n == MaxRoboter) {
      MeldeGrenze("Maximal %d Roboter möglich !");
      return false;
    }
    return true;
  };

  bool klassifizieren = false;
  for (int i = 0; i < Koerperzahl(st); ++i) {
    const Koerperdaten& k = st.Koerperliste[i];
    if (!verarbeite(Lies(k, KoerperVerweis(i), k.Name), false, klassifizieren)) {
      if (klassifizieren) KlassifiziereKinematik(roboter, n, station, szene);
      return n;
    }
  }
  for (int i = 0; i < Komponentenzahl(st); ++i) {
    const Komponentendaten& k = st.Komponentenliste[i];
    if (!verarbeite(Lies(k, KomponentenVerweis(i), k.Texte[2]), true, klassifizieren)) {
      KlassifiziereKinematik(roboter, n, station, szene);
      return n;
    }
  }
  // The foot: the robot's own part that carries an axis but is none.
  auto fuss = [&](Elementverweis e, Elementverweis mutter, Elementverweis basis) {
    for (int r = 0; r < n; ++r) {
      Roboterdaten& d = roboter[r];
      const Elementverweis re = d.Roboterelement;
      if (mutter != re || basis != re) continue;
      const int a = std::clamp(d.Achsanzahl, 0, MaxAchsen);
      bool achse = false, traegt = false;
      for (int i = 0; i < a; ++i) {
        if (d.Achselement[i] == e) achse = true;
        if (d.Achsbasis[i] == e) traegt = true;
      }
      // With owner R, a part F that has R as Mutter and Basis becomes the foot once an axis has F
      // as its Basis. If several parts qualify, the last one visited wins.
      if (!achse && traegt) d.Sockelelement = e;
    }
  };
  for (int i = 0; i < Koerperzahl(st); ++i)
    fuss(KoerperVerweis(i), st.Koerperliste[i].Mutter, st.Koerperliste[i].Basis);
  for (int i = 0; i < Komponentenzahl(st); ++i)
    fuss(KomponentenVerweis(i), st.Komponentenliste[i].Mutter, st.Komponentenliste[i].Basis);
  // Has to follow the foot search, since the chain is ordered from Sockelelement.
  KlassifiziereKinematik(roboter, n, station, szene);
  return n;
}

void KlassifiziereKinematik(Roboterdaten roboter[MaxRoboter], int anzahl, int station, Elementbeziehungen* szene) {
  anzahl = std::clamp(anzahl, 0, MaxRoboter);
  for (int r = 0; r < anzahl; ++r) {
    Roboterdaten& d = roboter[r];
    d.Roboterindex = r;
    OrdneKette(d);
    // Zero first, so that the subtraction below shifts nothing when the foot was not measured.
    d.Sockelposition[0] = d.Sockelposition[1] = d.Sockelposition[2] = 0.0f;
    if (szene && StationGueltig(station)) Vermiss(d, station, *szene);
    const int n = std::clamp(d.Achsanzahl, 0, MaxAchsen);
    for (int i = 0; i < n; ++i)
      for (int a = 0; a < 3; ++a) d.Achsursprung[i][a] -= d.Sockelposition[a];
    // Reads the vectors in chain order; without a scene these are the ones the slot already held.
    Klassifiziere(d);
    if (d.Kinematiktyp != 0) RichteAchsrahmen(d);
    // Called for type 0 as well, because it also removes the envelope of the previous build.
    BaueHuellkurve(d, r, station, szene);
  }
}

void BaueHuellkurve(Roboterdaten& roboter, int index, int station, Elementbeziehungen* szene) {
  if (!StationGueltig(station) || index < 0 || index >= MaxRoboter) return;
  // A reference into the mesh table: setting it to null clears the table's entry, so no released
  // mesh is left there when the function returns early below.
  ID3DXMesh*& platz = Huellkurvenplatz(station, index);
  if (platz) {
    platz->Release();
    platz = nullptr;
  }
  if (!szene || roboter.Kinematiktyp == 0) return;
  ErzeugeHuellkurve(*szene, roboter, index);
}

}  // namespace Roboteraufbau
