/*
 * Merges in two passes that share a Zusammenfuehrung. The check reads the other project into it
 * without writing anything, and FuehreZusammen then writes from it, moving station numbers up by N
 * and wire numbers by V. The writing pass tests no limits again, so it needs a plan whose check
 * returned true, made with the counts of the same prefix. Section and file numbers start at 1,
 * window and wire numbers at 0, which is why the offsets differ by one between the loops.
 */
#include "project/Projektzusammenfuehrung.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"
#include "project/Projektdatei.h"
#include "project/Projektdateisatz.h"

namespace fs = std::filesystem;

namespace projekt {

namespace {

std::string Nr(int i) { return text::FormatInt(i); }

// Returns false in every case so that a check can refuse and leave in one statement. What was read
// into the plan before stays there beside Grund.
bool Verweigere(Zusammenfuehrung& plan, const std::string& name, const std::string& grund) {
  plan.Grund = "Projekt " + name + " kann nicht hinzugef\xC3\xBCgt werden !\n\n" + grund;
  return false;
}

// A file of the other project, its backup standing in when it is missing.
std::string MitBackup(const std::string& praefix, const std::string& fest) {
  const std::string datei = FindeVorhandenenPfad(praefix + fest);
  if (DateiVorhanden(datei)) return datei;
  // The backup may be missing too, so the caller still has to test the returned path.
  return FindeVorhandenenPfad(praefix + BackupVorsatz + fest);
}

bool IstEndung(const std::string& name, const std::string& endung) {
  // Without this test the subtraction below would wrap around for a name shorter than the
  // extension, and substr would throw.
  if (name.size() < endung.size()) return false;
  return GleichOhneGrossKlein(name.substr(name.size() - endung.size()), endung);
}

// Files of a folder matching the extension, without replacing existing ones.
void KopiereNeue(const std::string& von, const std::string& nach, const std::string& endung, bool mitOrdner) {
  std::error_code ec;
  const std::string quelle = FindeVorhandenenPfad(von);
  if (!OrdnerVorhanden(quelle)) return;
  for (fs::directory_iterator it(quelle, ec), ende; !ec && it != ende; it.increment(ec)) {
    // A separate error code per entry: an entry whose type cannot be read is passed over without
    // ending the loop, which stops on ec.
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const std::string name = it->path().filename().string();
    if (!IstEndung(name, endung)) continue;
    const std::string ziel = Verbinde(nach, name);
    // An existing target also skips the model's folder below, so a model and its folder are taken
    // over together or not at all.
    if (DateiVorhanden(FindeVorhandenenPfad(ziel))) continue;
    // Created here rather than before the loop, so that a source without matching files leaves no
    // empty folder behind.
    ErzeugeOrdner(nach);
    KopiereDatei(it->path().string(), ziel);
    // "Greifer.x" gives "Greifer". The extension test ignores case but find does not, so "TEIL.X"
    // has no ".x" and loses its last two characters instead, giving "TEIL".
    if (mitOrdner) {
      // The mesh model's own folder: the name before the first ".x".
      const std::string ordner =
          name.substr(0, name.find(".x") == std::string::npos ? name.size() - 2 : name.find(".x"));
      const std::string quellordner = FindeVorhandenenPfad(Verbinde(quelle, ordner));
      if (OrdnerVorhanden(quellordner)) KopiereVerzeichnis(quellordner, Verbinde(nach, ordner));
    }
  }
}

}  // namespace

// KeineKennung has no station field to move and must stay recognisable as unconnected. Otherwise
// kind and index are kept: with n = 3, a station field of 2 becomes 5.
Signalkennung VerschobeneKennung(Signalkennung kennung, int n) {
  if (kennung == KeineKennung) return kennung;
  return BildeKennung(KennungArt(kennung), KennungStation(kennung) + n, KennungIndex(kennung));
}

bool PruefeZusammenfuehrung(const std::string& andere, int n, int v, Zusammenfuehrung& plan) {
  plan = Zusammenfuehrung{};
  plan.Andere = andere;
  plan.N = n;
  plan.V = v;
  const std::string name = TrennePraefix(andere).second;
  const std::string prj = FindeVorhandenenPfad(andere + Projektdateiendung);
  const std::string fehlerhaft = "Projektdatei fehlerhaft (";
  if (!DateiVorhanden(prj)) return Verweigere(plan, name, "Projektdatei nicht vorhanden !");
  // FehltWert as the default tells a missing key from a present one: a project without "Stationen"
  // is refused, while one with "0" passes and adds no stations.
  const std::string stationen = LeseProfil(prj, "PROJEKT", "Stationen", FehltWert);
  const std::string verbindungen = LeseProfil(prj, "PROJEKT", "Verbindungen", FehltWert);
  if (IstFehlend(stationen)) return Verweigere(plan, name, fehlerhaft + "Stationen) !");
  if (IstFehlend(verbindungen)) return Verweigere(plan, name, fehlerhaft + "Verbindungen) !");
  const int m = text::AtoiC(stationen), w = text::AtoiC(verbindungen);
  if (m < 0 || w < 0) return Verweigere(plan, name, fehlerhaft + "PROJEKT) !");
  // Reaching the limit exactly is still accepted; the same holds for the wires below.
  if (n + m > MaxStationen)
    return Verweigere(plan, name, "Maximal " + Nr(MaxStationen) + " Stationen m\xC3\xB6glich !");
  if (v + w > MaxVerbindungen)
    return Verweigere(plan, name, "Maximal " + Nr(MaxVerbindungen) + " Verbindungen m\xC3\xB6glich !");

  // A missing window-state file is not refused here but at the first station, so a project without
  // stations does not need one.
  const std::string win = MitBackup(andere, WindowStateName);
  for (int i = 1; i <= m; ++i) {
    const std::string sektion = "STATION_" + Nr(i);
    Zusammenfuehrung::Station st;
    // Appends each key in the order it is asked for. Code below relies on that order: entry 1 is
    // InterfaceID, and back() is Sonderbausteine right after it was read.
    auto pflicht = [&](const std::string& schluessel) {
      const std::string wert = LeseProfil(prj, sektion, schluessel, FehltWert);
      if (IstFehlend(wert)) return false;
      st.Schluessel.emplace_back(schluessel, wert);
      return true;
    };
    auto fehlt = [&](const std::string& schluessel) {
      return Verweigere(plan, name, fehlerhaft + sektion + " " + schluessel + ") !");
    };
    for (const char* k : {"InterfaceGUID", "InterfaceID", "InterfaceModus"})
      if (!pflicht(k)) return fehlt(k);
    const int typ = text::AtoiC(st.Schluessel[1].second);
    // typ indexes the interface tables below, so it has to lie under both the number of known
    // types and the table size.
    if (typ < 0 || typ >= std::min(Anwendungsdaten.Interfacetypanzahl, AnzahlInterfacetypen))
      return fehlt("InterfaceID");
    const auto& tab = Anwendungsdaten.Interfacetabelle;
    const std::pair<const char*, int> gruppen[4] = {{"DigiIn_", tab.DigitalEin[typ]},
                                                    {"DigiOut_", tab.DigitalAus[typ]},
                                                    {"AnaIn_", tab.AnalogEin[typ]},
                                                    {"AnaOut_", tab.AnalogAus[typ]}};
    // The interface type decides which keys are required: with two digital inputs these are
    // InitDigiIn_0, AdrDigiIn_0, InitDigiIn_1 and AdrDigiIn_1.
    for (const auto& [art, anzahl] : gruppen)
      for (int k = 0; k < anzahl; ++k)
        for (const char* vorsatz : {"Init", "Adr"}) {
          const std::string schluessel = std::string(vorsatz) + art + Nr(k);
          if (!pflicht(schluessel)) return fehlt(schluessel);
        }
    const std::pair<const char*, const char*> asi[3] = {
        {"ASI_Enabled", "FALSE"}, {"ASI_Adresse", FehltWert}, {"ASI_Knoten", FehltWert}};
    // Unlike the keys above, a missing ASI key does not refuse the merge; ASI_Enabled then counts
    // as "FALSE".
    for (const auto& [schluessel, ersatz] : asi) {
      const std::string wert = LeseProfil(prj, sektion, schluessel, FehltWert);
      st.Schluessel.emplace_back(schluessel, IstFehlend(wert) ? ersatz : wert);
    }
    if (!pflicht("Stationname")) return fehlt("Stationname");
    if (!pflicht("Sonderbausteine")) return fehlt("Sonderbausteine");
    // Bounds the number of Art and Nr pairs asked for: a value of 2 requires the pairs _0 and _1,
    // a negative one requires none.
    const int b = std::clamp(text::AtoiC(st.Schluessel.back().second), 0, MaxSonderbausteine);
    for (int k = 0; k < b; ++k)
      for (const char* vorsatz : {"SonderbausteinArt_", "SonderbausteinNr_"})
        if (!pflicht(vorsatz + Nr(k))) return fehlt(vorsatz + Nr(k));

    // Window entries count from 0 and sections from 1, so STATION_1 belongs to Simulation_0 and
    // Editor_0.
    const std::pair<const char*, std::string> fenster[4] = {{"SIMULATION", "Simulation_" + Nr(i - 1) + "_Visible"},
                                                            {"SIMULATION", "Simulation_" + Nr(i - 1) + "_Pos"},
                                                            {"EDITOR", "Editor_" + Nr(i - 1) + "_Visible"},
                                                            {"EDITOR", "Editor_" + Nr(i - 1) + "_Pos"}};
    for (int f = 0; f < 4; ++f) {
      st.Fenster[f] = DateiVorhanden(win) ? LeseProfil(win, fenster[f].first, fenster[f].second, FehltWert) : FehltWert;
      if (IstFehlend(st.Fenster[f]))
        return Verweigere(plan, name, "Fensterzustand fehlerhaft (" + fenster[f].second + ") !");
    }
    plan.Stationen.push_back(std::move(st));
  }
  // A missing wire entry is read as LeereVerbindung and still takes its place. The list therefore
  // has exactly w elements, and element j stays wire j.
  for (int j = 0; j < w; ++j) {
    Verbindung verbindung;
    LeseVerbindungstext(LeseProfil(prj, "WIRE", "Wire_" + Nr(j), LeereVerbindung), verbindung);
    plan.Verbindungen.push_back(verbindung);
  }
  return true;
}

bool PruefeZusammenfuehrungMitDateien(const std::string& andere, const std::string& praefix, Zusammenfuehrung& plan) {
  const std::string prj = FindeVorhandenenPfad(praefix + Projektdateiendung);
  // A missing or negative count becomes 0, so the offsets cannot turn negative.
  const int n = std::max(0, text::AtoiC(LeseProfil(prj, "PROJEKT", "Stationen", "0")));
  const int v = std::max(0, text::AtoiC(LeseProfil(prj, "PROJEKT", "Verbindungen", "0")));
  return PruefeZusammenfuehrung(andere, n, v, plan);
}

bool FuehreZusammen(const Zusammenfuehrung& plan, const std::string& praefix) {
  const int n = plan.N, m = static_cast<int>(plan.Stationen.size());
  // Files under numbers beyond the open stations first: until the project
  // file counts them they are not part of the project.
  for (int i = 1; i <= m; ++i) {
    // With three open stations, files of station 1 go to number 4. The targets start at n + 1, so
    // files of the open stations are not touched.
    const std::pair<std::string, std::string> dateien[2] = {{StationsdateiName(i), StationsdateiName(n + i)},
                                                            {SpsdateiName(i), SpsdateiName(n + i)}};
    for (const auto& [von, nach] : dateien) {
      const std::string ziel = praefix + nach;
      const std::string quelle = FindeVorhandenenPfad(plan.Andere + von);
      if (DateiVorhanden(quelle))
        KopiereDatei(quelle, FindeVorhandenenPfad(ziel));
      else
        LoescheDatei(FindeVorhandenenPfad(ziel));  // no left-over of an earlier station takes its place
    }
  }
  KopiereNeue(Verbinde(plan.Andere, "Texture"), Verbinde(praefix, "Texture"), ".bmp", false);
  // The prefix without an extension is also the project directory, where the mesh models lie.
  KopiereNeue(plan.Andere, praefix, ".x", true);

  {
    Profilaenderung win(FindeVorhandenenPfad(praefix + WindowStateName));
    for (int i = 0; i < m; ++i) {
      // Zero-based like the source entries: with n = 3 the first added station gets Simulation_3,
      // though its section is STATION_4.
      const std::string nr = Nr(n + i);
      const auto& f = plan.Stationen[static_cast<std::size_t>(i)].Fenster;
      win.Schreibe("SIMULATION", "Simulation_" + nr + "_Visible", f[0]);
      win.Schreibe("SIMULATION", "Simulation_" + nr + "_Pos", f[1]);
      win.Schreibe("EDITOR", "Editor_" + nr + "_Visible", f[2]);
      win.Schreibe("EDITOR", "Editor_" + nr + "_Pos", f[3]);
    }
    win.Abschliessen();
  }

  Profilaenderung prj(FindeVorhandenenPfad(praefix + Projektdateiendung));
  prj.Schreibe("PROJEKT", "Stationen", Nr(n + m));
  prj.Schreibe("PROJEKT", "Verbindungen", Nr(plan.V + static_cast<int>(plan.Verbindungen.size())));
  for (int i = 0; i < m; ++i) {
    const std::string sektion = "STATION_" + Nr(n + i + 1);
    // Clears keys left under this number, for instance by an earlier station with more inputs;
    // writing alone would replace only those of the same name.
    prj.LoescheSektion(sektion);
    for (const auto& [schluessel, wert] : plan.Stationen[static_cast<std::size_t>(i)].Schluessel)
      prj.Schreibe(sektion, schluessel, wert);
  }
  for (std::size_t j = 0; j < plan.Verbindungen.size(); ++j) {
    // The plan is const and keeps the source's keys, so the shift is made on a copy.
    Verbindung v = plan.Verbindungen[j];
    v.KennungA = VerschobeneKennung(v.KennungA, n);
    v.KennungB = VerschobeneKennung(v.KennungB, n);
    // Existing wires hold 0 to V - 1, so with V = 10 the first added one becomes Wire_10.
    prj.Schreibe("WIRE", "Wire_" + Nr(plan.V + static_cast<int>(j)), Verbindungstext(v));
  }
  return prj.Abschliessen();
}

}  // namespace projekt
