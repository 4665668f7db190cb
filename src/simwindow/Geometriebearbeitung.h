#pragma once
// The smaller editing commands of a scene window: the geometry-and-pose
// dialog, the active base and the transformation into it, docking at the
// nearest neighbour, the background and grid colours and face textures.
#include "model/Kapazitaeten.h"

class Szenenbearbeitung;

inline constexpr const char* ZirkelbezugText =
    "Zirkelbezug nicht möglich !\nDie Körper verweisen jeweils auf den anderen !";
inline constexpr const char* BitmapVergebenText = "Bitmapname bereits im Projekt vergeben !";
inline constexpr const char* BitmapTitel = "Bitmap für Textur wählen ...";

// "Geometrie und Lage ..." (32824).
void BearbeiteGeometrie(Szenenbearbeitung& b);
// 32832 and 32834.
void SetzeAuswahlAlsBasis(Szenenbearbeitung& b);
void SetzeWeltAlsBasis(Szenenbearbeitung& b);
// Whether mounting the element on the base would close a loop of bases.
bool Zirkelbezug(int station, Elementverweis element, Elementverweis basis);
// "Teile in aktive Basis transformieren" (32835): false when refused.
bool TransformiereInAktiveBasis(Szenenbearbeitung& b);
// Mounts the element on the base (-1 the world) keeping its world pose, the
// pose and its start copy relative to the base, angles below 360.
void SetzeBasisMitLage(Szenenbearbeitung& b, Elementverweis element, Elementverweis basis);
// Docking commands 32854 to 32859: +X, -X, +Y, -Y, +Z, -Z.
void DockeAnNachbar(Szenenbearbeitung& b, int befehl);
void AendereHintergrundfarbe(Szenenbearbeitung& b);
void AendereGitterfarbe(Szenenbearbeitung& b);
// "Fläche mit Textur belegen ..." (32876) and "Textur löschen" (32877).
bool BelegeFlaecheMitTextur(Szenenbearbeitung& b);
void LoescheFlaechenTextur(Szenenbearbeitung& b);
