/*
 * Reads the last project, its folder and the screen scale from the installation file into
 * Anwendungsdaten and writes them back. Texts are UTF-8 in memory and Windows-1252 in the file, so
 * both directions convert. Reading falls back to defaults value by value.
 */
#include "project/Surfacedatei.h"

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"

namespace projekt {

std::string Surfacedateipfad() { return FindeVorhandenenPfad(Verbinde(Anwendungsdaten.Programmordner, "Surface.dat")); }

int LadeSurfaceDat() {
  const std::string datei = Surfacedateipfad();
  auto& a = Anwendungsdaten;
  a.Projektname = text::Cp1252ToUtf8(LeseProfil(datei, "START", "LastProject", KeinProjektName));
  const std::string vorgabe = MitTrenner(Verbinde(a.Programmordner, "Projects"));
  // The default is converted to Windows-1252 first because the result, read or default, passes
  // through the conversion back to UTF-8.
  const std::string ordner =
      text::Cp1252ToUtf8(LeseProfil(datei, "START", "LastProjectPath", text::Utf8ToCp1252(vorgabe)));
  a.Projektordner = MitTrenner(LokalerOrdner(ordner, a.Programmordner));
  const std::string skala = LeseProfil(datei, "SCREEN", "LogPixelX", FehltWert);
  // A scale outside what any screen has (0, negative, huge or not finite)
  // would give the dialog layouts no usable factor.
  const double wert = IstFehlend(skala) ? StandardSkalierung : text::AtofC(skala);
  // 144 is kept, while 12 or 2000 becomes 96.
  a.Skalierungswert = wert >= MinSkalierung && wert <= MaxSkalierung ? static_cast<float>(wert) : StandardSkalierung;
  return 1;
}

bool SpeicherSurfaceDat() {
  const std::string datei = Surfacedateipfad();
  const std::string tmp = TemporaererName(datei);
  // The new content goes to a temporary file that replaces the old one only when complete; on
  // failure it is deleted.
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
