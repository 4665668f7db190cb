/*
 * Forwards the shell's calls one to one to the functions of the projekt namespace. It keeps no
 * state and checks nothing itself: arguments and results pass through unchanged, so the rules for
 * valid input and call order are those of the functions behind it.
 */
#include "project/ProjectService.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "model/WireMaintenance.h"
#include "project/Anbindung.h"
#include "project/Fensterzustand.h"
#include "project/Projekt.h"
#include "project/Projektbefehle.h"
#include "project/Stationsverwaltung.h"
#include "project/Surfacedatei.h"

namespace ProjectService {

void LadeSurfaceDat() { projekt::LadeSurfaceDat(); }

bool SpeicherSurfaceDat() { return projekt::SpeicherSurfaceDat(); }

void ErmittleSystemtexturen() { projekt::ErmittleSystemtexturen(); }

int LadeProjekt() { return projekt::LadeProjekt(); }

// A caller cannot take 0 for a disk error alone, as a No to the question gives it too.
int SpeicherProjekt(int frage) { return projekt::SpeicherProjekt(frage); }

void LadeFensterzustand() { projekt::LadeFensterzustand(); }

void SpeicherFensterzustand() { projekt::SpeicherFensterzustand(); }

void SchliesseProjekt(int speichern) { projekt::SchliesseProjekt(speichern); }

bool FuehreBefehlAus(int befehl) { return projekt::FuehreProjektbefehlAus(befehl); }

std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer) {
  return projekt::Umnummeriert(text, vorsatz, nummer);
}

}  // namespace ProjectService
