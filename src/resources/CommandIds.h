#pragma once
// Command ids of the main frame's menus and tool bar, control ids of the
// tool bar and the ids of the docking bars.

namespace Cmd {
// Project and station commands.
inline constexpr int NeuesProjekt = 32779;
inline constexpr int ProjektSchliessen = 32782;
inline constexpr int ProjektOeffnen = 32783;
inline constexpr int ProjektSpeichern = 32781;
inline constexpr int ProjektSpeichernUnter = 32784;
inline constexpr int ProjektUmbenennen = 32787;
inline constexpr int ProjektLoeschen = 32786;
inline constexpr int ProjektHinzufuegen = 32891;
inline constexpr int StationEinfuegen = 32777;
inline constexpr int StationLoeschen = 32778;
inline constexpr int Recent1 = 57616;  // first recent-project entry
inline constexpr int DateiSpeichern = 57603;
inline constexpr int DruckerEinrichtung = 57606;
inline constexpr int Drucken = 57607;
inline constexpr int Seitenansicht = 57609;
inline constexpr int NachrichtSenden = 57612;
inline constexpr int Beenden = 57665;

// Edit popup of the station windows.
inline constexpr int Rueckgaengig = 57643;
inline constexpr int Ausschneiden = 57635;
inline constexpr int Kopieren = 57634;
inline constexpr int Einfuegen = 57637;
inline constexpr int InhalteEinfuegen = 57639;
inline constexpr int AllesMarkieren = 57642;
inline constexpr int Suchen = 57636;
inline constexpr int Weitersuchen = 57640;
inline constexpr int Ersetzen = 57641;

// Run popup.
inline constexpr int Starten = 32790;
inline constexpr int StartenKnopf = 32869;
inline constexpr int Anhalten = 32776;
inline constexpr int AnhaltenKnopf = 32870;
inline constexpr int Zuruecksetzen = 32837;
inline constexpr int Pause = 32874;
inline constexpr int Drahtmodell = 32879;
inline constexpr int SimulationEditieren = 32911;
inline constexpr int Schnittstellenplatz = 32884;  // tool-bar slot of the link combo box

// View popup.
inline constexpr int Symbolleiste = 59392;
inline constexpr int Statusleiste = 59393;
inline constexpr int TeileUndKomponenten = 32823;
inline constexpr int Strukturansicht = 32836;
inline constexpr int DialogeWaehlen = 32771;
inline constexpr int Verdrahtung = 32772;
inline constexpr int Sonderbausteine = 32801;
// No handler takes these two: the items stay disabled.
inline constexpr int UebergabestellenAnzeigen = 32892;
inline constexpr int UebergabestellenBearbeiten = 32894;
inline constexpr int FlaechenMarkieren = 32875;

// Window popup.
inline constexpr int Ueberlappend = 57650;
inline constexpr int Nebeneinander = 57651;
inline constexpr int SymboleAnordnen = 57649;

// Extras and help.
inline constexpr int Anpassen = 32840;
inline constexpr int OpcDcom = 32885;
inline constexpr int Kollision = 32886;
inline constexpr int Hilfethemen = 57667;
inline constexpr int Info = 57664;
inline constexpr int Kontexthilfe = 57669;
}  // namespace Cmd

namespace Ctl {
inline constexpr int Schnittstellenauswahl = 151;  // link combo box of the tool bar
}

namespace Bar {
inline constexpr int Katalog = 125;
inline constexpr int Struktur = 126;
inline constexpr int Werkzeuge = 127;
inline constexpr int Interface = 128;  // + station
inline constexpr int Roboter = 144;    // + station
}  // namespace Bar
