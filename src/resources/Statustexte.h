/*
 * Maps a command id to its German status-bar prompt through one switch. The result points to a
 * string literal, so it stays valid for the whole run and must not be freed.
 */
#pragma once
// What the status bar says while a menu entry is highlighted; commands
// without a prompt leave "Bereit" standing.
#include "resources/CommandIds.h"

inline constexpr const char* Bereittext = "Bereit";

inline const char* Statuszeilentext(int befehl) {
  switch (befehl) {
    case Cmd::NeuesProjekt:
      return "Erstellt ein neues Projekt.";
    case Cmd::ProjektOeffnen:
      return "Öffnet ein bestehendes Projekt.";
    case Cmd::ProjektSchliessen:
      return "Schliesst ein geöffnetes Projekt.";
    case Cmd::ProjektSpeichern:
      return "Speichert das aktuelle Projekt.";
    case Cmd::ProjektSpeichernUnter:
      return "Speichert das aktuelle Projekt unter einem anderen Namen.";
    case Cmd::ProjektUmbenennen:
      return "Benennt ein bestehendes Projekt um.";
    case Cmd::ProjektLoeschen:
      return "Löscht ein bestehendes Projekt.";
    case Cmd::ProjektHinzufuegen:
      return "Fügt dem bestehenden Projekt ein vorhandenes hinzu.";
    case Cmd::StationEinfuegen:
      return "Fügt eine neue Station in das Projekt ein.";
    case Cmd::StationLoeschen:
      return "Löscht eine Station aus dem Projekt.";
    // The prompts hang on StartenKnopf (32869) and AnhaltenKnopf (32870). Starten (32790) and
    // Anhalten (32776) are separate ids and reach the default branch.
    case Cmd::StartenKnopf:
      return "Startet SPS-Programm";
    case Cmd::AnhaltenKnopf:
      return "Stopt SPS-Programm";
    case Cmd::Kollision:
      return "Kollisionsparameter ändern";
    // Unknown ids land here too, so the caller gets a valid pointer for any number, never null.
    default:
      return "";
  }
}
