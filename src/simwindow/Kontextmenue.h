#pragma once
// Which context menu a scene view shows and which of its items are enabled:
// menu 196 on the empty scene, 267 on a chosen texture face, 192 on a
// selection (with its docking submenu).
#include <string>
#include <vector>

struct Menueeintrag {
  int Id = 0;  // 0: the docking submenu
  std::string Text;
  bool Aktiv = true;
  std::vector<Menueeintrag> Untermenue;
};

struct Kontextmenue {
  int Menue = 0;  // 192, 196 or 267
  std::vector<Menueeintrag> Eintraege;
  // The item of an id (also in the submenu), nullptr when absent.
  const Menueeintrag* Eintrag(int id) const;
  const Menueeintrag* Andocken() const;
};

// What the view knows of its selection when the menu opens.
struct Kontextlage {
  int AusgewaehlteKoerper = 0;
  bool Texturkoerper = false;        // a texture face is chosen
  bool FlaecheHatTextur = false;     // ... and it has a texture
  bool TeileMarkieren = false;       // mark-parts mode
  bool Messen = false;               // measuring on
  bool GehoertZuKomponente = false;  // the picked body has an owning component
  bool GanzeKomponente = false;      // its whole component is selected
  bool KomponenteIstBasis = false;   // the picked body's owning component is the active base
  bool KomponenteFreiOderAufgelegt = false;
  bool KoerperIstBasis = false;  // the picked body is the active base
  bool KoerperFreiOderAufgelegt = false;
  // In the scene object's order +X, +Y, +Z, -X, -Y, -Z; the docking submenu lists +X, -X, +Y, -Y, +Z, -Z.
  float Abstaende[6] = {20000, 20000, 20000, 20000, 20000, 20000};
};

Kontextmenue BaueKontextmenue(const Kontextlage& lage);
