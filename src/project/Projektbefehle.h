#pragma once
// The project commands of the main frame's menu "&Datei": new, open, close,
// save, save as, rename, delete and add a project. Each keeps one order:
// first the open project's windows and links are retired, then files are
// deleted or copied, then the project name and folder are set, then the
// project is read and its windows reopened. Windows, bars and dialogs are
// reached through Oberflaeche(), the system's file dialogs through the file
// chooser service, questions through the message boxes.

#include <string>

namespace projekt {

// Closes the open project. frage != 0: the project is saved first, with the
// save question only when it is modified, and after a save the installation
// file and the window layout are written too; frage == 0 saves nothing.
// Also what the main frame runs when its window is closed.
void SchliesseProjekt(int frage);

void NeuesProjekt();
void OeffneProjekt();
// "Projekt speichern": 1 when everything was written.
int ProjektSpeichern();
void ProjektSpeichernUnter();
void ProjektUmbenennen();
void ProjektLoeschen();
// "Projekt hinzufügen ...": appends the stations of another project.
void ProjektHinzufuegen();

// The main window's title for the open project (or none).
std::string Fenstertitel();

// Runs the command of a menu id of the project and station commands ("Station
// löschen ..." stays the main frame's: its dialog deletes through
// LoescheStation). False for another id.
bool FuehreProjektbefehlAus(int befehl);

inline constexpr const char* Produkttitel = "Simulation Korvanta 2.0";
inline constexpr const char* ProjektfilterText = "Korvanta Projektdatei (*.prj)|*.prj||";
inline constexpr const char* BackupfilterText = "Korvanta Projektdatei (*.prj)|*.prj|Backups (*.bak)|*.bak||";
inline constexpr const char* OeffnenTitel =
    "Projekt \xC3\xB6"
    "ffnen ...";
inline constexpr const char* SpeichernUnterTitel = "Projekt speichern unter ...";
inline constexpr const char* UmbenennenTitel = "Bitte umzubenennendes Projekt w\xC3\xA4hlen ...";
inline constexpr const char* LoeschenTitel = "Bitte zu l\xC3\xB6schendes Projekt w\xC3\xA4hlen ...";
inline constexpr const char* OffenVorhandenText =
    "Projektname bereits vorhanden und ge\xC3\xB6"
    "ffnet !\n\nSoll das aktuelle Projekt geschlossen und gel\xC3\xB6scht "
    "werden ?";
inline constexpr const char* VorhandenText =
    "Projektname bereits vorhanden !\n\nSoll das vorhandene Projekt gel\xC3\xB6scht werden ?";
// "Projekt " + name + " bereits geöffnet ! ..."
std::string NeuLadenText(const std::string& name);
// "Projekt " + name + "\nnicht vorhanden oder Projektdatei fehlerhaft !"
std::string NichtLesbarText(const std::string& name);

}  // namespace projekt
