/*
 * Fills a preview with the bodies and components of one catalogue entry. An entry backed by a
 * component file is loaded from that file; any other is shown as a single body built from its
 * Vorschauteil. Both ways end in BaueMeshes, which needs the finished body records because it
 * reads their form and model name. The elements are removed before the first possible failure, so
 * a false result does not bring the previous preview back.
 */
#include "catalog/Katalogvorschau.h"

#include <cstring>
#include <filesystem>

#include "catalog/Katalogbaum.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "model/MeshModel.h"
#include "model/Utilities.h"
#include "platform/ini/Profile.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Komponentendatei.h"
#include "scene3d/PreviewSystem.h"

namespace fs = std::filesystem;

namespace {

// Counts of a component file bounded by the station's capacities before
// anything is allocated.
int Anzahl(const fs::path& datei, const char* sektion, int hoechstens) {
  const long long n = text::AtoiC(GetProfileStringUtf8(sektion, "Anzahl", "Unknown", datei, 512));
  // Clamping before the cast keeps a huge number from wrapping into the int range; -3 becomes 0.
  return static_cast<int>(std::clamp<long long>(n, 0, hoechstens));
}

void BaueMeshes(CD3DrawPreview& v) {
  for (int i = 0; i < v.Koerperanzahl; ++i) {
    Koerperdaten& k = v.Vorschaukoerper[i];
    std::string katalogordner;
    if (Formfamilie(k.Form) == FormfamilieMeshdatei) {
      const std::string name =
          text::Cp1252ToUtf8(std::string_view(k.Modellname, strnlen(k.Modellname, sizeof k.Modellname)));
      // Without a project the model is read where the catalogue keeps it, and nothing is copied.
      if (Anwendungsdaten.ProjektGeladen())
        StelleMeshdateiBereit(name);
      else
        katalogordner = fs::path(KatalogMeshdatei(name)).parent_path().string();
    }
    // Lives until the end of this iteration and so spans the CreatePartMesh call. The folder is
    // empty unless a mesh-file body is built without a project.
    const Meshordner ordner(katalogordner);
    v.CreatePartMesh(i);
  }
}

}  // namespace

bool ErzeugeVorschauDaten(CD3DrawPreview& v, const std::string& gruppe, const std::string& eintrag) {
  const std::string datei = ErmittleDateiname(gruppe, eintrag);
  const Vorschauteil teil = ErmittleVorschauteil(gruppe, eintrag, datei);
  v.EntferneElemente();
  if (!datei.empty() && datei != CadDateimarke) {
    fs::path pfad;
    const KomponententabelleSatz& t = Komponententabelle;
    // The table supplies the path because the file may lie in either component folder. Both loops
    // stop at the first entry matching group and label.
    for (int g = 0; g < t.Gruppenanzahl && pfad.empty(); ++g)
      for (int e = 0; e < t.Eintragsanzahl[g] && pfad.empty(); ++e)
        if (t.Gruppenname[g] == gruppe && t.Bezeichnung[g][e] == eintrag)
          pfad = Komponentendatei(Anwendungsdaten.Programmordner, g, e);
    const int n = Anzahl(pfad, "Koerperdaten", MaxKoerper);
    const int m = Anzahl(pfad, "Komponentendaten", MaxKomponenten);
    if (!v.LegeElementeAn(n, m)) {
      MeldeSpeicherfehler(1, n > 0 ? "ErzeugeVorschauDaten:2" : "ErzeugeVorschauDaten:3");
      return false;
    }
    for (int i = 0; i < n; ++i) {
      Koerperdaten& k = v.Vorschaukoerper[i];
      projekt::LadeKoerper(i, pfad.string(), k);
      // Set after loading, so that the index equals the body's place in the preview whatever the
      // file held.
      k.Index = i;
      SetzeKoerperZurueck(k);
    }
    for (int c = 0; c < m; ++c) {
      Komponentendaten& k = v.Vorschaukomponenten[c];
      projekt::AdKompToForm(c, pfad.string(), k, -1);
      // Components with a parent keep their loaded placement; only the top ones are moved.
      if (k.Mutter != KeinVerweis) continue;
      // A top component stands at the world origin.
      std::fill(std::begin(k.Position), std::end(k.Position), 0.0f);
      std::fill(std::begin(k.Drehung), std::end(k.Drehung), 0.0f);
      std::fill(std::begin(k.Drehpunkt), std::end(k.Drehpunkt), 0.0f);
      std::fill(std::begin(k.Startlage), std::end(k.Startlage), 0.0f);
      k.Basis = KeinVerweis;
      // Replaces the loaded texts with the catalogue's names, converted from the table's UTF-8 to
      // the code page of the record.
      SetzeFeld(k.Texte[0], text::Utf8ToCp1252(eintrag));
      SetzeFeld(k.Texte[1], text::Utf8ToCp1252(gruppe));
      SetzeFeld(k.Texte[2], text::Utf8ToCp1252(eintrag));
    }
    BaueMeshes(v);
    return true;
  }
  // A negative form word means there is no body to show.
  if (teil.Formwort < 0) return false;
  if (!v.LegeElementeAn(1, 0)) {
    MeldeSpeicherfehler(1, "ErzeugeVorschauDaten:1");
    return false;
  }
  Koerperdaten& k = v.Vorschaukoerper[0];
  k.Form = static_cast<std::uint32_t>(teil.Formwort);
  k.Basis = k.Mutter = KeinVerweis;
  k.Farbe = static_cast<std::int32_t>(0xFFFFFFFFu);
  k.Material = teil.Material;
  k.Parameteranzahl = static_cast<std::int32_t>(teil.Parameter.size());
  for (std::size_t i = 0; i < teil.Parameter.size() && i < MaxFormparameter; ++i) k.Parameter[i] = teil.Parameter[i];
  SetzeKoerperZurueck(k);
  // Must precede BaueMeshes, which looks the mesh file up by this name.
  if (Formfamilie(k.Form) == FormfamilieMeshdatei) SetzeFeld(k.Modellname, text::Utf8ToCp1252(eintrag));
  BaueMeshes(v);
  return true;
}
