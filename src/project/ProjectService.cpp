#include "project/ProjectService.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "model/Globals.h"
#include "model/WireMaintenance.h"
#include "model/Pfade.h"
#include "project/Fensterzustand.h"
#include "project/Projekt.h"
#include "project/Surfacedatei.h"
#include "model/Texturlisten.h"

namespace ProjectService {

void LadeSurfaceDat() { projekt::LadeSurfaceDat(); }

bool SpeicherSurfaceDat() { return projekt::SpeicherSurfaceDat(); }

void ErmittleSystemtexturen() { projekt::ErmittleSystemtexturen(); }

int LadeProjekt() { return projekt::LadeProjekt(); }

int SpeicherProjekt(int frage) { return projekt::SpeicherProjekt(frage); }

void LadeFensterzustand() { projekt::LadeFensterzustand(); }

void SpeicherFensterzustand() { projekt::SpeicherFensterzustand(); }

void SchliesseProjekt(int)
{
    Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
    Anwendungsdaten.Stationsanzahl = 0;
    Anwendungsdaten.Verbindungsanzahl = 0;
    Anwendungsdaten.Projektname = KeinProjektName;
}

bool FuehreBefehlAus(int)
{
    return false;
}

std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer)
{
    char kopf[32];
    std::snprintf(kopf, sizeof kopf, vorsatz, nummer);
    // The old prefix is everything up to the first ":" and the one character after it.
    const std::size_t doppelpunkt = text.find(':');
    if (doppelpunkt == std::string::npos)
        return kopf + text;
    return kopf + text.substr(std::min(text.size(), doppelpunkt + 2));
}

namespace {

namespace fs = std::filesystem;

// Deletions and renames of project files report nothing; a missing file is passed over.
void Entferne(const std::string& datei)
{
    std::error_code ec;
    fs::remove(datei, ec);
}

void Umbenenne(const std::string& von, const std::string& nach)
{
    std::error_code ec;
    if (fs::exists(von, ec))
        fs::rename(von, nach, ec);
}

std::string Datei(std::string name)
{
    return projekt::Projektpraefix() + name;
}

}  // namespace

bool LoescheStation(int k, const Stationsfenster& fenster)
{
    const int c = Anwendungsdaten.Stationsanzahl;
    if (k < 0 || k >= c || c > MaxStationen)
        return false;
    int* flags = Anwendungsdaten.Zustandsflags;
    LoescheRoboterVerbindungen(k);
    LoescheStationsVerbindungen(k);
    if (fenster.SchliesseSPSEditor && flags[Zustand::EditorOffen + k] != 0)
        fenster.SchliesseSPSEditor(k);
    flags[Zustand::EditorOffen + k] = 0;
    Entferne(Datei(projekt::SpsdateiName(k + 1)));
    if (fenster.SchliesseSimulation && flags[Zustand::SimulationOffen + k] != 0)
        fenster.SchliesseSimulation(k);
    flags[Zustand::SimulationOffen + k] = 0;
    Stationstabelle[k].Koerperliste = {};
    Stationstabelle[k].Komponentenliste = {};
    Stationstabelle[k].Stapelliste = {};
    Stationstabelle[k].Koerperanzahl = 0;
    Stationstabelle[k].Komponentenanzahl = 0;
    Stationstabelle[k].Stapelanzahl = 0;
    Entferne(Datei(projekt::StationsdateiName(k + 1)));

    for (int t = k; t <= c - 2; ++t) {
        // The moved slot hands its scene arrays over; the last one keeps none.
        Stationstabelle[t] = std::move(Stationstabelle[t + 1]);
        Stationsdaten& st = Stationstabelle[t];
        st.Stationname = Umnummeriert(st.Stationname, "S%d: ", t + 1);
        st.Interfacetext = Umnummeriert(st.Interfacetext, "I %d: ", t + 1);
        st.Stationsnummer = t;
        const bool editor = flags[Zustand::EditorOffen + t + 1] != 0;
        const bool szene = flags[Zustand::SimulationOffen + t + 1] != 0;
        flags[Zustand::EditorOffen + t] = editor ? 1 : 0;
        flags[Zustand::SimulationOffen + t] = szene ? 1 : 0;
        flags[Zustand::EditorOffen + t + 1] = 0;
        flags[Zustand::SimulationOffen + t + 1] = 0;
        const std::string neu = Datei(projekt::SpsdateiName(t + 1));
        const std::string alt = Datei(projekt::SpsdateiName(t + 2));
        if (editor && fenster.NummeriereSPSEditor) {
            // The editor may hold changes the file has not: its text is what counts.
            if (fenster.NummeriereSPSEditor(t + 1, t, neu))
                Entferne(alt);
            else
                Umbenenne(alt, neu);
        } else {
            Umbenenne(alt, neu);
        }
        if (szene && fenster.NummeriereSimulation)
            fenster.NummeriereSimulation(t + 1, t);
        if (fenster.Interfacebalken)
            fenster.Interfacebalken(t, "SPS-Interface von " + st.Stationname, true);
    }
    if (fenster.Interfacebalken)
        fenster.Interfacebalken(c - 1, "Unknown", false);
    Anwendungsdaten.Stationsanzahl = c - 1;
    if (fenster.AktualisiereStationen)
        fenster.AktualisiereStationen();
    flags[Zustand::ProjektGeaendert] = 1;
    return true;
}

}  // namespace ProjectService
