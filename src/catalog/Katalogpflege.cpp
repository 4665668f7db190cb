/*
 * Renames, moves, deletes and imports catalogue entries so that the files on disk and the two
 * tables in memory stay in step. As a rule an operation checks names and room against the tables,
 * then opens a Vorgang, takes its steps on disk through it and ends with Abschliesse. Any earlier
 * return lets the destructor undo files and tables together, so the Vorgang must exist before the
 * first table change. Entries and groups move up when one goes, so table indices hold only until
 * the next removal. The int results are 1 for done and 0 otherwise.
 */
#include "catalog/Katalogpflege.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/files/Folders.h"
#include "platform/ini/Profile.h"
#include "platform/text/Windows1252.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Systemfehler = "Systeminterner Fehler in KoerperTreeCtrl";
constexpr const char* WurzelKomponentenText = "Komponenten";
constexpr const char* WurzelCadText = "CAD-Files";
constexpr const char* Papierkorbendung = ".geloescht";
// Fields of a body line before a mesh body's file name.
constexpr int KopffelderMeshkoerper = 18;

fs::path Programmordner() { return fs::path(Anwendungsdaten.Programmordner); }

void Warne(const std::string& text) { ZeigeMeldung(text, Meldungsart::Ok | Meldungsart::Warnung); }

std::string Dateitext(const fs::path& p) { return p.string(); }

// A failed file operation, naming the file; the operation is undone after it.
void MeldeDateifehler(const fs::path& pfad, bool ordner, const char* was) {
  MeldeFehler(std::string(ordner ? "Der Ordner\n" : "Die Datei\n") + Dateitext(pfad) + "\nkonnte nicht " + was +
              " werden !\n\nDer Katalog bleibt, wie er war.");
}

// Asks about the name itself without following a link, so a link whose target is gone still counts
// as existing and its name as taken.
bool Existiert(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// A link to a folder is no folder here: it is handled as the link it is, not walked into.
bool IstEchterOrdner(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

// An empty file and one that cannot be opened both give an empty string, so callers must look at
// ok.
std::string LiesDatei(const fs::path& p, bool& ok) {
  std::ifstream f(p, std::ios::binary);
  ok = static_cast<bool>(f);
  if (!ok) return {};
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ok = !f.bad();
  return s;
}

// Writes the bytes beside the file and renames them over it.
bool SchreibeDateiErsetzend(const fs::path& p, const std::string& bytes) {
  // Whatever the write below does, the next read looks at the disk.
  ForgetProfile(p);
  // The temporary file lies in the same folder so that the rename stays within one file system and
  // p does not pass through a half-written state. The inner block closes the stream before the
  // rename.
  const fs::path tmp = p.parent_path() / ("." + p.filename().string() + ".zurueck");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << bytes;
    f.flush();
    if (!f) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) fs::remove(tmp, ec);
  ForgetProfile(p);
  return !ec;
}

// The parent folder is the catalogue folder itself or lies below it, links
// resolved; the last part is never followed.
bool ElternImKatalog(const fs::path& pfad, const fs::path& katalogordner) {
  // Both paths are made absolute and their links resolved before the comparison, and an error on
  // either side counts as outside. Equality is asked separately because the parent of an entry
  // file is the catalogue folder itself.
  const fs::path eltern = pfad.parent_path();
  std::error_code ec1, ec2;
  const fs::path a = fs::weakly_canonical(fs::absolute(eltern), ec1);
  const fs::path b = fs::weakly_canonical(fs::absolute(katalogordner), ec2);
  if (ec1 || ec2) return false;
  return a == b || files::IsStrictlyBelow(eltern, katalogordner);
}

// One maintenance operation: its steps on disk, each with its undo, and the
// tables as they were before it. Without Abschliessen() everything is undone
// when it ends. Deleted things first go to a hidden name beside them and are
// removed for good only when the operation is complete.
class Vorgang {
 public:
  // Copies both tables whole, so an operation may change them freely and no table step needs an
  // undo of its own.
  Vorgang() : m_komponenten(Komponententabelle), m_cad(CadDateitabelle) {}
  // Early returns of an operation end here, which is why a plain return 0 after a failed step is
  // enough.
  ~Vorgang() {
    if (!m_fertig) Rueckgaengig();
  }
  Vorgang(const Vorgang&) = delete;
  Vorgang& operator=(const Vorgang&) = delete;

  // Writes one key (value in 1252 bytes), keeping the file's first state.
  bool SchreibeSchluessel(const fs::path& datei, const char* sektion, const std::string& schluessel,
                          const std::string& bytes) {
    // A file that is a link out of its folder is not written through.
    if (!files::IsStrictlyBelow(datei, datei.parent_path())) return Scheitere(datei, false, "geschrieben");
    // Only the first write to a file saves its content: moving a component writes Gruppe and then
    // Icon, and the undo must bring back the state before both. The undo is recorded ahead of the
    // write, so a write that breaks off is covered too. A missing file or a folder leaves ok false
    // and fails.
    if (m_gesichert.insert(datei).second) {
      bool ok = false;
      std::string alt = IstEchterOrdner(datei) || !Existiert(datei) ? std::string() : LiesDatei(datei, ok);
      if (!ok) return Scheitere(datei, false, "geschrieben");
      m_undo.push_back([datei, alt = std::move(alt)] { return SchreibeDateiErsetzend(datei, alt); });
    }
    if (!WriteProfileValue(sektion, schluessel, bytes, datei)) return Scheitere(datei, false, "geschrieben");
    return true;
  }
  bool SchreibeInfo(const fs::path& datei, const char* schluessel, const std::string& utf8) {
    return SchreibeSchluessel(datei, "Info", schluessel, text::Utf8ToCp1252(utf8));
  }

  // Renames a file or folder (a link as a link); never over something.
  bool BenenneUm(const fs::path& von, const fs::path& nach, const char* was = "umbenannt") {
    const bool ordner = IstEchterOrdner(von);
    std::error_code ec;
    // A rename can silently replace an existing file, which no undo could bring back, so a taken
    // target is refused.
    if (Existiert(nach)) return Scheitere(von, ordner, was);
    fs::rename(von, nach, ec);
    if (ec) return Scheitere(von, ordner, was);
    m_undo.push_back([von, nach] {
      std::error_code e;
      fs::rename(nach, von, e);
      return !e;
    });
    return true;
  }

  // Makes one level only, so a missing parent must be made first. A folder that was already there
  // gets no undo and survives a failure. The undo of a new one removes it only when empty, which
  // works because later steps are undone before it.
  bool LegeOrdnerAn(const fs::path& ordner) {
    if (IstEchterOrdner(ordner)) return true;
    std::error_code ec;
    if (!fs::create_directory(ordner, ec) || ec) return Scheitere(ordner, true, "angelegt");
    m_undo.push_back([ordner] {
      std::error_code e;
      fs::remove(ordner, e);
      return !e;
    });
    return true;
  }

  // Deletes a file or folder lying in the catalogue folder or below it.
  bool Entferne(const fs::path& pfad, const fs::path& katalogordner) {
    const bool ordner = IstEchterOrdner(pfad);
    if (!ElternImKatalog(pfad, katalogordner) || !files::IsPlainBaseName(pfad.filename().string()))
      return Scheitere(pfad, ordner, "gelöscht");
    // A missing thing counts as deleted, so callers can pass a mesh's folder of the same name
    // without asking whether there is one.
    if (!Existiert(pfad)) return true;
    fs::path weg = pfad.parent_path() / ("." + pfad.filename().string() + Papierkorbendung);
    // Something left over may hold the hidden name, so numbers are tried: .Rad.x.geloescht, then
    // .Rad.x.geloescht1, up to 999. If all are taken, BenenneUm refuses the last one.
    for (int n = 1; Existiert(weg) && n < 1000; ++n)
      weg = pfad.parent_path() / ("." + pfad.filename().string() + Papierkorbendung + std::to_string(n));
    // BenenneUm also records the undo, so bringing the deleted thing back needs no further step
    // here.
    if (!BenenneUm(pfad, weg, "gelöscht")) return false;
    if (!ordner) ForgetProfile(pfad);
    m_papierkorb.push_back({weg, pfad.parent_path(), ordner});
    m_weg.insert(weg);
    return true;
  }

  // The folder holds nothing but what this operation deleted from it.
  bool IstLeer(const fs::path& ordner) const {
    // Paths are compared as written, so the folder must be spelled as it was when Entferne built
    // the hidden names. A folder that cannot be read counts as not empty and is kept.
    std::error_code ec;
    for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec))
      if (!m_weg.count(it->path())) return false;
    return !ec;
  }

  // Copies a file, replacing one of that name, and checks the copy.
  bool KopiereDatei(const fs::path& von, const fs::path& nach, const fs::path& katalogordner) {
    if (Existiert(nach) && !Entferne(nach, katalogordner)) return false;
    bool ok1 = false, ok2 = false;
    const std::string quelle = LiesDatei(von, ok1);
    std::error_code ec;
    if (!ok1) return Scheitere(von, false, "gelesen");
    fs::copy_file(von, nach, ec);
    // The undo is recorded before the comparison, so a copy that differs from its source is
    // removed again.
    if (!ec) MerkeKopie(nach);
    if (ec || LiesDatei(nach, ok2) != quelle || !ok2) return Scheitere(nach, false, "kopiert");
    return true;
  }

  // Copies a folder with all it holds (links as links), replacing one of
  // that name.
  bool KopiereOrdner(const fs::path& von, const fs::path& nach, const fs::path& katalogordner) {
    if (Existiert(nach) && !Entferne(nach, katalogordner)) return false;
    if (!LegeOrdnerAn(nach)) return false;
    // Without a source folder the target stays an empty new folder, and that counts as success; a
    // mesh that has no folder beside it is imported this way.
    if (IstEchterOrdner(von) && !files::CopyTree(von, nach)) {
      // Part of the tree may have been copied, and the undo of LegeOrdnerAn removes only an empty
      // folder.
      MerkeKopie(nach);
      return Scheitere(nach, true, "kopiert");
    }
    MerkeKopie(nach);
    return true;
  }

  // Makes the operation last: the deleted things go for good.
  int Abschliesse() {
    // Set first, because the loop removes what an undo would need. A failure in the loop is
    // reported, but the result stays 1 since the change itself stands.
    m_fertig = true;
    for (const Papierkorbeintrag& p : m_papierkorb) {
      // Gone with a deleted group folder.
      if (!Existiert(p.pfad)) continue;
      std::error_code ec;
      const bool ok = p.ordner ? files::RemoveTree(p.pfad, p.eltern, &ec) : files::RemoveFile(p.pfad, &ec);
      // Too late to undo; what is left has a hidden name no scan lists.
      if (!ok) MeldeFehler("Die Datei\n" + Dateitext(p.pfad) + "\nkonnte nicht gelöscht werden !");
    }
    return 1;
  }

  // Reports the failed step; the caller returns and the rest is undone.
  bool Scheitere(const fs::path& pfad, bool ordner, const char* was) {
    MeldeDateifehler(pfad, ordner, was);
    return false;
  }

 private:
  struct Papierkorbeintrag {
    fs::path pfad, eltern;
    bool ordner;
  };

  // The undo of a copy removes the target with all below it. Whatever Entferne moved aside for the
  // copy comes back after that, since its undo was recorded earlier.
  void MerkeKopie(const fs::path& nach) {
    m_undo.push_back([nach] {
      std::error_code e;
      fs::remove_all(nach, e);
      return !e;
    });
  }

  void Rueckgaengig() {
    // The latest step goes first, since later steps build on earlier ones: a file must leave a new
    // folder before the folder can go. A failed undo does not stop the others.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) (*it)();
    Komponententabelle = m_komponenten;
    CadDateitabelle = m_cad;
  }

  KomponententabelleSatz m_komponenten;
  CadDateitabelleSatz m_cad;
  std::vector<std::function<bool()>> m_undo;
  std::set<fs::path> m_gesichert;
  // Deleted things in order of deletion: pfad is the hidden name, eltern the folder it lies in.
  std::vector<Papierkorbeintrag> m_papierkorb;
  // The same hidden names as a set, by which IstLeer tells them from real content.
  std::set<fs::path> m_weg;
  bool m_fertig = false;
};

int FindeGruppe(const std::string* namen, int anzahl, const std::string& name) {
  for (int g = 0; g < anzahl; ++g)
    if (namen[g] == name) return g;
  return -1;
}

int FindeEintrag(const std::string* eintraege, int anzahl, const std::string& name) {
  for (int e = 0; e < anzahl; ++e)
    if (eintraege[e] == name) return e;
  return -1;
}

std::string Doppelt(const std::string& name, const std::string& gruppe) {
  return "Die Bezeichnung ," + name + "' existiert bereits in der Gruppe " + gruppe + " !";
}

std::string ZuvieleInGruppe(const std::string& gruppe) { return "Zuviele Einträge in Kataloggruppe " + gruppe + " !"; }

// Closes the gap by moving each later group down one place: of groups 0 to 3, removing 1 turns 2
// into 1 and 3 into 2. The freed last slot is cleared because moved-from strings have no defined
// content. Group numbers above g held by a caller no longer fit afterwards.
void EntferneKomponentengruppe(int g) {
  KomponententabelleSatz& t = Komponententabelle;
  for (int i = g; i + 1 < t.Gruppenanzahl; ++i) {
    t.Symbol[i] = t.Symbol[i + 1];
    t.Gruppenname[i] = std::move(t.Gruppenname[i + 1]);
    t.Eintragsanzahl[i] = t.Eintragsanzahl[i + 1];
    for (int e = 0; e < MaxKatalogeintraege; ++e) {
      t.Bezeichnung[i][e] = std::move(t.Bezeichnung[i + 1][e]);
      t.Dateiname[i][e] = std::move(t.Dateiname[i + 1][e]);
      t.Ordner[i][e] = std::move(t.Ordner[i + 1][e]);
    }
  }
  const int letzte = --t.Gruppenanzahl;
  t.Symbol[letzte] = 0;
  t.Gruppenname[letzte].clear();
  t.Eintragsanzahl[letzte] = 0;
  for (int e = 0; e < MaxKatalogeintraege; ++e) {
    t.Bezeichnung[letzte][e].clear();
    t.Dateiname[letzte][e].clear();
    t.Ordner[letzte][e].clear();
  }
}

// Later entries move up; a group left empty goes from the table.
void EntferneKomponenteneintrag(int g, int e) {
  KomponententabelleSatz& t = Komponententabelle;
  for (int i = e; i + 1 < t.Eintragsanzahl[g]; ++i) {
    t.Bezeichnung[g][i] = std::move(t.Bezeichnung[g][i + 1]);
    t.Dateiname[g][i] = std::move(t.Dateiname[g][i + 1]);
    t.Ordner[g][i] = std::move(t.Ordner[g][i + 1]);
  }
  const int letzte = --t.Eintragsanzahl[g];
  t.Bezeichnung[g][letzte].clear();
  t.Dateiname[g][letzte].clear();
  t.Ordner[g][letzte].clear();
  // Removing the group shifts the later groups too, so after this call neither e nor a group
  // number above g may be used as before.
  if (t.Eintragsanzahl[g] == 0) EntferneKomponentengruppe(g);
}

void EntferneCadGruppe(int g) {
  CadDateitabelleSatz& t = CadDateitabelle;
  for (int i = g; i + 1 < t.Gruppenanzahl; ++i) {
    t.Symbol[i] = t.Symbol[i + 1];
    t.Gruppenname[i] = std::move(t.Gruppenname[i + 1]);
    t.Eintragsanzahl[i] = t.Eintragsanzahl[i + 1];
    for (int e = 0; e < MaxKatalogeintraege; ++e) t.Eintrag[i][e] = std::move(t.Eintrag[i + 1][e]);
  }
  const int letzte = --t.Gruppenanzahl;
  t.Symbol[letzte] = 0;
  t.Gruppenname[letzte].clear();
  t.Eintragsanzahl[letzte] = 0;
  for (int e = 0; e < MaxKatalogeintraege; ++e) t.Eintrag[letzte][e].clear();
}

void EntferneCadEintrag(int g, int e) {
  CadDateitabelleSatz& t = CadDateitabelle;
  for (int i = e; i + 1 < t.Eintragsanzahl[g]; ++i) t.Eintrag[g][i] = std::move(t.Eintrag[g][i + 1]);
  t.Eintrag[g][--t.Eintragsanzahl[g]].clear();
  if (t.Eintragsanzahl[g] == 0) EntferneCadGruppe(g);
}

fs::path KomponentenOrdner(int g, int e) { return Programmordner() / Komponententabelle.Ordner[g][e]; }

bool IstSystemkomponente(int g, int e) { return Komponententabelle.Ordner[g][e] != BenutzerKomponentenordner; }

// Deletes the entry g/e inside the operation; false when refused or failed.
bool LoescheKomponenteIn(Vorgang& v, int g, int e) {
  if (IstSystemkomponente(g, e)) {
    Warne("Systemeigene Komponenten können\nnicht gelöscht werden !");
    return false;
  }
  const fs::path ordner = KomponentenOrdner(g, e);
  // The file goes first, since its name is read from the table entry that the next line removes.
  if (!v.Entferne(ordner / Komponententabelle.Dateiname[g][e], ordner)) return false;
  EntferneKomponenteneintrag(g, e);
  return true;
}

// The scan of every component file for bodies using mesh alt.
bool AktualisiereVerweiseIn(Vorgang& v, const std::string& alt, const std::string& neu) {
  // The mesh name is compared and written with its closing #, the form it has at the end of a body
  // line. neu decides the mode: with text, the references are rewritten; when empty, the user is
  // asked whether to delete the component.
  const std::string altBytes = text::Utf8ToCp1252(alt) + "#";
  const std::string neuBytes = text::Utf8ToCp1252(neu) + "#";
  for (const char* ordnername : {SystemKomponentenordner, BenutzerKomponentenordner}) {
    const fs::path ordner = Programmordner() / ordnername;
    for (const std::string& name : Katalogeintraege(ordner, false, ".cmp")) {
      const fs::path datei = ordner / name;
      const std::string gruppe = GetProfileStringUtf8("Info", "Gruppe", "Unknown", datei, 256);
      const std::string bezeichnung = GetProfileStringUtf8("Info", "Bezeichnung", "Unknown", datei, 256);
      // A count beyond a station's bodies is no count a file was saved with.
      const int n = std::min(GetPrivateProfileInt("Koerperdaten", "Anzahl", 0, datei), MaxKoerper);
      for (int k = 0; k < n; ++k) {
        char schluessel[16];
        std::snprintf(schluessel, sizeof schluessel, "K%d", k);
        // The whole line: a cut line written back would lose its end.
        const std::string zeile = ReadProfileValue("Koerperdaten", schluessel, "Unknown", SIZE_MAX, datei);
        std::size_t pos = 0;
        int felder = 0;
        // Moves pos behind the 18th #, where the mesh name begins. A line with fewer fields ends
        // with pos at npos, so the field count must be tested before compare uses pos. The rest
        // must equal the name and its # exactly, otherwise the body is left alone.
        while (felder < KopffelderMeshkoerper && (pos = zeile.find('#', pos)) != std::string::npos) {
          ++pos;
          ++felder;
        }
        if (felder < KopffelderMeshkoerper || zeile.compare(pos, std::string::npos, altBytes) != 0) continue;
        if (!neu.empty()) {
          if (!v.SchreibeSchluessel(datei, "Koerperdaten", schluessel, zeile.substr(0, pos) + neuBytes)) return false;
          continue;
        }
        const std::string frage =
            "Das CAD-File " + alt + " wird in folgender Komponente verwendet:\n\nGruppe\t: " + gruppe +
            "\nName\t: " + bezeichnung +
            "\n\nDiese Komponete kann ebenfalls gelöscht werden. Ansonsten wird das\nCAD-File " + alt +
            " als Quader in der Komponente angezeigt !\n\nSoll die Komponente " + bezeichnung + " gelöscht werden ?";
        if (ZeigeMeldung(frage, Meldungsart::JaNein | Meldungsart::Warnung) != Antwort::Ja) continue;
        const KomponententabelleSatz& t = Komponententabelle;
        // The entry is looked up anew for each question, since a deletion earlier in the scan may
        // have shifted the table.
        const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppe);
        const int e = g < 0 ? -1 : FindeEintrag(t.Bezeichnung[g], t.Eintragsanzahl[g], bezeichnung);
        if (e < 0) continue;  // not in the catalogue: not deleted
        // Read before the deletion, after which g and e no longer name this entry. It tells a
        // refused system component, where the scan goes on, from a real failure, which ends the
        // whole operation.
        const bool systemeigen = IstSystemkomponente(g, e);
        if (!LoescheKomponenteIn(v, g, e) && !systemeigen) return false;
        // Its remaining lines are gone with it.
        if (!Existiert(datei)) break;
      }
    }
  }
  return true;
}

bool HatSteuerzeichen(const std::string& s) {
  // The bytes are read as unsigned; as signed values those from 0x80 up would be negative and
  // count as below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  // C1 controls in UTF-8: U+0080..U+009F.
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) == 0xC2 && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F)
      return true;
  return false;
}

bool PasstInGruppe(int anzahl, const std::string& gruppe) {
  if (anzahl < MaxKatalogeintraege) return true;
  Warne(ZuvieleInGruppe(gruppe));
  return false;
}

// The checks before renaming a group: its index, -1 when refused (reported).
int PruefeGruppenname(const std::string* namen, int anzahl, const std::string& alt, const std::string& neu,
                      const char* katalog) {
  // The new name is tested first, so confirming a group's present name is refused as already
  // existing.
  if (FindeGruppe(namen, anzahl, neu) >= 0) {
    Warne("Die Gruppe " + neu + " existiert bereits in " + katalog + " !");
    return -1;
  }
  if (!PruefeKatalogname(neu)) return -1;
  const int g = FindeGruppe(namen, anzahl, alt);
  if (g < 0) Warne(Systemfehler);
  return g;
}

// The same before renaming an entry of group g (-1 when there is none).
int PruefeEintragsname(int g, const std::string* eintraege, int anzahl, const std::string& gruppe,
                       const std::string& alt, const std::string& neu) {
  if (g < 0) {
    Warne(Systemfehler);
    return -1;
  }
  if (FindeEintrag(eintraege, anzahl, neu) >= 0) {
    Warne(Doppelt(neu, gruppe));
    return -1;
  }
  if (!PruefeKatalogname(neu)) return -1;
  const int e = FindeEintrag(eintraege, anzahl, alt);
  if (e < 0) Warne(Systemfehler);
  return e;
}

}  // namespace

std::string TrimmeKatalogname(const std::string& name) {
  const char* leer = " \t\r\n\v\f";
  const std::size_t a = name.find_first_not_of(leer);
  if (a == std::string::npos) return {};
  // For two blanks, Rad and one more blank, a is 2 and the last kept index is 4, which gives the
  // length 3.
  return name.substr(a, name.find_last_not_of(leer) - a + 1);
}

bool PruefeKatalogname(const std::string& name) {
  if (TrimmeKatalogname(name).empty()) {
    Warne("Der Name darf nicht leer sein !");
    return false;
  }
  // The component files hold their texts in Windows-1252, so a name must survive the way there and
  // back; otherwise the next reading would give another name than the table holds.
  if (!text::IsValidUtf8(name) || text::Cp1252ToUtf8(text::Utf8ToCp1252(name)) != name) {
    Warne("Der Name " + name + " enthält Zeichen, die im Katalog nicht gespeichert werden können !");
    return false;
  }
  // Names become file and folder names, which rules out separators and double dots, and a # would
  // break up the body line that ends with a mesh name.
  if (HatSteuerzeichen(name) || name.find_first_of("/\\#") != std::string::npos ||
      name.find("..") != std::string::npos) {
    Warne("Der Name " + name + " darf weder \"/\", \"\\\", \"#\" und \"..\" noch Steuerzeichen enthalten !");
    return false;
  }
  // Length is counted in stored bytes, not in UTF-8: forty letters Ä take 80 bytes in UTF-8 but
  // count as 40 here.
  if (text::Utf8ToCp1252(name).size() > static_cast<std::size_t>(MaxKatalognamenlaenge)) {
    Warne("Der Name " + name + " ist zu lang (höchstens 63 Zeichen) !");
    return false;
  }
  return true;
}

// A component group has no file or folder of its own. Its name stands in each of its component
// files, so all of them are rewritten.
int BenenneKomponentengruppeUm(const std::string& alt, const std::string& eingabe) {
  const std::string neu = TrimmeKatalogname(eingabe);
  KomponententabelleSatz& t = Komponententabelle;
  const int g = PruefeGruppenname(t.Gruppenname, t.Gruppenanzahl, alt, neu, WurzelKomponentenText);
  if (g < 0) return 0;
  // Opened before the table change so that its copy still holds the old name. If one file cannot
  // be written, the files already done and the table go back together.
  Vorgang v;
  t.Gruppenname[g] = neu;
  for (int e = 0; e < t.Eintragsanzahl[g]; ++e)
    if (!v.SchreibeInfo(Komponentendatei(Programmordner(), g, e), "Gruppe", neu)) return 0;
  return v.Abschliesse();
}

int BenenneKomponenteUm(const std::string& gruppe, const std::string& alt, const std::string& eingabe) {
  const std::string neu = TrimmeKatalogname(eingabe);
  KomponententabelleSatz& t = Komponententabelle;
  const std::string gruppenname = TrimmeKatalogname(gruppe);
  const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppenname);
  // With g = -1 the table must not be indexed, hence null and 0; PruefeEintragsname then reports
  // the missing group.
  const int e =
      PruefeEintragsname(g, g < 0 ? nullptr : t.Bezeichnung[g], g < 0 ? 0 : t.Eintragsanzahl[g], gruppenname, alt, neu);
  if (e < 0) return 0;
  Vorgang v;
  t.Bezeichnung[g][e] = neu;
  if (!v.SchreibeInfo(Komponentendatei(Programmordner(), g, e), "Bezeichnung", neu)) return 0;
  return v.Abschliesse();
}

int BenenneCadGruppeUm(const std::string& alt, const std::string& eingabe) {
  const std::string neu = TrimmeKatalogname(eingabe);
  CadDateitabelleSatz& t = CadDateitabelle;
  const int g = PruefeGruppenname(t.Gruppenname, t.Gruppenanzahl, alt, neu, WurzelCadText);
  if (g < 0) return 0;
  Vorgang v;
  t.Gruppenname[g] = neu;
  for (const char* basis : {BenutzerCadOrdner, SystemCadOrdner}) {
    const fs::path ordner = Programmordner() / basis;
    // A group may have a folder in one base or in both, so each is renamed only where it exists.
    if (Existiert(ordner / alt) && !v.BenenneUm(ordner / alt, ordner / neu)) return 0;
  }
  return v.Abschliesse();
}

int BenenneCadFileUm(const std::string& gruppe, const std::string& alt, const std::string& eingabe) {
  const std::string neu = TrimmeKatalogname(eingabe);
  CadDateitabelleSatz& t = CadDateitabelle;
  const std::string gruppenname = TrimmeKatalogname(gruppe);
  const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppenname);
  const int e =
      PruefeEintragsname(g, g < 0 ? nullptr : t.Eintrag[g], g < 0 ? 0 : t.Eintragsanzahl[g], gruppenname, alt, neu);
  if (e < 0) return 0;
  Vorgang v;
  // References and file names change within one operation, because a component file still holding
  // the old name would point to a mesh that is gone.
  if (!AktualisiereVerweiseIn(v, alt, neu)) return 0;
  for (const char* basis : {BenutzerCadOrdner, SystemCadOrdner}) {
    const fs::path ordner = Programmordner() / basis / gruppenname;
    if (!Existiert(ordner / (alt + ".x"))) continue;
    if (!v.BenenneUm(ordner / (alt + ".x"), ordner / (neu + ".x"))) return 0;
    if (Existiert(ordner / alt) && !v.BenenneUm(ordner / alt, ordner / neu)) return 0;
  }
  // A mesh in both bases is listed twice; both files got the new name.
  for (int i = 0; i < t.Eintragsanzahl[g]; ++i)
    if (t.Eintrag[g][i] == alt) t.Eintrag[g][i] = neu;
  return v.Abschliesse();
}

int VerschiebeKomponente(const std::string& quellgruppe, const std::string& bezeichnung,
                         const std::string& zielgruppe) {
  KomponententabelleSatz& t = Komponententabelle;
  const int q = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, quellgruppe);
  const int e = q < 0 ? -1 : FindeEintrag(t.Bezeichnung[q], t.Eintragsanzahl[q], bezeichnung);
  const int z = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, zielgruppe);
  if (e < 0 || z < 0) {
    Warne(Systemfehler);
    return 0;
  }
  if (FindeEintrag(t.Bezeichnung[z], t.Eintragsanzahl[z], bezeichnung) >= 0) {
    Warne(Doppelt(bezeichnung, zielgruppe));
    return 0;
  }
  if (!PasstInGruppe(t.Eintragsanzahl[z], zielgruppe)) return 0;
  Vorgang v;
  const fs::path datei = Komponentendatei(Programmordner(), q, e);
  // A group's files share its symbol, so the next scan gives it again.
  if (!v.SchreibeInfo(datei, "Gruppe", zielgruppe) || !v.SchreibeInfo(datei, "Icon", std::to_string(t.Symbol[z])))
    return 0;
  // The entry is added to the target before it leaves the source. Its removal can delete an
  // emptied source group and shift z: with q = 0, z = 1 and one entry in q, the target becomes
  // group 0.
  const int n = t.Eintragsanzahl[z]++;
  t.Bezeichnung[z][n] = t.Bezeichnung[q][e];
  t.Dateiname[z][n] = t.Dateiname[q][e];
  t.Ordner[z][n] = t.Ordner[q][e];
  EntferneKomponenteneintrag(q, e);
  return v.Abschliesse();
}

int VerschiebeCadFile(const std::string& quellgruppe, const std::string& name, const std::string& zielgruppe) {
  CadDateitabelleSatz& t = CadDateitabelle;
  const int q = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, quellgruppe);
  const int e = q < 0 ? -1 : FindeEintrag(t.Eintrag[q], t.Eintragsanzahl[q], name);
  const int z = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, zielgruppe);
  if (e < 0 || z < 0) {
    Warne(Systemfehler);
    return 0;
  }
  if (FindeEintrag(t.Eintrag[z], t.Eintragsanzahl[z], name) >= 0) {
    Warne(Doppelt(name, zielgruppe));
    return 0;
  }
  if (!PasstInGruppe(t.Eintragsanzahl[z], zielgruppe)) return 0;
  Vorgang v;
  for (const char* basis : {BenutzerCadOrdner, SystemCadOrdner}) {
    const fs::path quelle = Programmordner() / basis / quellgruppe;
    if (!Existiert(quelle / (name + ".x"))) continue;
    const fs::path ziel = Programmordner() / basis / zielgruppe;
    if (!v.LegeOrdnerAn(ziel)) return 0;
    if (!v.BenenneUm(quelle / (name + ".x"), ziel / (name + ".x"), "verschoben")) return 0;
    if (Existiert(quelle / name) && !v.BenenneUm(quelle / name, ziel / name, "verschoben")) return 0;
    if (v.IstLeer(quelle) && !v.Entferne(quelle, Programmordner() / basis)) return 0;
    // One table entry moves, so one file does: the first base holding the mesh is served, the
    // user's ahead of the system's. A mesh lying in both keeps its other file and its other entry
    // in the source group.
    break;
  }
  t.Eintrag[z][t.Eintragsanzahl[z]++] = t.Eintrag[q][e];
  EntferneCadEintrag(q, e);
  return v.Abschliesse();
}

Gruppenwechsel VerschiebeInNeueGruppe(Katalogart art, const std::string& quellgruppe, const std::string& eintrag,
                                      const std::string& eingabe) {
  Gruppenwechsel w;
  w.Zielgruppe = TrimmeKatalogname(eingabe);
  // Naming the present group is no move: w goes back with its default result, and nothing is
  // checked or reported.
  if (w.Zielgruppe == quellgruppe) return w;
  w.Ergebnis = 0;
  if (!PruefeKatalogname(w.Zielgruppe)) return w;
  const bool komponenten = art == Katalogart::Komponenten;
  int& anzahl = komponenten ? Komponententabelle.Gruppenanzahl : CadDateitabelle.Gruppenanzahl;
  std::string* namen = komponenten ? Komponententabelle.Gruppenname : CadDateitabelle.Gruppenname;
  if (FindeGruppe(namen, anzahl, w.Zielgruppe) < 0) {
    if (anzahl >= MaxKataloggruppen) {
      Warne(komponenten ? "Zuviele Einträge in Item Komponenten !" : "Zuviele Einträge in Item CAD-Files !");
      return w;
    }
    // The group must stand in the table before the move, which looks its target up by name and
    // fails without it. anzahl is a reference, so the count of the chosen table grows.
    const int g = anzahl++;
    namen[g] = w.Zielgruppe;
    (komponenten ? Komponententabelle.Symbol : CadDateitabelle.Symbol)[g] =
        komponenten ? NeueKomponentengruppeSymbol : CadGruppensymbol;
    w.NeueGruppe = true;
  }
  w.Ergebnis = komponenten ? VerschiebeKomponente(quellgruppe, eintrag, w.Zielgruppe)
                           : VerschiebeCadFile(quellgruppe, eintrag, w.Zielgruppe);
  return w;
}

int AendereGruppensymbol(const std::string& gruppe, int symbol) {
  KomponententabelleSatz& t = Komponententabelle;
  const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppe);
  if (g < 0 || symbol < 0 || symbol >= AnzahlKatalogsymbole) return 0;
  Vorgang v;
  t.Symbol[g] = symbol;
  // Like the name, the symbol is kept in each file of the group, so all must be written or none.
  for (int e = 0; e < t.Eintragsanzahl[g]; ++e)
    if (!v.SchreibeInfo(Komponentendatei(Programmordner(), g, e), "Icon", std::to_string(symbol))) return 0;
  return v.Abschliesse();
}

std::string LoeschfrageKomponente(const std::string& bezeichnung) {
  return "Soll die Komponente " + bezeichnung + " gelöscht werden ?";
}

std::string LoeschfrageCadFile(const std::string& name) { return "Soll das CAD-File " + name + " gelöscht werden ?"; }

int LoescheKomponente(const std::string& gruppe, const std::string& bezeichnung) {
  const KomponententabelleSatz& t = Komponententabelle;
  const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppe);
  const int e = g < 0 ? -1 : FindeEintrag(t.Bezeichnung[g], t.Eintragsanzahl[g], bezeichnung);
  if (e < 0) return 0;
  Vorgang v;
  if (!LoescheKomponenteIn(v, g, e)) return 0;
  return v.Abschliesse();
}

int LoescheCadFile(const std::string& gruppe, const std::string& name) {
  Vorgang v;
  // The empty new name makes the scan ask about each component using the mesh. It can change the
  // component table but not the mesh table, in which g and e are looked up next.
  if (!AktualisiereVerweiseIn(v, name, "")) return 0;
  const CadDateitabelleSatz& t = CadDateitabelle;
  const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppe);
  const int e = g < 0 ? -1 : FindeEintrag(t.Eintrag[g], t.Eintragsanzahl[g], name);
  if (e < 0) {
    // Component deletions the user agreed to during the scan are kept, although the result is 0.
    v.Abschliesse();
    return 0;
  }
  std::vector<const char*> gefunden;
  for (const char* basis : {BenutzerCadOrdner, SystemCadOrdner}) {
    const fs::path ordner = Programmordner() / basis / gruppe;
    if (!Existiert(ordner / (name + ".x"))) continue;
    // The group folder itself must be one of the base, not a link out of it.
    if (!files::IsStrictlyBelow(ordner, Programmordner() / basis))
      return v.Scheitere(ordner / (name + ".x"), false, "gelöscht");
    if (!v.Entferne(ordner / (name + ".x"), ordner) || !v.Entferne(ordner / name, ordner)) return 0;
    gefunden.push_back(basis);
  }
  // A mesh in both bases is listed twice and went in both.
  int uebrig = 0;
  // Counts the entries of other names. Deleting A from A, B, A leaves 1, so the group stays and
  // the backward loop removes index 2, then 0; going backwards, no entry is skipped when later
  // ones move up.
  for (int i = 0; i < t.Eintragsanzahl[g]; ++i) uebrig += t.Eintrag[g][i] != name;
  if (uebrig == 0)
    EntferneCadGruppe(g);
  else
    for (int i = t.Eintragsanzahl[g] - 1; i >= 0; --i)
      if (t.Eintrag[g][i] == name) EntferneCadEintrag(g, i);
  if (uebrig == 0)
    for (const char* basis : gefunden) {
      const fs::path ordner = Programmordner() / basis / gruppe;
      // The deleted files still lie in the folder under hidden names, which IstLeer leaves out of
      // account. Renaming the folder takes them along, so Abschliesse finds their former paths
      // gone and removes them with the folder.
      if (v.IstLeer(ordner) && !v.Entferne(ordner, Programmordner() / basis)) return 0;
    }
  return v.Abschliesse();
}

int AktualisiereCadFileVerweise(const std::string& alt, const std::string& neu) {
  Vorgang v;
  if (!AktualisiereVerweiseIn(v, alt, neu)) return 0;
  return v.Abschliesse();
}

FileChooserRequest CadImportAnfrage() {
  FileChooserRequest r;
  r.filter = "CAD-File (*.x)|*.x||";
  r.folder = Anwendungsdaten.Programmordner;
  r.fileName = "*.x";
  r.defaultExt = "x";
  return r;
}

int ImportiereCadFile(const std::string& gruppe, const std::string& pfad) {
  CadDateitabelleSatz& t = CadDateitabelle;
  const int g = FindeGruppe(t.Gruppenname, t.Gruppenanzahl, gruppe);
  if (g < 0) {
    Warne(Systemfehler);
    return 0;
  }
  const fs::path datei(pfad);
  // Only the last ending is dropped: Rad.gross.x gives the name Rad.gross.
  const std::string titel = datei.stem().string();
  if (FindeEintrag(t.Eintrag[g], t.Eintragsanzahl[g], titel) >= 0) {
    Warne("Ein File mit diesem Namen existiert\nbereits in dieser Gruppe !");
    return 0;
  }
  if (!PasstInGruppe(t.Eintragsanzahl[g], gruppe)) return 0;
  if (!PruefeKatalogname(titel)) return 0;
  Vorgang v;
  const fs::path basis = Programmordner() / BenutzerCadOrdner;
  const fs::path ziel = basis / gruppe;
  // Imports go to the user's base, even for a group that so far has a folder only in the system
  // base. Both levels may therefore have to be made, the outer one first.
  if (!v.LegeOrdnerAn(basis) || !v.LegeOrdnerAn(ziel)) return 0;
  if (!v.KopiereDatei(datei, ziel / (titel + ".x"), ziel)) return 0;
  // The folder of the mesh's name beside the chosen file is taken along, as the rename, move and
  // delete operations treat the two as a pair.
  if (!v.KopiereOrdner(datei.parent_path() / titel, ziel / titel, ziel)) return 0;
  t.Eintrag[g][t.Eintragsanzahl[g]++] = titel;
  return v.Abschliesse();
}
