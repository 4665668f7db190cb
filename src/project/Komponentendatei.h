#pragma once
// Component files (".cmp"): one component with every body and component
// below it, their properties and the bodies' subset textures, so that it can
// be inserted into any station. User components are saved as
// "<program folder>/MyComponents/U%08x.cmp"; shipped ones lie in
// "<program folder>/Components".

#include <string>
#include <vector>

#include "model/SceneRecords.h"

namespace projekt {

// What the scene window hands over for saving: copies of the bodies (Index =
// their station index) and of the components (Index = their station
// reference with bit 28), the component to save among them, and the group
// symbol. References inside still name station elements.
struct Komponentenpuffer {
  std::vector<Koerperdaten> Koerper;
  std::vector<Komponentendaten> Komponenten;
  int Symbol = 0;
};

std::string Komponentendateiname(int laufnummer);  // "U0000001a.cmp"
std::string Benutzerkomponentenordner();           // <program folder>/MyComponents
std::string Benutzertexturordner();                // <program folder>/MyTexture

// Writes the buffer as the next user component file, renumbering every
// reference to the file's own numbers (references to elements outside the
// buffer become -1), with signal keys -1, and copies the textures used into
// "MyTexture". The running number is increased in any case. False when the
// file could not be written (reported).
bool SpeicherKomponente(Komponentenpuffer& puffer, const Komponentendaten& komponente, int& laufnummer,
                        std::string* geschrieben = nullptr);

// Line readers. A missing line gives a record of empty texts and zeros.
void LadeKoerper(int n, const std::string& datei, Koerperdaten& k);
// False when the member list could not be allocated (reported).
bool AdKompToForm(int n, const std::string& datei, Komponentendaten& k, int zielstation);
// Appends the file's properties to the station's elements, owners shifted by
// the offsets; lines naming no element of the station are passed over.
int LadeKomponenteneigenschaften(const std::string& datei, int station, int koerperVersatz, int komponentenVersatz);
// The texture lines into the preview's bodies (indexes as stored).
int LadeVorschautexturen(const std::string& datei, std::vector<Koerperdaten>& vorschau);
// The texture lines into the station's bodies (index + offset); textures not
// yet in the project are copied into its texture folder from "MyTexture"
// (user component) or "Texture" (shipped component) and registered.
int UebernehmeTexturen(const std::string& datei, int station, int koerperVersatz, bool ausBenutzerordner);

// Whether that many bodies and components still fit into the station; a
// German message says why not.
bool PasstInStation(int station, long long koerper, long long komponenten);

// Inserts the whole file at the end of the station's arrays: the records, the
// references shifted by the counts before the insert (a reference shifted
// out of range becomes -1), the properties, the textures and, through the
// scene service, the meshes (unless meshesBauen is false). Returns the index of the inserted top component
// (the one without owner), -1 when nothing was inserted (a German message
// says why when the station has no room).
int FuegeKomponenteEin(const std::string& datei, int station, bool ausBenutzerordner, bool meshesBauen = true);

}  // namespace projekt
