#include "project/ProjectService.h"

#include "app/Globals.h"
#include "project/Fensterzustand.h"
#include "project/Projekt.h"
#include "project/Surfacedatei.h"
#include "project/Texturlisten.h"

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

}  // namespace ProjectService
