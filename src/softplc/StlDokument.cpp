#include "softplc/StlDokument.h"

#include <charconv>

#include "model/Kapazitaeten.h"
#include "platform/ole/CompoundFile.h"
#include "softplc/StlRtf.h"

namespace {
std::string ImPfad(const std::string& anfang, const std::string& pfad, const std::string& ende) {
  return anfang + "\n" + pfad + "\n" + ende;
}
}  // namespace

StlLadebericht LadeStlDokument(const std::string& pfad, StlTextModell& modell) {
  StlLadebericht bericht;
  CompoundFile datei;
  const std::string nichtLesbar = "ist beschädigt oder keine SPS-Programmdatei !\n\nLaden nicht möglich";
  switch (datei.Open(pfad)) {
    case CompoundFile::Result::Ok:
      break;
    case CompoundFile::Result::NotFound:
      bericht.Meldung = ImPfad("Die Programmdatei", pfad, "kann nicht geöffnet werden !");
      return bericht;
    case CompoundFile::Result::TooLarge:
      bericht.Meldung = ImPfad("Die Programmdatei", pfad, "ist zu groß !\n\nLaden nicht möglich");
      return bericht;
    default:
      bericht.Meldung = ImPfad("Die Programmdatei", pfad, nichtLesbar);
      return bericht;
  }
  const std::string* inhalt = datei.Stream(StlInhaltsstrom);
  StlRtfLesung lesung;
  if (inhalt == nullptr || !LiesProgrammRtf(*inhalt, lesung)) {
    bericht.Meldung = ImPfad("Die Programmdatei", pfad, nichtLesbar);
    return bericht;
  }
  UebernimmLesung(lesung, modell);
  bericht.Geladen = true;
  if (lesung.Unausgeglichen)
    bericht.Meldung =
        ImPfad("Die Programmdatei", pfad, "ist unvollständig. Das Programm wurde gelesen, soweit es reicht.");
  return bericht;
}

std::string SpeichereStlDokument(const std::string& pfad, const StlTextModell& modell) {
  CompoundFile datei;
  datei.SetStream(StlInhaltsstrom, SchreibeProgrammRtf(modell));
  if (datei.Save(pfad) == CompoundFile::Result::Ok) return {};
  return ImPfad("Die Programmdatei", pfad, "kann nicht gespeichert werden !\n\nDie bisherige Datei bleibt erhalten.");
}

int StationDesDokuments(const std::string& pfad, const std::string& projektpraefix) {
  // Folder and project name are compared as a whole, so either may contain "SPS".
  if (pfad.size() <= projektpraefix.size() || pfad.compare(0, projektpraefix.size(), projektpraefix) != 0) return -1;
  std::string_view rest(pfad);
  rest.remove_prefix(projektpraefix.size());
  if (rest.substr(0, 3) != "SPS" || rest.size() < 8 || rest.substr(rest.size() - 4) != ".udf") return -1;
  const std::string_view ziffern = rest.substr(3, rest.size() - 7);
  if (ziffern.empty() || ziffern.size() > 2 || ziffern[0] == '0') return -1;
  int nummer = 0;
  auto [ende, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), nummer);
  if (fehler != std::errc() || ende != ziffern.data() + ziffern.size()) return -1;
  if (nummer < 1 || nummer > MaxStationen) return -1;
  return nummer - 1;
}
