#include "project/Stationsdatei.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Pfade.h"
#include "model/Utilities.h"
#include "platform/ini/Profile.h"
#include "platform/text/CNumbers.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"
#include "project/Satzdatei.h"

namespace projekt {

namespace {

constexpr const char* SektionKamera = "Kameraposition";

// The camera value cut toward zero, kept inside the int range.
int KameraGanzzahl(float wert) {
  if (!std::isfinite(wert)) return 0;
  if (wert >= 2147483647.0f) return INT_MAX;
  if (wert <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(wert);
}

struct Kamerawert {
  const char* schluessel;
  float Stationsdaten::*feld;
};

// The 14 keys in file order.
const Kamerawert Kamerawerte[14] = {
    {"ViewportX", &Stationsdaten::ViewportX},
    {"ViewportY", &Stationsdaten::ViewportY},
    {"ViewportZ", &Stationsdaten::ViewportZ},
    {"LookAtX", &Stationsdaten::LookAtX},
    {"LookAtY", &Stationsdaten::LookAtY},
    {"LookAtZ", &Stationsdaten::LookAtZ},
    {"Sign", &Stationsdaten::Sign},
    {"UserViewportX", &Stationsdaten::UserViewportX},
    {"UserViewportY", &Stationsdaten::UserViewportY},
    {"UserViewportZ", &Stationsdaten::UserViewportZ},
    {"UserLookAtX", &Stationsdaten::UserLookAtX},
    {"UserLookAtY", &Stationsdaten::UserLookAtY},
    {"UserLookAtZ", &Stationsdaten::UserLookAtZ},
    {"UserSign", &Stationsdaten::UserSign},
};

bool Gueltig(const Stationsdaten& s, Elementverweis v) {
  if (v == KeinVerweis) return true;
  if (v < 0) return false;
  if (IstKomponente(v)) return (v & ~(KomponentenBit | 0x0FFFFFFF)) == 0 && KomponentenIndex(v) < s.Komponentenanzahl;
  return v < s.Koerperanzahl;
}

// A file that stops before the count it announced: the user learns that the
// scene is incomplete and how much of it came in.
void MeldeVorzeitigesEnde(const std::string& datei, long long gelesen, long long anzahl, const char* was) {
  MeldeFehler(text::FormatC("Die Stationsdatei\n%s\nendet vorzeitig: nur %lld von %lld %s wurden gelesen.",
                            datei.c_str(), gelesen, anzahl, was));
}

}  // namespace

std::string Stationsdateipfad(int station) { return Projektpraefix() + StationsdateiName(station + 1); }
std::string StationsBackuppfad(int station) {
  return Projektpraefix() + BackupVorsatz + StationsdateiName(station + 1);
}

// ---- writing -----------------------------------------------------------------

namespace {

// Writes the station's scene into the file tmp; false (and no file) when it
// could not be written. Touches nothing but the station's own records, so
// stations are written side by side.
bool SchreibeStationsdatei(int station, const std::string& tmp) {
  Stationsdaten& s = Stationstabelle[station];
  Profilschreiber w(tmp);
  auto schreibe = [&](const char* sektion, const std::string& schluessel, std::string_view wert) {
    w.Schreibe(sektion, schluessel, wert);
  };
  // One buffer for every record line: thousands of lines make no string each.
  std::string zeile;

  for (const auto& k : Kamerawerte) schreibe(SektionKamera, k.schluessel, text::FormatInt(KameraGanzzahl(s.*k.feld)));

  const int koerper = s.Koerperliste.Vorhanden() ? Koerperzahl(s) : 0;
  const int komponenten = s.Komponentenliste.Vorhanden() ? Komponentenzahl(s) : 0;
  schreibe(SektionKoerper, AnzahlSchluessel, text::FormatInt(koerper < 0 ? 0 : koerper));
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    // A mesh model keeps no shape parameters in the station file, nor in memory.
    if (Formfamilie(k.Form) == FormfamilieMeshdatei) k.Parameteranzahl = 0;
    schreibe(SektionKoerper, Satzschluessel('K', i), Koerperzeile(k, false, zeile));
  }
  schreibe(SektionKomponenten, AnzahlSchluessel, text::FormatInt(komponenten < 0 ? 0 : komponenten));
  for (int i = 0; i < komponenten; ++i) {
    schreibe(SektionKomponenten, Satzschluessel('K', i), Komponentenzeile(s.Komponentenliste[i], zeile));
  }

  // The count written is the number of lines that follow, so a reader finds them all.
  int eigenschaften = 0;
  for (int i = 0; i < koerper; ++i) eigenschaften += Eigenschaftszahl(s.Koerperliste[i]);
  for (int i = 0; i < komponenten; ++i) eigenschaften += Eigenschaftszahl(s.Komponentenliste[i]);
  schreibe(SektionEigenschaften, AnzahlSchluessel, text::FormatInt(eigenschaften));
  int e = 0;
  for (int i = 0; i < koerper; ++i) {
    const Koerperdaten& k = s.Koerperliste[i];
    for (int j = 0; j < Eigenschaftszahl(k); ++j) {
      schreibe(SektionEigenschaften, Satzschluessel('E', e++),
               Eigenschaftszeile(i, k.Eigenschaften[j].Kennung, k.Eigenschaften[j], zeile));
    }
  }
  for (int i = 0; i < komponenten; ++i) {
    const Komponentendaten& k = s.Komponentenliste[i];
    for (int j = 0; j < Eigenschaftszahl(k); ++j) {
      schreibe(SektionEigenschaften, Satzschluessel('E', e++),
               Eigenschaftszeile(KomponentenVerweis(i), k.Eigenschaften[j].Kennung, k.Eigenschaften[j], zeile));
    }
  }

  int texturen = 0;
  for (int i = 0; i < koerper; ++i)
    if (TexturslotsZumSchreiben(s.Koerperliste[i]) >= 0) ++texturen;
  schreibe(SektionTexturen, AnzahlSchluessel, text::FormatInt(texturen));
  int t = 0;
  for (int i = 0; i < koerper; ++i) {
    const Koerperdaten& k = s.Koerperliste[i];
    const int slots = TexturslotsZumSchreiben(k);
    if (slots < 0) continue;
    schreibe(SektionTexturen, Satzschluessel('T', t++),
             Texturzeilentext(i, slots, k.Render.Subsettexturnamen.get(), zeile));
  }
  s.Texturanzahl = texturen;
  s.Eigenschaftsanzahl = eigenschaften;

  const bool ok = w.Abschliessen();
  if (!ok) LoescheDatei(tmp);
  return ok;
}

// The previous version becomes the backup; then the new file takes its place.
bool SetzeStationsdateiEin(const std::string& tmp, const std::string& datei) {
  return ErsetzeMitBackup(tmp, datei, MitBackupVorsatz(datei, "Station"));
}

// Runs arbeit(0 .. n-1) on up to as many threads as the machine has cores.
template <class Arbeit>
void Nebeneinander(int n, const Arbeit& arbeit) {
  const int faeden = std::min<int>(n, std::clamp<int>(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
  if (faeden <= 1) {
    for (int i = 0; i < n; ++i) arbeit(i);
    return;
  }
  std::atomic<int> naechste{0};
  auto lauf = [&] {
    for (int i = naechste++; i < n; i = naechste++) arbeit(i);
  };
  std::vector<std::thread> helfer;
  helfer.reserve(static_cast<std::size_t>(faeden - 1));
  for (int f = 1; f < faeden; ++f) {
    // A machine that has no thread to spare leaves the work to this one.
    try {
      helfer.emplace_back(lauf);
    } catch (const std::system_error&) {
      break;
    }
  }
  lauf();
  for (std::thread& t : helfer) t.join();
}

}  // namespace

bool SpeicherStation(int station, const std::string& datei) {
  if (!StationGueltig(station)) return false;
  const std::string tmp = TemporaererName(datei);
  return SchreibeStationsdatei(station, tmp) && SetzeStationsdateiEin(tmp, datei);
}

int SpeicherSimulation() {
  if (!Anwendungsdaten.ProjektGeladen()) return 0;
  const int n = Stationszahl();
  std::vector<std::string> dateien(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) dateien[static_cast<std::size_t>(i)] = FindeVorhandenenPfad(Stationsdateipfad(i));
  // The files are built side by side and put in place one after the other,
  // with the messages in station order.
  std::vector<char> gebaut(static_cast<std::size_t>(n), 0);
  Nebeneinander(n, [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    gebaut[k] = SchreibeStationsdatei(i, TemporaererName(dateien[k]));
  });
  int ergebnis = 1;
  for (int i = 0; i < n; ++i) {
    const std::string& datei = dateien[static_cast<std::size_t>(i)];
    if (!gebaut[static_cast<std::size_t>(i)] || !SetzeStationsdateiEin(TemporaererName(datei), datei)) {
      MeldeFehler(SchreibfehlerText(datei));
      ergebnis = 0;
    }
  }
  return ergebnis;
}

// ---- reading -----------------------------------------------------------------

void LeereStationsszene(int station) {
  if (!StationGueltig(station)) return;
  Stationsdaten& s = Stationstabelle[station];
  s.Koerperanzahl = 0;
  s.Komponentenanzahl = 0;
  s.Eigenschaftsanzahl = 0;
  s.Texturanzahl = 0;
  s.Stapelanzahl = 0;
}

int BereinigeVerweise(int station) {
  if (!StationGueltig(station)) return 0;
  Stationsdaten& s = Stationstabelle[station];
  int geaendert = 0;
  auto pruefe = [&](Elementverweis& v) {
    if (!Gueltig(s, v)) {
      v = KeinVerweis;
      ++geaendert;
    }
  };
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    pruefe(s.Koerperliste[i].Basis);
    pruefe(s.Koerperliste[i].Mutter);
  }
  for (int i = 0; i < s.Komponentenanzahl; ++i) {
    Komponentendaten& k = s.Komponentenliste[i];
    pruefe(k.Basis);
    pruefe(k.Mutter);
    int behalten = 0;
    for (int m = 0; m < k.Mitgliederanzahl && m < k.Mitglieder.Groesse(); ++m) {
      const Elementverweis v = k.Mitglieder[m];
      if (v != KeinVerweis && Gueltig(s, v))
        k.Mitglieder[behalten++] = v;
      else
        ++geaendert;
    }
    k.Mitgliederanzahl = behalten;
  }
  return geaendert;
}

static int LadeKomponenten(int station, const Satzdatei& datei, const std::string& name) {
  Stationsdaten& s = Stationstabelle[station];
  s.Komponentenanzahl = 0;
  long long anzahl = 0;
  if (!datei.Anzahl(SektionKomponenten, anzahl)) return 0;
  if (anzahl < 0 || anzahl > MaxKomponenten || anzahl > s.Komponentenliste.Groesse()) return 0;
  int ergebnis = 1;
  for (int i = 0; i < anzahl; ++i) {
    const std::string_view zeile = datei.Satz(SektionKomponenten, Satzschluessel('K', i));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(name, i, anzahl, "Komponenten");
      ergebnis = 0;
      break;
    }
    Komponentendaten& k = s.Komponentenliste[i];
    k = Komponentendaten();
    k.Index = i;
    if (!LeseKomponentenzeile(zeile, k)) {
      MeldeSpeichermangel("LadeKomponenten:1");
      ergebnis = 0;
      break;
    }
    k.Freistation = (k.Flags & FlagFrei) ? station : -1;
    s.Komponentenanzahl = i + 1;
  }
  return ergebnis;
}

static int LadeEigenschaften(int station, const Satzdatei& datei, const std::string& name) {
  Stationsdaten& s = Stationstabelle[station];
  s.Eigenschaftsanzahl = 0;
  long long anzahl = 0;
  if (!datei.Anzahl(SektionEigenschaften, anzahl)) return 0;
  // No station can hold more than 16 properties per element.
  const long long grenze = static_cast<long long>(MaxEigenschaften) * (MaxKoerper + MaxKomponenten);
  if (anzahl < 0 || anzahl > grenze) return 0;
  int ergebnis = 1;
  for (long long n = 0; n < anzahl; ++n) {
    const std::string_view zeile = datei.Satz(SektionEigenschaften, Satzschluessel('E', static_cast<int>(n)));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(name, n, anzahl, "Eigenschaften");
      ergebnis = 0;
      break;
    }
    Eigenschaft e;
    std::int32_t besitzer = 0;
    LeseEigenschaftszeile(zeile, besitzer, e);
    if (e.Kennung != KeineKennung)
      e.Kennung = static_cast<Signalkennung>((static_cast<std::uint32_t>(e.Kennung) & 0xFFF00FFFu) |
                                             (static_cast<std::uint32_t>(station) << 12));
    e.Laufzustand = 0;
    e.Taktzahl = 1;
    // A line whose owner does not exist or whose owner is full is passed over;
    // an owner whose property block cannot be had ends the part.
    auto haengeAn = [&](auto& element, const char* marke) {
      if (!LegeEigenschaftsblockAn(element.Eigenschaften)) {
        MeldeSpeichermangel(marke);
        return false;
      }
      if (FuegeEigenschaftHinzu(element, e)) ++s.Eigenschaftsanzahl;
      return true;
    };
    if (besitzer != KeinVerweis && besitzer >= 0 && IstKomponente(besitzer)) {
      const int index = KomponentenIndex(besitzer);
      if ((besitzer & ~(KomponentenBit | 0x0FFFFFFF)) == 0 && index < s.Komponentenanzahl &&
          !haengeAn(s.Komponentenliste[index], "LadeEigenschaften:2"))
        return 0;
    } else if (besitzer >= 0 && besitzer < s.Koerperanzahl) {
      if (!haengeAn(s.Koerperliste[besitzer], "LadeEigenschaften:3")) return 0;
    }
  }
  return ergebnis;
}

static int LadeTexturen(int station, const Satzdatei& datei, const std::string& name) {
  Stationsdaten& s = Stationstabelle[station];
  s.Texturanzahl = 0;
  long long anzahl = 0;
  if (!datei.Anzahl(SektionTexturen, anzahl)) return 0;
  if (anzahl < 0 || anzahl > MaxKoerper) return 0;
  int ergebnis = 1;
  for (int n = 0; n < anzahl; ++n) {
    const std::string_view zeile = datei.Satz(SektionTexturen, Satzschluessel('T', n));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(name, n, anzahl, "Texturzeilen");
      ergebnis = 0;
      break;
    }
    Texturzeile t = LeseTexturzeile(zeile);
    if (t.Koerper < 0 || t.Koerper >= s.Koerperanzahl) continue;
    if (!SetzeTexturliste(s.Koerperliste[t.Koerper], t)) {
      MeldeSpeichermangel("LadeTexturen:1");
      ergebnis = 0;
      break;
    }
  }
  // A body named by two lines holds one list.
  for (int i = 0; i < s.Koerperanzahl; ++i)
    if (s.Koerperliste[i].Render.Subsettexturnamen.Vorhanden()) ++s.Texturanzahl;
  return ergebnis;
}

static int LadeStation(int station, const std::string& dateiname, Satzdatei& inhalt) {
  if (!StationGueltig(station)) return 0;
  Stationsdaten& s = Stationstabelle[station];
  std::string datei = FindeVorhandenenPfad(dateiname);
  if (!DateiVorhanden(datei)) {
    const std::string backup = FindeVorhandenenPfad(MitBackupVorsatz(dateiname, "Station"));
    if (!DateiVorhanden(backup) || !KopiereDatei(backup, dateiname)) {
      LeereStationsszene(station);
      return 0;
    }
    datei = dateiname;
    VergissProfil(datei);
  }
  // Thousands of keys of one file: it is read once.
  inhalt.Lies(datei);

  // The camera: eye, look-at and sign are needed, the user view falls back to them.
  std::string werte[14];
  for (int i = 0; i < 14; ++i) werte[i] = inhalt.Wert(SektionKamera, Kamerawerte[i].schluessel, FehltWert);
  const int pflicht[7] = {0, 1, 2, 3, 4, 5, 6};
  for (int i : pflicht)
    if (IstFehlend(werte[i])) {
      LeereStationsszene(station);
      return 0;
    }
  for (int i = 0; i < 7; ++i) s.*Kamerawerte[i].feld = RealAusText(werte[i]);
  for (int i = 7; i < 14; ++i)
    s.*Kamerawerte[i].feld = IstFehlend(werte[i]) ? s.*Kamerawerte[i - 7].feld : RealAusText(werte[i]);

  const int fehlt = LegeSzenenfelderAn(station);
  if (fehlt != 0) {
    MeldeSpeichermangel(text::FormatC("LadeSimulation:%d", fehlt));
    LeereStationsszene(station);
    return 0;
  }

  LeereStationsszene(station);
  long long anzahl = 0;
  if (!inhalt.Anzahl(SektionKoerper, anzahl)) return 0;
  if (anzahl < 0 || anzahl > MaxKoerper || anzahl > s.Koerperliste.Groesse()) return 0;
  for (int k = 0; k < anzahl; ++k) {
    const std::string_view zeile = inhalt.Satz(SektionKoerper, Satzschluessel('K', k));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(datei, k, anzahl, "Körpern");
      BereinigeVerweise(station);
      return 0;
    }
    Koerperdaten& b = s.Koerperliste[k];
    // Made anew in place: a fresh record copied over costs twice as much.
    b.~Koerperdaten();
    ::new (&b) Koerperdaten();
    b.Index = k;
    LeseKoerperzeile(zeile, b);
    b.Freistation = (b.Flags & FlagFrei) ? station : -1;
    SetzeKoerperZurueck(b);
    s.Koerperanzahl = k + 1;
  }

  for (int p = 0; p < s.Stapelliste.Groesse(); ++p) s.Stapelliste[p] = Stapel();
  s.Stapelanzahl = 0;

  // A later part that stops keeps what was read before it; the load goes on.
  LadeKomponenten(station, inhalt, datei);
  BereinigeVerweise(station);
  LadeEigenschaften(station, inhalt, datei);
  LadeTexturen(station, inhalt, datei);
  return 1;
}

int LadeStation(int station, const std::string& datei) {
  Satzdatei inhalt;
  return LadeStation(station, datei, inhalt);
}

int LadeKomponenten(int station, const std::string& datei) { return LadeKomponenten(station, Satzdatei(datei), datei); }
int LadeEigenschaften(int station, const std::string& datei) {
  return LadeEigenschaften(station, Satzdatei(datei), datei);
}
int LadeTexturen(int station, const std::string& datei) { return LadeTexturen(station, Satzdatei(datei), datei); }

int LadeSimulation() {
  const int n = Stationszahl();
  Satzdatei inhalt;
  for (int i = 0; i < n; ++i) {
    if (!LadeStation(i, Stationsdateipfad(i), inhalt)) {
      for (int j = i + 1; j < MaxStationen; ++j) LeereStationsszene(j);
      return 0;
    }
  }
  return 1;
}

}  // namespace projekt
