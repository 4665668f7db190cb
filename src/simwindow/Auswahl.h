#pragma once
// The selection of a station's scene window: the picked body, the marked
// bodies and components, the element a pick resolves to with its members,
// part marking inside components, the rubber band, the tool-tip text and the
// face chosen for texturing. The view owns one and hands it mouse and key
// input; what lies outside the selection (the structure tree, the measuring
// slots, moving to another station, the robots) it reaches through
// Auswahlumgebung.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/ElementRelations.h"
#include "model/SceneRecords.h"

class CD3DrawSystem;
struct Stationsdaten;

// Room of each of the four lists.
inline constexpr int MaxAuswahl = 1024;

// Shown when an addition would pass the room of the lists.
inline constexpr const char* AuswahlZuGrossText =
    "Auswahl überschreitet Anzahl von 1024 Körpern.\n\nVorgang wird abgebrochen !";
inline constexpr const char* LoeschfrageText = "Markierte Objekte löschen ?";

// Up to 1024 body indexes or component references, without gaps.
struct Auswahlliste {
  int Anzahl = 0;
  std::array<std::int32_t, MaxAuswahl> Eintraege{};

  // Position of the entry, -1 when absent.
  int Finde(std::int32_t v) const;
  // False when the list is full.
  bool Anhaengen(std::int32_t v);
  // Removes the entry and closes the gap; false when absent.
  bool Entferne(std::int32_t v);
  void Leeren() { Anzahl = 0; }
  std::int32_t operator[](int i) const { return Eintraege[static_cast<std::size_t>(i)]; }
  const std::int32_t* begin() const { return Eintraege.data(); }
  const std::int32_t* end() const { return Eintraege.data() + Anzahl; }
};

// The positioning tray's two measuring slots and its radio buttons 132 (P)
// and 133 (R).
struct Messslots {
  Elementverweis P = KeinVerweis;  // body to position
  Elementverweis R = KeinVerweis;  // reference body
  bool KnopfP = true;
  bool KnopfR = false;
};

// A double click fills the slot whose button is set and moves the button on;
// without an element or with measuring off both slots empty.
void WaehleMessslot(Messslots& slots, Elementverweis element, bool messen);

// The body that stands for an element when it is picked: the element when
// it is a body, else the first member of the component, followed down
// until it is a body; -1 when there is none.
int ErsterKoerperVon(int station, Elementverweis element);

// What the selection needs of the window around it.
class Auswahlumgebung {
 public:
  virtual ~Auswahlumgebung() = default;
  // A free element assigned to another open station moves there.
  virtual void VerschiebeInZielstation(Elementverweis) {}
  // The structure tree selects the element's item; -1 clears its selection.
  virtual void WaehleImBaum(Elementverweis) {}
  // The measuring palette is shown.
  virtual bool MessenAn() const { return false; }
  // The tray's slots; null while there is no tray.
  virtual Messslots* Messpalette() { return nullptr; }
  virtual void ErneuereMesspalette() {}
  virtual void AktualisiereRoboter(int) {}
};

// What a double click did.
enum class Doppelklickfolge {
  Nichts,   // refused (running, a plate in face marking)
  Flaeche,  // face marking: the texture body changed
  Auswahl,  // the selection was updated
};

// What AktualisiereAuswahl did.
enum class Auswahlfolge {
  Geleert,     // nothing picked: everything cleared
  Verborgen,   // the element is hidden: the pick is dropped
  Abgewaehlt,  // the picked element was selected and is no longer
  Hinzugefuegt,
  Ersetzt,
  Abgelehnt,  // it would pass the room of the lists: nothing changed
};

// How the tool tip follows the mouse.
enum class Tooltipwechsel {
  Entfernen,  // no body under the mouse
  Bleibt,     // the same body as before
  Neu,        // another body: a new tip with Text
};

class Auswahl {
 public:
  explicit Auswahl(int station = -1);

  int Station() const { return station_; }
  void SetzeStation(int station);
  // The scene object whose display fields the selection writes (label,
  // extents, distance element, pressed body, rubber band) and through which
  // it picks; without one the display is left alone and nothing is hit.
  void SetzeSzene(CD3DrawSystem* szene) { szene_ = szene; }
  CD3DrawSystem* Szene() const { return szene_; }
  void SetzeUmgebung(Auswahlumgebung* umgebung) { umgebung_ = umgebung; }

  // ---- operations ------------------------------------------------------------
  // Resolves the element into the current element and its members; the
  // selection and the marks stay. False (current element -1, no members)
  // for no element, or for one with more than MaxAuswahl members.
  bool SelektiereElement(Elementverweis element);
  // Applies the picked body to the selection.
  Auswahlfolge AktualisiereAuswahl();
  // Empties the selection and the current element.
  void LoescheAuswahl();
  // Size of the current element in its own frame.
  D3DXVECTOR3 ErmittleAusdehnung();
  // The extents and their label at the current element in the scene object.
  void ZeigeAusdehnung();

  // Positions in the four lists, -1 when absent.
  int KoerperInAuswahl(int koerper) const { return Koerper.Finde(koerper); }
  int KomponenteInAuswahl(Elementverweis k) const { return Komponenten.Finde(k); }
  int KoerperInElement(int koerper) const { return Mitgliedskoerper.Finde(koerper); }
  int KomponenteInElement(Elementverweis k) const { return Mitgliedskomponenten.Finde(k); }

  // Component levels above the body (its owner counts 1).
  int Ebenen(int koerper) const;

  // ---- input -------------------------------------------------------------------
  // Left button down at (x, y) in a client area of breite x hoehe; returns
  // whether a camera move is pending.
  bool MausGedrueckt(int x, int y, unsigned breite, unsigned hoehe, bool strg);
  // The rubber-band half of a mouse move while the mouse is acquired;
  // returns whether a camera move is pending.
  bool MausBewegt(int x, int y, bool linksUndStrg);
  // Left button up: with Ctrl a band of more than 10 x 10 pixels selects;
  // true when it did.
  bool MausLosgelassen(bool strg, unsigned breite, unsigned hoehe);
  // Every unmarked body whose origin lies inside the rubber band is added.
  void WaehleImRechteck(unsigned breite, unsigned hoehe);
  // The caller has checked the view is ready and no property dialog is open.
  Doppelklickfolge Doppelklick(int x, int y, unsigned breite, unsigned hoehe);
  // Tab key down; true when the depth changed and the selection was redone.
  bool TabGedrueckt(bool shift);
  void TabLosgelassen() { tabGesperrt_ = false; }
  // Delete key: asks and says whether the selection is to be removed.
  bool FrageLoeschen() const;
  // Switches part marking (command 32850); the selection is cleared first.
  void SchalteTeileMarkieren();

  // The tool tip over the body under (x, y).
  Tooltipwechsel MausUeber(int x, int y, unsigned breite, unsigned hoehe, std::string& text);
  std::string ErzeugeTooltipText(int koerper);

  // ---- state -------------------------------------------------------------------
  int GewaehlterKoerper = -1;  // picked body
  Auswahlliste Koerper;
  Auswahlliste Komponenten;
  Elementverweis AktuellesElement = KeinVerweis;
  Auswahlliste Mitgliedskoerper;
  Auswahlliste Mitgliedskomponenten;  // the current element last
  bool TeileMarkieren = false;
  int Markiertiefe = 0;
  bool StrgGehalten = false;
  int Texturkoerper = -1;
  int Texturflaeche = -1;
  int LetzterTooltipkoerper = -1;

 private:
  Stationsdaten* Stationssatz() const;
  // The component owning the element, -1 for none or an invalid element.
  Elementverweis MutterVon(Elementverweis element) const;
  struct Besucht;
  bool ErfasseKomponente(Elementverweis komponente, Besucht& besucht);
  void SetzeMarke(std::int32_t element, int wert);
  void LeereAnzeige();
  // Marks and appends the current element's members; refuses (nothing
  // changed) when they would not fit.
  bool HaengeMitgliederAn(bool meldenBeiUeberlauf);
  void MeldeZuGross() const;
  int Pick(int x, int y, unsigned breite, unsigned hoehe, int& flaeche) const;

  int station_ = -1;
  CD3DrawSystem* szene_ = nullptr;
  Auswahlumgebung* umgebung_ = nullptr;
  Elementbeziehungen beziehungen_;
  bool tabGesperrt_ = false;
  bool zuGross_ = false;  // the last resolution was refused for its size
};
