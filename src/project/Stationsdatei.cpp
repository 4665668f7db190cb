#include "project/Stationsdatei.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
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
#include "platform/ini/ProfileWriter.h"
#include "platform/text/CNumbers.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"
#include "project/Projektdateisatz.h"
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

// Why a station file was not read whole; the first reason found counts.
struct Lesebericht {
  bool leise = false;  // the caller tells the user itself
  Lesegrund grund = Lesegrund::Keiner;
  void Setze(Lesegrund g) {
    if (grund == Lesegrund::Keiner) grund = g;
  }
};

// A file that stops before the count it announced: the user learns that the
// scene is incomplete and how much of it came in.
void MeldeVorzeitigesEnde(Lesebericht& bericht, const std::string& datei, long long gelesen, long long anzahl,
                          const char* was) {
  bericht.Setze(Lesegrund::Unvollstaendig);
  if (bericht.leise) return;
  MeldeFehler(text::FormatC("Die Stationsdatei\n%s\nendet vorzeitig: nur %lld von %lld %s wurden gelesen.",
                            datei.c_str(), gelesen, anzahl, was));
}

// How each station of the open project came in from disk.
struct Stationsstand {
  Ladestand stand = Ladestand::Geladen;
  // Not read: the file a save would have written right after the load.
  std::string abbild;
};
std::array<Stationsstand, MaxStationen> staende;
const bool staendeGemeldet = MeldeRuecksetzer([] { staende.fill(Stationsstand()); });

}  // namespace

std::string Stationsdateipfad(int station) { return Projektpraefix() + StationsdateiName(station + 1); }
std::string StationsBackuppfad(int station) {
  return Projektpraefix() + BackupVorsatz + StationsdateiName(station + 1);
}

// ---- writing -----------------------------------------------------------------

namespace {

// The station's file as a save writes it now. Touches nothing but the
// station's own records, so stations are built side by side.
void BaueStationsdatei(int station, ini::ProfileWriter& w) {
  Stationsdaten& s = Stationstabelle[station];
  auto schreibe = [&](const char* sektion, const std::string& schluessel, std::string_view wert) {
    w.Set(sektion, schluessel, wert);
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
}

// Writes the station's file under the name tmp; false (and no file) when it
// could not be written.
bool SchreibeStationsdatei(const std::string& tmp, ini::ProfileWriter& gebaut) {
  const bool ok = SchreibeDatei(tmp, gebaut.Bytes());
  VergissProfil(tmp);
  return ok;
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
  ini::ProfileWriter w;
  BaueStationsdatei(station, w);
  return SchreibeStationsdatei(tmp, w) && ErsetzeMitBackup(tmp, datei, MitBackupVorsatz(datei, "Station"));
}

std::vector<Stationsentwurf> SchreibeStationsentwuerfe() {
  const int n = Anwendungsdaten.ProjektGeladen() ? Stationszahl() : 0;
  std::vector<Stationsentwurf> entwuerfe(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Stationsentwurf& e = entwuerfe[static_cast<std::size_t>(i)];
    e.Station = i;
    e.Datei = FindeVorhandenenPfad(Stationsdateipfad(i));
    e.Tmp = TemporaererName(e.Datei);
    // A file that could not be read is no backup worth the one it would replace.
    e.Sichern = staende[static_cast<std::size_t>(i)].stand != Ladestand::AusSicherung;
  }
  Nebeneinander(n, [&](int i) {
    Stationsentwurf& e = entwuerfe[static_cast<std::size_t>(i)];
    ini::ProfileWriter w;
    BaueStationsdatei(i, w);
    const Stationsstand& st = staende[static_cast<std::size_t>(i)];
    // What was not read stays on disk as it is until the station is changed.
    if (st.stand == Ladestand::NichtGeladen && w.Bytes() == st.abbild) {
      e.Ausgelassen = true;
      return;
    }
    e.Geschrieben = SchreibeStationsdatei(e.Tmp, w);
  });
  return entwuerfe;
}

bool SetzeStationsentwuerfeEin(std::vector<Stationsentwurf>& entwuerfe) {
  bool ok = true;
  for (Stationsentwurf& e : entwuerfe) {
    if (e.Ausgelassen) continue;
    e.Eingesetzt = e.Geschrieben && ErsetzeMitBackup(e.Tmp, e.Datei, MitBackupVorsatz(e.Datei, "Station"), e.Sichern);
    if (!e.Eingesetzt) {
      MeldeFehler(SchreibfehlerText(e.Datei));
      ok = false;
      continue;
    }
    if (StationGueltig(e.Station)) staende[static_cast<std::size_t>(e.Station)] = Stationsstand();
  }
  return ok;
}

int SpeicherSimulation() {
  if (!Anwendungsdaten.ProjektGeladen()) return 0;
  EntferneTemporaereDateien(Projektpraefix());
  std::vector<Stationsentwurf> entwuerfe = SchreibeStationsentwuerfe();
  const bool ok = SetzeStationsentwuerfeEin(entwuerfe);
  SpuleOrdner(TrennePraefix(Projektpraefix()).first);
  return ok ? 1 : 0;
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

namespace {

int LadeKomponenten(int station, const Satzdatei& datei, const std::string& name, Lesebericht& bericht) {
  Stationsdaten& s = Stationstabelle[station];
  s.Komponentenanzahl = 0;
  long long anzahl = 0;
  if (!datei.Anzahl(SektionKomponenten, anzahl)) {
    bericht.Setze(Lesegrund::Unvollstaendig);
    return 0;
  }
  if (anzahl < 0 || anzahl > MaxKomponenten || anzahl > s.Komponentenliste.Groesse()) {
    bericht.Setze(anzahl < 0 ? Lesegrund::Unvollstaendig : Lesegrund::ZuGross);
    return 0;
  }
  int ergebnis = 1;
  for (int i = 0; i < anzahl; ++i) {
    const std::string_view zeile = datei.Satz(SektionKomponenten, Satzschluessel('K', i));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(bericht, name, i, anzahl, "Komponenten");
      ergebnis = 0;
      break;
    }
    Komponentendaten& k = s.Komponentenliste[i];
    k = Komponentendaten();
    k.Index = i;
    if (!LeseKomponentenzeile(zeile, k)) {
      MeldeSpeichermangel("LadeKomponenten:1");
      bericht.Setze(Lesegrund::Speicher);
      ergebnis = 0;
      break;
    }
    k.Freistation = (k.Flags & FlagFrei) ? station : -1;
    s.Komponentenanzahl = i + 1;
  }
  return ergebnis;
}

int LadeEigenschaften(int station, const Satzdatei& datei, const std::string& name, Lesebericht& bericht) {
  Stationsdaten& s = Stationstabelle[station];
  s.Eigenschaftsanzahl = 0;
  long long anzahl = 0;
  if (!datei.Anzahl(SektionEigenschaften, anzahl)) {
    bericht.Setze(Lesegrund::Unvollstaendig);
    return 0;
  }
  // No station can hold more than 16 properties per element.
  const long long grenze = static_cast<long long>(MaxEigenschaften) * (MaxKoerper + MaxKomponenten);
  if (anzahl < 0 || anzahl > grenze) {
    bericht.Setze(anzahl < 0 ? Lesegrund::Unvollstaendig : Lesegrund::ZuGross);
    return 0;
  }
  int ergebnis = 1;
  for (long long n = 0; n < anzahl; ++n) {
    const std::string_view zeile = datei.Satz(SektionEigenschaften, Satzschluessel('E', static_cast<int>(n)));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(bericht, name, n, anzahl, "Eigenschaften");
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
        bericht.Setze(Lesegrund::Speicher);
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

int LadeTexturen(int station, const Satzdatei& datei, const std::string& name, Lesebericht& bericht) {
  Stationsdaten& s = Stationstabelle[station];
  s.Texturanzahl = 0;
  long long anzahl = 0;
  if (!datei.Anzahl(SektionTexturen, anzahl)) {
    bericht.Setze(Lesegrund::Unvollstaendig);
    return 0;
  }
  if (anzahl < 0 || anzahl > MaxKoerper) {
    bericht.Setze(anzahl < 0 ? Lesegrund::Unvollstaendig : Lesegrund::ZuGross);
    return 0;
  }
  int ergebnis = 1;
  for (int n = 0; n < anzahl; ++n) {
    const std::string_view zeile = datei.Satz(SektionTexturen, Satzschluessel('T', n));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(bericht, name, n, anzahl, "Texturzeilen");
      ergebnis = 0;
      break;
    }
    Texturzeile t = LeseTexturzeile(zeile);
    if (t.Koerper < 0 || t.Koerper >= s.Koerperanzahl) continue;
    if (!SetzeTexturliste(s.Koerperliste[t.Koerper], t)) {
      MeldeSpeichermangel("LadeTexturen:1");
      bericht.Setze(Lesegrund::Speicher);
      ergebnis = 0;
      break;
    }
  }
  // A body named by two lines holds one list.
  for (int i = 0; i < s.Koerperanzahl; ++i)
    if (s.Koerperliste[i].Render.Subsettexturnamen.Vorhanden()) ++s.Texturanzahl;
  return ergebnis;
}

// What the disk says of a file before it is read.
Lesegrund PruefeDatei(const std::string& pfad) {
  struct stat st;
  if (::stat(pfad.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? Lesegrund::Fehlt : Lesegrund::Unlesbar;
  if (S_ISDIR(st.st_mode)) return Lesegrund::Ordner;
  if (!S_ISREG(st.st_mode)) return Lesegrund::Unlesbar;
  if (st.st_size == 0) return Lesegrund::Leer;
  return Lesegrund::Keiner;
}

// Reads exactly this file into the station slot. 1 when the bodies came in
// (the later parts may have stopped; the report says so), else 0.
int LiesStation(int station, const std::string& datei, Satzdatei& inhalt, Lesebericht& bericht) {
  Stationsdaten& s = Stationstabelle[station];
  const Lesegrund vorab = PruefeDatei(datei);
  if (vorab != Lesegrund::Keiner) {
    bericht.Setze(vorab);
    LeereStationsszene(station);
    return 0;
  }
  // Thousands of keys of one file: it is read once.
  inhalt.Lies(datei);

  // The camera: eye, look-at and sign are needed, the user view falls back to them.
  std::string werte[14];
  for (int i = 0; i < 14; ++i) werte[i] = inhalt.Wert(SektionKamera, Kamerawerte[i].schluessel, FehltWert);
  for (int i = 0; i < 7; ++i)
    if (IstFehlend(werte[i])) {
      bericht.Setze(Lesegrund::Unvollstaendig);
      LeereStationsszene(station);
      return 0;
    }
  for (int i = 0; i < 7; ++i) s.*Kamerawerte[i].feld = RealAusText(werte[i]);
  for (int i = 7; i < 14; ++i)
    s.*Kamerawerte[i].feld = IstFehlend(werte[i]) ? s.*Kamerawerte[i - 7].feld : RealAusText(werte[i]);

  const int fehlt = LegeSzenenfelderAn(station);
  if (fehlt != 0) {
    MeldeSpeichermangel(text::FormatC("LadeSimulation:%d", fehlt));
    bericht.Setze(Lesegrund::Speicher);
    LeereStationsszene(station);
    return 0;
  }

  LeereStationsszene(station);
  long long anzahl = 0;
  if (!inhalt.Anzahl(SektionKoerper, anzahl)) {
    bericht.Setze(Lesegrund::Unvollstaendig);
    return 0;
  }
  if (anzahl < 0 || anzahl > MaxKoerper || anzahl > s.Koerperliste.Groesse()) {
    bericht.Setze(anzahl < 0 ? Lesegrund::Unvollstaendig : Lesegrund::ZuGross);
    return 0;
  }
  for (int k = 0; k < anzahl; ++k) {
    const std::string_view zeile = inhalt.Satz(SektionKoerper, Satzschluessel('K', k));
    if (IstFehlend(zeile)) {
      MeldeVorzeitigesEnde(bericht, datei, k, anzahl, "Körpern");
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
  LadeKomponenten(station, inhalt, datei, bericht);
  BereinigeVerweise(station);
  LadeEigenschaften(station, inhalt, datei, bericht);
  LadeTexturen(station, inhalt, datei, bericht);
  return 1;
}

const char* Grundtext(Lesegrund grund) {
  switch (grund) {
    case Lesegrund::Keiner:
      return "";
    case Lesegrund::Fehlt:
      return "fehlt";
    case Lesegrund::Ordner:
      return "ist ein Ordner";
    case Lesegrund::Leer:
      return "ist leer";
    case Lesegrund::Unlesbar:
      return "kann nicht gelesen werden";
    case Lesegrund::Unvollstaendig:
      return "ist unvollst\xC3\xA4ndig oder besch\xC3\xA4"
             "digt";
    case Lesegrund::ZuGross:
      return "nennt mehr Elemente, als eine Station fassen kann";
    case Lesegrund::Speicher:
      return "konnte mangels Speicher nicht ganz gelesen werden";
  }
  return "";
}

bool SzeneLeer(int station) {
  const Stationsdaten& s = Stationstabelle[station];
  return s.Koerperanzahl == 0 && s.Komponentenanzahl == 0;
}

}  // namespace

int LadeStation(int station, const std::string& dateiname) {
  if (!StationGueltig(station)) return 0;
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
  Satzdatei inhalt;
  Lesebericht bericht;
  return LiesStation(station, datei, inhalt, bericht);
}

int LadeKomponenten(int station, const std::string& datei) {
  Lesebericht bericht;
  return LadeKomponenten(station, Satzdatei(datei), datei, bericht);
}
int LadeEigenschaften(int station, const std::string& datei) {
  Lesebericht bericht;
  return LadeEigenschaften(station, Satzdatei(datei), datei, bericht);
}
int LadeTexturen(int station, const std::string& datei) {
  Lesebericht bericht;
  return LadeTexturen(station, Satzdatei(datei), datei, bericht);
}

int LadeSimulation() {
  const int n = Stationszahl();
  Satzdatei inhalt;
  int ergebnis = 1;
  std::string meldung;
  for (int i = 0; i < n; ++i) {
    Stationsstand& st = staende[static_cast<std::size_t>(i)];
    st = Stationsstand();
    const std::string name = Stationsdateipfad(i);
    const std::string datei = FindeVorhandenenPfad(name);
    Lesebericht eigen{true};
    if (LiesStation(i, datei, inhalt, eigen) == 1 && eigen.grund == Lesegrund::Keiner) continue;
    // In the file's place its backup, when that reads whole; the file itself
    // is left as it is, so that nothing of it is lost.
    const std::string backup = FindeVorhandenenPfad(StationsBackuppfad(i));
    Lesebericht sicherung{true};
    if (LiesStation(i, backup, inhalt, sicherung) == 1 && sicherung.grund == Lesegrund::Keiner) {
      // A missing file is made again from its backup, which then stays the backup.
      const bool ersetzt = eigen.grund == Lesegrund::Fehlt && KopiereDatei(backup, name);
      st.stand = ersetzt ? Ladestand::Geladen : Ladestand::AusSicherung;
      if (!ersetzt) ergebnis = 0;
      meldung += "Die Stationsdatei\n" + datei + "\n" + Grundtext(eigen.grund) +
                 ".\nDie Station wurde aus der Sicherung\n" + backup + "\ngeladen.\n\n";
      continue;
    }
    ergebnis = 0;
    if (eigen.grund == Lesegrund::Fehlt) {
      // Nothing on disk to keep: the next save writes the station as it is.
      meldung += "Die Stationsdatei\n" + datei + "\nfehlt, und eine lesbare Sicherung gibt es nicht.\n" +
                 (SzeneLeer(i) ? "Die Station bleibt leer.\n\n" : "Ein Teil der Sicherung wurde gelesen.\n\n");
      continue;
    }
    // Neither reads whole: the station keeps what its own file gave.
    Lesebericht nochmals{true};
    LiesStation(i, datei, inhalt, nochmals);
    st.stand = Ladestand::NichtGeladen;
    meldung += "Die Stationsdatei\n" + datei + "\n" + Grundtext(eigen.grund) +
               ", und eine lesbare Sicherung gibt es nicht.\n" +
               (SzeneLeer(i) ? "Die Station bleibt leer" : "Nur ein Teil der Station wurde gelesen") +
               "; die Datei wird beim Speichern nicht \xC3\xBC"
               "berschrieben, solange die Station nicht "
               "ge\xC3\xA4ndert wird.\n\n";
  }
  MerkeStationsabbilder();
  if (!meldung.empty()) {
    meldung.resize(meldung.size() - 2);
    ZeigeMeldung(meldung, Meldungsart::Warnung);
  }
  return ergebnis;
}

void MerkeStationsabbilder() {
  for (int i = 0; i < MaxStationen; ++i) {
    Stationsstand& st = staende[static_cast<std::size_t>(i)];
    if (st.stand != Ladestand::NichtGeladen) continue;
    ini::ProfileWriter w;
    BaueStationsdatei(i, w);
    st.abbild = w.Bytes();
  }
}

Ladestand StationsLadestand(int station) {
  return StationGueltig(station) ? staende[static_cast<std::size_t>(station)].stand : Ladestand::Geladen;
}

void VergissStationsstand(int station) {
  if (StationGueltig(station)) staende[static_cast<std::size_t>(station)] = Stationsstand();
}

void VerschiebeStationsstand(int von, int nach) {
  if (!StationGueltig(von) || !StationGueltig(nach)) return;
  staende[static_cast<std::size_t>(nach)] = std::move(staende[static_cast<std::size_t>(von)]);
  staende[static_cast<std::size_t>(von)] = Stationsstand();
}

}  // namespace projekt
