#include "project/Surfacedatei.h"

#include "model/Globals.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "project/Profilzugriff.h"

namespace projekt {

std::string Surfacedateipfad() { return FindeVorhandenenPfad(Verbinde(Anwendungsdaten.Programmordner, "Surface.dat")); }

int LadeSurfaceDat() {
  const std::string datei = Surfacedateipfad();
  auto& a = Anwendungsdaten;
  a.Projektname = text::Cp1252ToUtf8(LeseProfil(datei, "START", "LastProject", KeinProjektName));
  const std::string vorgabe = MitTrenner(Verbinde(a.Programmordner, "Projects"));
  const std::string ordner = text::Cp1252ToUtf8(LeseProfil(datei, "START", "LastProjectPath", text::Utf8ToCp1252(vorgabe)));
  a.Projektordner = MitTrenner(LokalerOrdner(ordner, a.Programmordner));
  const std::string skala = LeseProfil(datei, "SCREEN", "LogPixelX", FehltWert);
  a.Skalierungswert = IstFehlend(skala) ? StandardSkalierung : static_cast<float>(text::AtofC(skala));
  // A scale of 0 or less would give the dialog layouts no finite factor.
  if (!(a.Skalierungswert > 0.0f)) a.Skalierungswert = StandardSkalierung;
  return 1;
}

bool SpeicherSurfaceDat() {
  const std::string datei = Surfacedateipfad();
  const std::string tmp = TemporaererName(datei);
  Profilschreiber w(tmp);
  w.Schreibe("START", "LastProject", text::Utf8ToCp1252(Anwendungsdaten.Projektname));
  w.Schreibe("START", "LastProjectPath", text::Utf8ToCp1252(Anwendungsdaten.Projektordner));
  w.Schreibe("SCREEN", "LogPixelX", text::FormatFixed(Anwendungsdaten.Skalierungswert, 2));
  if (!w.Abschliessen() || !BenenneDateiUm(tmp, datei)) {
    LoescheDatei(tmp);
    MeldeFehler(SchreibfehlerText(datei));
    return false;
  }
  return true;
}

}  // namespace projekt
