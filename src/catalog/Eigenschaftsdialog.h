#pragma once
// The property dialog "Eigenschaften festlegen" without its window: the tree
// of the picked structure, the edited element, deleting, the free and
// no-collision flags, and the closing steps. The page and the apply are in
// Eigenschaftsseite and Eigenschaftsuebernahme; the window (catalog/ui)
// shows this state and forwards the user's actions.

#include <string>
#include <vector>

#include "catalog/Eigenschaftsseite.h"
#include "catalog/Eigenschaftsuebernahme.h"
#include "model/Feld.h"

inline constexpr int NachrichtEigenschaftenGeschlossen = 1030;  // WM_USER + 6
inline constexpr int SchliessenDurchAnsicht = 1;
inline constexpr int SchliessenDurchBeenden = 2;
inline constexpr const char* MeldungFreiMitEigenschaften =
    "Alle Eigenschaften der Hauptkomponente\nmüssen gelöscht werden !\n\nAusnahme: Aktorische Eigenschaften";
inline constexpr const char* TitelKorvanta2 = "Simulation Korvanta 2.0";

// Tree images: 1 component, 2 body, 3 component with properties, 4 body with properties.
inline constexpr int BildKomponente = 1;
inline constexpr int BildKoerper = 2;
inline constexpr int BildKomponenteMitEigenschaften = 3;
inline constexpr int BildKoerperMitEigenschaften = 4;

// What the dialog needs of the scene view that owns it.
class Eigenschaftsbesitzer {
 public:
  virtual ~Eigenschaftsbesitzer() = default;
  virtual int Station() const = 0;
  // Whether the view's station still has its scene window open.
  virtual bool SzeneOffen() const { return true; }
  // The element picked in the view, -1 when none.
  virtual Elementverweis GepicktesElement() const = 0;
  virtual void SelektiereElement(Elementverweis element) = 0;
  // The scene object's second marked element (drawn orange).
  virtual void SetzeZweitesElement(Elementverweis element) = 0;
  // The scene object's property-editing flag.
  virtual void SetzeEigenschaftsbearbeitung(int an) = 0;
  // The structure tree's one refresh after a scene change.
  virtual void CreateItems() = 0;
  // Posts a message to the view; it is served after the current handler.
  virtual void PosteNachricht(int nachricht, int wParam, int lParam) = 0;
};

struct Baumeintrag {
  Elementverweis Element = KeinVerweis;
  int Eltern = -1;  // index of the parent item, -1 for the top item
  int Tiefe = 0;
  std::string Text;
  int Bild = 0;
};

class Eigenschaftsdialog {
 public:
  explicit Eigenschaftsdialog(Eigenschaftsbesitzer* besitzer = nullptr);

  // Steps 3 to 8 of the initialisation: the view, the tree, the texts, the
  // category list and the first page.
  void Initialisiere(int station);
  void FuelleTreeCtrl();
  // A tree item was selected (-1: none).
  void OnSelchangedTree(int eintrag);
  void OnSelchangeKategorie(int auswahl);
  void OnItemchangedListe(int zeile) { WaehleZeile(z, zeile); }
  void OnSelchangeArt() { ::OnSelchangeArt(z); }
  void OnSelchangeAusloesung() { ::OnSelchangeAusloesung(z); }
  Uebernahme OnPropsUebernehmen();
  void OnEigenschaftLoeschen();
  void OnFrei();
  void OnKeineKollision();
  // Enter: the same as "Beenden".
  void OnOK() { OnCancel(); }
  void OnCancel();
  // The view is going: the closing steps with wParam 1.
  void Schliessen();
  bool Geschlossen() const { return geschlossen_; }

  Eigenschaftszustand z;
  std::vector<Baumeintrag> Baum;
  // The tree item table: the element of each item, room for the station's bodies and components.
  Feld<Elementverweis> Baumtabelle;
  int Baumauswahl = -1;
  std::string Stationstitel;  // text 1010
  Eigenschaftsbesitzer* Besitzer = nullptr;

  // Items the tree item table has room for (bodies plus components).
  int Baumraum() const;
  int Bild(Elementverweis element) const;

 private:
  void Schliesse(int wParam);
  void Markiere(Elementverweis element, int an);
  void AktualisiereBilder();
  void FuegeEin(Elementverweis element, int eltern, int tiefe, std::vector<char>& besucht);
  void NachAenderung();
  bool geschlossen_ = false;
};

// Removes every property but the actuators from the element and, for a
// component, from its members; each removed signal goes too. Returns the
// number removed.
int EntferneNichtAktoren(int station, Elementverweis element);
