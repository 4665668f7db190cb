#pragma once
// Upkeep of the component and mesh-file catalogues: renaming groups and
// entries, moving entries into other groups, group symbols, deleting entries
// with their files and importing mesh files. Each operation changes the two
// tables and the catalogue folders together. A refusal shows its message and
// changes nothing; a file operation that fails is reported with the file's
// name, and everything done before it, the tables included, is undone.
// Deletes stay strictly below their catalogue folder and remove links
// instead of following them.
//
// Names are the tree's texts (UTF-8); every operation returns 1 when the
// change was made and 0 when it was refused or failed. The tree follows a
// change only when it was made.
#include <string>

#include "platform/services/Services.h"

// What a new group gets as its symbol.
inline constexpr int NeueKomponentengruppeSymbol = 15;
// Longest name a group or entry may be given (the files' 64-byte buffers).
inline constexpr int MaxKatalognamenlaenge = 63;

enum class Katalogart { Komponenten = 1, CadFiles = 2 };

// A typed name, trimmed of white space at both ends; false (with a message)
// when it is empty, longer than MaxKatalognamenlaenge, holds "/", "\", "#",
// "..", control characters or characters the files' code page lacks.
bool PruefeKatalogname(const std::string& name);
std::string TrimmeKatalogname(const std::string& name);

// Renaming; alt is the label the item had when its renaming began.
int BenenneKomponentengruppeUm(const std::string& alt, const std::string& neu);
int BenenneKomponenteUm(const std::string& gruppe, const std::string& alt, const std::string& neu);
int BenenneCadGruppeUm(const std::string& alt, const std::string& neu);
int BenenneCadFileUm(const std::string& gruppe, const std::string& alt, const std::string& neu);

// Moving an entry into another group of its table (which must exist).
int VerschiebeKomponente(const std::string& quellgruppe, const std::string& bezeichnung, const std::string& zielgruppe);
int VerschiebeCadFile(const std::string& quellgruppe, const std::string& name, const std::string& zielgruppe);

// The move command with the name typed into its dialog. A name of another
// existing group moves the entry there; a new name first appends a group
// (which stays when the move then fails).
struct Gruppenwechsel {
  int Ergebnis = -1;  // -1 nothing to do, 0 refused or failed, 1 moved
  bool NeueGruppe = false;
  std::string Zielgruppe;  // the name as used, trimmed
};
Gruppenwechsel VerschiebeInNeueGruppe(Katalogart art, const std::string& quellgruppe, const std::string& eintrag,
                                      const std::string& eingabe);

// Sets a component group's symbol and writes it into each of its files.
int AendereGruppensymbol(const std::string& gruppe, int symbol);

// The questions of the delete command and the Delete key.
std::string LoeschfrageKomponente(const std::string& bezeichnung);
std::string LoeschfrageCadFile(const std::string& name);

// Deletes a user component's file and entry; a system component is refused.
int LoescheKomponente(const std::string& gruppe, const std::string& bezeichnung);
// Offers every component using the mesh for deletion, then deletes the mesh
// file and its folder in both bases. 1 when the mesh entry went (the tables
// may have lost components also when it returns 0).
int LoescheCadFile(const std::string& gruppe, const std::string& name);

// Rewrites the body lines using mesh alt to neu in every component file;
// with an empty neu asks about each using component instead.
int AktualisiereCadFileVerweise(const std::string& alt, const std::string& neu);

// Imports the mesh file at pfad (with the folder of its title beside it)
// into the user folder of the mesh group.
int ImportiereCadFile(const std::string& gruppe, const std::string& pfad);
// What the import's file chooser is asked for.
FileChooserRequest CadImportAnfrage();
