#pragma once
// The structure tree of a station's scene: the mounting hierarchy under the
// root "Welt", the context menu it offers, and what a selection, the Delete
// key and a drop do to the station's scene view.

#include <string>

#include "model/Feld.h"
#include "model/Kapazitaeten.h"
#include "simwindow/Kontextmenue.h"
#include "simwindow/Leistenansicht.h"

inline constexpr const char* Weltname = "Welt";
inline constexpr int StrukturbildWelt = 30;
inline constexpr int StrukturbildKoerper = 2;
inline constexpr int StrukturbildKomponente = 17;
inline constexpr int StrukturbildGewaehlt = 16;

struct Struktureintrag {
  Elementverweis Verweis = KeinVerweis;  // -1 for the root
  int Eltern = -1;                       // entry of the parent item; -1 for the root
  int Bild = StrukturbildWelt;
};

// The items in insertion order: parents before children, each level's
// bodies in index order before its components in index order.
struct Strukturinhalt {
  Feld<Struktureintrag> Eintraege;
  int Anzahl = 0;
  int Auswahl = -1;  // the entry of the view's current element, -1 none
  const Struktureintrag& operator[](int i) const { return Eintraege[i]; }
};

// Rebuilds the items of the station (-1: only "Welt"); the view, when there
// is one, lists free elements under their base's topmost owner and names the
// item to select. False, after "CreateItems:1" was reported, when the
// entries cannot be had: the tree stays empty.
bool ErzeugeStruktureintraege(int station, Leistenansicht* ansicht, Strukturinhalt& inhalt);

// The item's text: "Welt", a body's name or a component's shown name.
std::string Eintragstext(int station, const Struktureintrag& eintrag);

// --- context menu ---
// The menu for the tree's selected entry (-1 none): 196 on the root, 192 on
// an element, no menu (0) when none is offered. rechteTaste: opened by the
// right button, which works only while the scene is being edited.
Kontextmenue ErmittleStrukturmenue(int station, Leistenansicht* ansicht, int gewaehlterEintrag, bool rechteTaste);

// --- selection, Delete, drop ---
// The tree selected entry neu (-1 none): the view's selection follows.
void WaehleEintrag(int station, const Strukturinhalt& inhalt, int neu, Leistenansicht* ansicht, int& gewaehlterEintrag);

std::string Loeschfrage(const std::string& eintragstext);
// The Delete key on an item: asks, and on OK the view deletes its selection.
void LoescheEintrag(const std::string& eintragstext, Leistenansicht* ansicht, int gewaehlterEintrag);

// Whether the entry lies in the branch under (or at) the top entry.
bool LiegtImZweig(const Strukturinhalt& inhalt, int eintrag, int oben);
// Drops entry gezogen on entry ziel: the element is mounted on the target's
// element keeping its world pose. False when nothing changed (onto itself
// or its own branch, or no view).
bool LegeAb(const Strukturinhalt& inhalt, int gezogen, int ziel, Leistenansicht* ansicht);
