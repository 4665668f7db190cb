#include "robotlang/RoboterEngine.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "model/Utilities.h"
#include "platform/services/Services.h"
#include "platform/text/CNumbers.h"
#include "robotlang/Bedienfeldzustand.h"
#include "robotops/Parameterzeile.h"

namespace {

constexpr int Kapazitaeten[Werttyp::Anzahl] = {512,  1024, 1024, 2048, 1024, 2048, 1024, 2048, 1024, 2048, 1024,
                                               4096, 1024, 2048, 1024, 2048, 1024, 1024, 1024, 2048, 1024, 1024};
constexpr int Groessen[Werttyp::Anzahl] = {32, 40, 32, 4, 4,   4,   4,  1,  1,   2,   2,
                                           4,  4,  8,  8, 128, 128, 40, 32, 256, 256, 128};
// Stores in the order a name is looked for.
constexpr int Suchreihenfolge[Werttyp::Anzahl] = {0, 1,  17, 2,  18, 3,  4,  5,  6,  7,  8,
                                                  9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21};
// Larger arrays than this are refused rather than allocated.
constexpr long long MaxFeldelemente = 1 << 20;

const char* const Positionskomponenten[10] = {"X", "Y", "Z", "A", "B", "C", "L1", "L2", "FLG1", "FLG2"};
const char* const Gelenkkomponenten[8] = {"J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8"};

std::int32_t Kompatibilitaet(int typ) {
  switch (typ) {
    case 0:
    case 2:
    case 18:
      return TypBit(0) | TypBit(2) | TypBit(18);
    case 1:
    case 17:
      return TypBit(1) | TypBit(17);
    case 3:
    case 4:
      return TypBereich(3, 8);
    case 5:
    case 6:
      return TypBereich(5, 6);
    case 7:
    case 8:
      return TypBereich(7, 8);
    case 9:
    case 10:
      return TypBereich(9, 10);
    case 11:
    case 12:
      return TypBereich(3, 14);
    case 13:
    case 14:
      return TypBereich(3, 6) | TypBereich(11, 14);
    case 15:
    case 16:
      return TypBereich(15, 16);
    default:
      return TypBit(typ);
  }
}

std::string Konstantenname(int typ, int anzahl) {
  if (typ == Werttyp::TextFeld1D) return text::FormatC("#C#10#%d", anzahl);
  return text::FormatC("#C#%X#%d", static_cast<unsigned>(typ), anzahl);
}

std::string_view FeldText(const char* p, std::size_t n) { return std::string_view(p, strnlen(p, n)); }

void SchreibeText(char* ziel, std::size_t groesse, std::string_view t) {
  const std::size_t n = t.size() < groesse - 1 ? t.size() : groesse - 1;
  std::memset(ziel, 0, groesse);
  if (n > 0) std::memcpy(ziel, t.data(), n);
}

// Whole part of a real, 0 for what no 64-bit integer holds.
long long GanzerTeil(double x) {
  if (!(std::fabs(x) < 9.2e18)) return 0;
  return static_cast<long long>(x);
}

// Products of subscripts and extents, kept where a 64-bit number holds them.
long long Begrenzt(__int128 x) {
  constexpr long long grenze = 1LL << 62;
  return x > grenze ? grenze : (x < -grenze ? -grenze : static_cast<long long>(x));
}

template <class T>
T Lies(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

int Speicherkapazitaet(int speicher) {
  return (speicher >= 0 && speicher < Werttyp::Anzahl) ? Kapazitaeten[speicher] : 0;
}

int Speichermeldungsnummer(int speicher) {
  if (speicher <= 0 || speicher >= Werttyp::Anzahl) return -1;
  if (speicher <= 16) return speicher - 1;
  if (speicher == 17) return 20;
  return speicher - 2;
}

int Wertgroesse(int speicher) { return (speicher >= 0 && speicher < Werttyp::Anzahl) ? Groessen[speicher] : 0; }

CRoboterEngine::CRoboterEngine() {
  for (int s = 0; s < Werttyp::Anzahl; ++s) {
    Speicher& sp = speicher_[s];
    sp.Typ = s;
    sp.Kapazitaet = Kapazitaeten[s];
    sp.Groesse = Groessen[s];
    sp.Koepfe.resize(static_cast<std::size_t>(sp.Kapazitaet));
    if (IstFeldspeicher(s))
      sp.Felder.resize(static_cast<std::size_t>(sp.Kapazitaet));
    else
      sp.Werte.resize(static_cast<std::size_t>(sp.Kapazitaet) * static_cast<std::size_t>(sp.Groesse));
  }
}

void CRoboterEngine::SetzeRoboter(Roboterdaten* roboter, int roboterindex) {
  roboter_ = roboter;
  roboterindex_ = roboterindex;
}

int CRoboterEngine::Eintragsanzahl(int speicher) const {
  return (speicher >= 0 && speicher < Werttyp::Anzahl) ? speicher_[speicher].Anzahl : 0;
}

const Eintragskopf* CRoboterEngine::Kopf(int speicher, int i) const {
  if (speicher < 0 || speicher >= Werttyp::Anzahl || i < 0 || i >= speicher_[speicher].Anzahl) return nullptr;
  return &speicher_[speicher].Koepfe[static_cast<std::size_t>(i)];
}

const Feldbeschreibung* CRoboterEngine::Feldeintrag(int speicher, int i) const {
  if (Kopf(speicher, i) == nullptr || !IstFeldspeicher(speicher)) return nullptr;
  return &speicher_[speicher].Felder[static_cast<std::size_t>(i)];
}

bool CRoboterEngine::Sichtbar(int speicher, const Eintragskopf& k) const {
  return speicher == Werttyp::Gelenkwerte || (k.Programmmaske & programmbit_) != 0;
}

int CRoboterEngine::SucheEintrag(int speicher, std::string_view name) const {
  if (speicher < 0 || speicher >= Werttyp::Anzahl) return -1;
  const Speicher& sp = speicher_[speicher];
  for (int i = 0; i < sp.Anzahl; ++i) {
    const Eintragskopf& k = sp.Koepfe[static_cast<std::size_t>(i)];
    if (Sichtbar(speicher, k) && FeldText(k.Name, sizeof k.Name) == name) return i;
  }
  return -1;
}

std::string CRoboterEngine::Erschoepft(int speicher) {
  fehlertext_ = text::FormatC("Variablenspeicher %d erschöpft !", Speichermeldungsnummer(speicher));
  return std::string();
}

void* CRoboterEngine::SkalarAdresse(int speicher, int i) {
  Speicher& sp = speicher_[speicher];
  return sp.Werte.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(sp.Groesse);
}

long long CRoboterEngine::ZaehleFeldelemente(const std::int32_t e[3]) {
  if (e[0] <= 0 || e[1] < 0 || e[2] < 0) return 0;
  if (e[1] == 0 && e[2] == 0) return e[0];
  if (e[1] != 0 && e[2] == 0) return static_cast<long long>(e[0]) * e[1];
  if (e[1] != 0 && e[2] != 0) return Begrenzt(static_cast<__int128>(e[0]) * e[1] * e[2]);
  return 0;
}

int CRoboterEngine::ErmittleDimensionen(const std::int32_t e[3]) {
  if (e[0] == 0) return 0;
  if (e[1] == 0 && e[2] == 0) return 1;
  if (e[1] != 0 && e[2] == 0) return 2;
  if (e[1] != 0 && e[2] != 0) return 3;
  return 0;
}

int CRoboterEngine::LegeAn(int speicher, std::string_view name, const void* anfangswert, const std::int32_t* ausdehnung,
                           std::uint16_t maske) {
  Speicher& sp = speicher_[speicher];
  const bool position = speicher == Werttyp::Position;
  const bool gelenk = speicher == Werttyp::Gelenk;
  const int komponenten = position ? 10 : (gelenk ? 8 : 0);
  const std::size_t endung = position ? 5 : (gelenk ? 3 : 0);  // ".FLG2", ".J8"
  if (name.size() + endung > static_cast<std::size_t>(MaxVariablenname)) {
    fehlertext_ = std::string(name) + text::FormatC(", der Name darf maximal %d Zeichen lang sein !",
                                                    MaxVariablenname - static_cast<int>(endung));
    return -1;
  }
  if (sp.Anzahl >= sp.Kapazitaet) {
    Erschoepft(speicher);
    return -1;
  }
  if (komponenten > 0 && speicher_[Werttyp::Real].Anzahl + komponenten > speicher_[Werttyp::Real].Kapazitaet) {
    Erschoepft(Werttyp::Real);
    return -1;
  }
  long long elemente = 0;
  if (IstFeldspeicher(speicher)) {
    const std::int32_t leer[3] = {0, 0, 0};
    elemente = ZaehleFeldelemente(ausdehnung ? ausdehnung : leer);
    if (elemente > MaxFeldelemente) {
      fehlertext_ = "Feldgrösse falsch !";
      return -1;
    }
  }

  const int i = sp.Anzahl;
  Eintragskopf& k = sp.Koepfe[static_cast<std::size_t>(i)];
  k = Eintragskopf{};
  k.Programmmaske = maske;
  SchreibeText(k.Name, sizeof k.Name, name);
  if (IstFeldspeicher(speicher)) {
    Feldbeschreibung& f = sp.Felder[static_cast<std::size_t>(i)];
    f = Feldbeschreibung{};
    if (ausdehnung) std::memcpy(f.Ausdehnung, ausdehnung, sizeof f.Ausdehnung);
    f.Elementanzahl = static_cast<std::int32_t>(elemente);
    f.Elemente.assign(static_cast<std::size_t>(elemente) * static_cast<std::size_t>(sp.Groesse), 0);
    if (anfangswert && !f.Elemente.empty()) std::memcpy(f.Elemente.data(), anfangswert, f.Elemente.size());
  } else {
    unsigned char* wert = static_cast<unsigned char*>(SkalarAdresse(speicher, i));
    std::memset(wert, 0, static_cast<std::size_t>(sp.Groesse));
    if (anfangswert) {
      if (speicher == Werttyp::Text || speicher == Werttyp::Ausdruck || speicher == Werttyp::Funktion) {
        const char* t = static_cast<const char*>(anfangswert);
        SchreibeText(reinterpret_cast<char*>(wert), static_cast<std::size_t>(sp.Groesse),
                     FeldText(t, static_cast<std::size_t>(sp.Groesse - 1)));
      } else {
        std::memcpy(wert, anfangswert, static_cast<std::size_t>(sp.Groesse));
      }
    }
  }
  ++sp.Anzahl;

  if (komponenten > 0) {
    const float* werte = static_cast<const float*>(SkalarAdresse(speicher, i));
    const std::string basis(name);
    for (int c = 0; c < komponenten; ++c) {
      const std::string kname = basis + "." + (position ? Positionskomponenten[c] : Gelenkkomponenten[c]);
      const float v = werte[c];
      LegeAn(Werttyp::Real, kname, &v, nullptr, maske);
    }
  }
  return i;
}

std::string CRoboterEngine::DeklariereVariable(std::string_view name, int typ, const void* anfangswert,
                                               const int* ausdehnung) {
  if (typ < 0 || typ >= Werttyp::Anzahl) {
    fehlertext_ = "Anweisung fehlerhaft !";
    return std::string();
  }
  std::string n(name);
  if (n.empty()) {
    if (typ == Werttyp::Gelenkwerte) {
      fehlertext_ = "Anweisung fehlerhaft !";
      return std::string();
    }
    n = Konstantenname(typ, speicher_[typ].Anzahl);
  } else if (SucheEintrag(typ, n) >= 0) {
    return n;
  }
  if (LegeAn(typ, n, anfangswert, ausdehnung, programmbit_) < 0) return std::string();
  return n;
}

bool CRoboterEngine::SucheVariable(std::string_view name, int& typ, int& dimensionen, std::int32_t& maske) const {
  for (int s : Suchreihenfolge) {
    const int i = SucheEintrag(s, name);
    if (i < 0) continue;
    typ = s;
    maske |= Kompatibilitaet(s);
    if (IstFeldspeicher(s))
      dimensionen = ErmittleDimensionen(speicher_[s].Felder[static_cast<std::size_t>(i)].Ausdehnung);
    return true;
  }
  return false;
}

long long CRoboterEngine::BerechneFeldindex(std::string_view indextext, const std::int32_t e[3]) const {
  long long s[3] = {0, 0, 0};
  int anzahl = 0;
  std::size_t p = 0;
  while (anzahl < 3) {
    while (p < indextext.size() && indextext[p] == ' ') ++p;
    if (p >= indextext.size()) break;
    std::size_t q = indextext.find(' ', p);
    if (q == std::string_view::npos) q = indextext.size();
    const std::string_view teil = indextext.substr(p, q - p);
    int typ = -1, dim = 0;
    std::int32_t maske = 0;
    long long wert = 0;
    if (SucheVariable(teil, typ, dim, maske)) {
      // A subscript variable is read as an integer; other scalars by their value.
      auto* self = const_cast<CRoboterEngine*>(this);
      const int i = SucheEintrag(typ, teil);
      if (!IstFeldspeicher(typ) && i >= 0) {
        const void* v = self->SkalarAdresse(typ, i);
        switch (typ) {
          case 3:
          case 5:
            wert = Lies<std::int32_t>(v);
            break;
          case 7:
            wert = Lies<std::uint8_t>(v);
            break;
          case 9:
            wert = Lies<std::uint16_t>(v);
            break;
          case 11:
            wert = GanzerTeil(Lies<float>(v));
            break;
          case 13:
            wert = GanzerTeil(Lies<double>(v));
            break;
          default:
            break;
        }
      }
    } else {
      wert = text::AtoiC(teil);
    }
    s[anzahl++] = wert;
    p = q;
  }
  using G = __int128;
  switch (anzahl) {
    case 0:
      return 0;
    case 1:
      return s[0];
    case 2:
      return Begrenzt(G{s[1]} * e[0] + s[0]);
    default:
      return Begrenzt((G{s[2]} * e[1] + s[1]) * e[0] + s[0]);
  }
}

void* CRoboterEngine::Elementadresse(int speicher, int eintrag, long long nummer) {
  Feldbeschreibung& f = speicher_[speicher].Felder[static_cast<std::size_t>(eintrag)];
  // Below the base index there is no element.
  if (nummer < f.Basisindex || nummer >= static_cast<long long>(f.Basisindex) + f.Elementanzahl) return nullptr;
  return f.Elemente.data() +
         static_cast<std::size_t>(nummer - f.Basisindex) * static_cast<std::size_t>(speicher_[speicher].Groesse);
}

void* CRoboterEngine::ErmittleVariablenwert(std::string_view name, std::string_view indextext, int typ) {
  if (typ < 0 || typ >= Werttyp::Anzahl) return nullptr;
  Speicher& sp = speicher_[typ];
  for (int i = 0; i < sp.Anzahl; ++i) {
    const Eintragskopf& k = sp.Koepfe[static_cast<std::size_t>(i)];
    if (!Sichtbar(typ, k) || FeldText(k.Name, sizeof k.Name) != name) continue;
    if (typ == Werttyp::TextFeld1D) return Elementadresse(typ, i, sp.Felder[static_cast<std::size_t>(i)].Basisindex);
    if (!IstIndizierterTyp(typ)) return SkalarAdresse(typ, i);
    const long long nummer =
        indextext.empty() ? 0 : BerechneFeldindex(indextext, sp.Felder[static_cast<std::size_t>(i)].Ausdehnung);
    if (void* p = Elementadresse(typ, i, nummer)) return p;
  }
  return nullptr;
}

void* CRoboterEngine::ErmittleOperandwert(const Anweisung& a, int k) {
  if (k < 0 || k >= MaxItems) return nullptr;
  const int typ = a.Itemart[k];
  const std::string_view index =
      IstIndizierterTyp(typ) ? FeldText(a.Indextext[k], IndexTextLaenge) : std::string_view();
  return ErmittleVariablenwert(FeldText(a.Itemtext[k], ItemTextLaenge), index, typ);
}

std::string CRoboterEngine::ErmittleVariablenText(const Anweisung& a, int k) {
  const void* p = ErmittleOperandwert(a, k);
  if (p == nullptr) return "Internal error";
  const int typ = a.Itemart[k];
  const char* const acht = "(%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f)";
  switch (typ) {
    case 0:
    case 2:
    case 18:
    case 1:
    case 17: {
      float w[10] = {};
      std::memcpy(w, p, static_cast<std::size_t>(typ == 1 || typ == 17 ? 40 : 32));
      std::string t = text::FormatC(acht, double(w[0]), double(w[1]), double(w[2]), double(w[3]), double(w[4]),
                                    double(w[5]), double(w[6]), double(w[7]));
      if (typ == 1 || typ == 17) {
        const auto flg1 = static_cast<std::int32_t>(GanzerTeil(w[8]) & 0xFF);
        const auto flg2 = static_cast<std::int32_t>(static_cast<std::uint32_t>(GanzerTeil(w[9]) & 0xFFFFFFFFll));
        t += " (" + ZahlZuHexText(flg1, 2) + "," + ZahlZuHexText(flg2, 8) + ")";
      }
      return t;
    }
    case 3:
    case 4:
    case 5:
    case 6:
      return text::FormatC("%d", Lies<std::int32_t>(p));
    case 7:
    case 8:
      return ZahlZuHexText(Lies<std::uint8_t>(p), 2);
    case 9:
    case 10:
      return ZahlZuHexText(Lies<std::uint16_t>(p), 4);
    case 11:
    case 12:
      return text::FormatC("%f", double(Lies<float>(p)));
    case 13:
    case 14:
      return text::FormatC("%f", Lies<double>(p));
    case 15:
    case 16:
      return std::string(FeldText(static_cast<const char*>(p), TextwertLaenge));
    case 19:
    case 20:
    case 21:
      return "n.a.";
    default:
      return std::string();
  }
}

void CRoboterEngine::LegeFeldAn(std::string_view name, int typ, std::int32_t anzahl, std::int32_t basis,
                                const void* werte) {
  const std::int32_t e[3] = {anzahl, 0, 0};
  const int i = LegeAn(typ, name, werte, e, AlleProgramme);
  if (i >= 0) speicher_[typ].Felder[static_cast<std::size_t>(i)].Basisindex = basis;
}

void CRoboterEngine::LegeParameterfelderAn() {
  if (roboter_ == nullptr) return;
  const Parametergruppe& g = roboter_->Bewegungsparameter;
  const int n = g.Anzahl < g.Zeilen.Groesse() ? g.Anzahl : g.Zeilen.Groesse();
  for (int z = 0; z < n; ++z) {
    const std::string_view zeile = Parametertext(g.Zeilen[z]);
    if (LeseParameterTyp(zeile) != "FLOAT_ARRAY") continue;
    const std::string name = LeseParameterName(zeile);
    const std::string werte = LeseParameterWerte(zeile);
    std::vector<float> v;
    std::size_t p = 0;
    while (p < werte.size()) {
      const std::size_t q = werte.find('#', p);
      const double d = text::AtofC(std::string_view(werte).substr(p, q - p));
      v.push_back(std::fabs(d) <= 3.4e38 ? static_cast<float>(d) : 0.0f);
      p = q + 1;
    }
    LegeFeldAn(name, Werttyp::RealFeld, static_cast<std::int32_t>(v.size()), 0, v.empty() ? nullptr : v.data());
  }
}

void CRoboterEngine::InitialisiereVariablen() {
  Kreisphase = 0;
  Ruecksprungtiefe = 0;
  for (Speicher& sp : speicher_) {
    for (int i = 0; i < sp.Anzahl && !sp.Felder.empty(); ++i)
      sp.Felder[static_cast<std::size_t>(i)] = Feldbeschreibung{};
    sp.Anzahl = 0;
  }
  fehlertext_.clear();
  LegeParameterfelderAn();

  const Roboterdaten leer;
  const Roboterdaten& r = roboter_ ? *roboter_ : leer;
  const int station = r.Station;
  IBedienfeldzustand& feld = robotlang::Bedienfeldzustand();
  auto skalar = [this](const char* name, int typ, const void* wert) {
    LegeAn(typ, name, wert, nullptr, AlleProgramme);
  };
  auto bits = [this](const char* name, std::int32_t anzahl, std::int32_t basis, const std::vector<std::int32_t>& w) {
    LegeFeldAn(name, Werttyp::BitFeld, anzahl, basis, w.empty() ? nullptr : w.data());
  };
  auto texte = [this](const char* name, std::initializer_list<const char*> w) {
    std::vector<char> block(w.size() * TextwertLaenge, 0);
    std::size_t i = 0;
    for (const char* t : w) SchreibeText(block.data() + TextwertLaenge * i++, TextwertLaenge, t);
    LegeFeldAn(name, Werttyp::TextFeld, static_cast<std::int32_t>(w.size()), 0, block.data());
  };
  auto ganz = [&](const char* name, int typ, std::int32_t v) { skalar(name, typ, &v); };
  auto real = [&](const char* name, float v) { skalar(name, Werttyp::Real, &v); };
  auto zeichen = [&](const char* name, const std::string& v) { skalar(name, Werttyp::Text, v.c_str()); };

  ganz("M_ON", Werttyp::Bit, 1);
  ganz("M_OFF", Werttyp::Bit, 0);
  bits("M_BRKCQ", 9, 0, std::vector<std::int32_t>(9, 0));
  std::vector<std::int32_t> hand(9, 0);
  hand[1] = feld.GreiferSchliessen(station, roboterindex_) ? 1 : 0;
  bits("M_HNDCQ", 9, 0, hand);
  bits("M_SVO", 4, 0, std::vector<std::int32_t>(4, 1));
  auto gruppen = [&](const char* name, int anzahl, int breite, const std::int32_t* adressen) {
    const int n = anzahl < 0 ? 0 : (anzahl > MaxRoboterIOGruppen ? MaxRoboterIOGruppen : anzahl);
    const std::int32_t elemente = (breite >= 0 && breite <= 2) ? (8 << breite) : 0;
    for (int g = 0; g < n; ++g)
      bits(name, elemente, adressen[g], std::vector<std::int32_t>(static_cast<std::size_t>(elemente), 0));
  };
  gruppen("M_IN", r.AnzahlDigiIn, r.TypDigiIn, r.AdrDigiIn);
  gruppen("M_OUT", r.AnzahlDigiOut, r.TypDigiOut, r.AdrDigiOut);
  ganz("M_MODE", Werttyp::Ganzzahl, 1);
  ganz("M_BTIME", Werttyp::Ganzzahl, 14600);
  real("M_OPOVRD", feld.Override(station));
  for (const char* n : {"M_OVRD", "M_JOVRD", "M_NOVRD", "M_NJOVRD", "M_SPD", "M_NSPD"}) real(n, 100.0f);
  real("M_RSPD", r.Geschwindigkeit);
  real("M_G", 9.80665f);
  real("M_PI", 3.1415927f);
  real("M_EXP", 2.7182817f);

  auto position = [&](const char* name, const float* sechs) {
    float p[10] = {};
    if (sechs) std::memcpy(p, sechs, 6 * sizeof(float));
    skalar(name, Werttyp::Position, p);
  };
  float tcp[6];
  {
    // The controller emulation thread writes the pose too.
    std::lock_guard<Sperre> halte(r.Zugriff);
    std::memcpy(tcp, r.TcpPose, sizeof tcp);
  }
  position("P_CURR", tcp);
  position("P_ZERO", nullptr);
  position("P_TOOL", (r.Werkzeug >= 0 && r.Werkzeug < AnzahlWerkzeuge) ? r.Tool[r.Werkzeug] : nullptr);
  position("P_NTOOL", nullptr);
  position("P_BASE", r.Base);
  position("P_NBASE", nullptr);
  const float null8[8] = {};
  skalar("J_CURR", Werttyp::Gelenk, null8);
  skalar("J_ORIGIN", Werttyp::Gelenk, r.HomePos);

  const LocalDateTime jetzt = LocalNow();
  auto datum = [](int v) { return v < 0 ? 0 : v; };
  zeichen("C_DATE", text::FormatC("%d/%d/%d", datum(jetzt.year), datum(jetzt.month), datum(jetzt.day)));
  zeichen("C_MAKER", text::FormatC("Copyright %d", datum(jetzt.year)));
  auto zeit = [](int v) { return v < 0 ? -1 : v; };
  zeichen("C_TIME", text::FormatC("%d/%d/%d", zeit(jetzt.hour), zeit(jetzt.minute), zeit(jetzt.second)));
  zeichen("C_USER", "USER");
  texte("C_MECHA", {"none", "Mechanismus 1", "Mechanismus 2", "Mechanismus 3"});
  texte("C_PRG", {"none", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"});

  if (roboter_) {
    roboter_->GeschwindigkeitLinear = roboter_->Geschwindigkeit;
    roboter_->GeschwindigkeitGelenk = roboter_->Geschwindigkeit;
    roboter_->GeschwindigkeitKreis = roboter_->Geschwindigkeit;
  }
  Verzoegerungsstart = 0;
}
