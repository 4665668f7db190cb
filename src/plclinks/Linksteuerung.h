#pragma once
// Start and Stop of every station's PLC link, the project-wide default link
// kind and the two exchange timers (4: WinSPS-S7, PLCSIM and S7 Ethernet
// every 100 ms; 6: OPC DA at the OPC refresh period).

#include <string>

inline constexpr const char* LinkSoftSPS = "SoftSPS";
inline constexpr const char* LinkWinSPS = "WinSPS ©";
inline constexpr const char* LinkPLCSim = "PLCSim ©";
inline constexpr const char* LinkEthernet = "Ethernet";
inline constexpr const char* LinkDefault = "Default";
inline constexpr const char* Linkmeldungstitel = "Simulation Korvanta";
inline constexpr const char* MeldungDefaultBelegt =
    "Simulationsschnittstelle der Station %d\nist bereits belegt durch eine andere Station!";
inline constexpr const char* MeldungOPCFehlt = "Verbindung zum OPC © Server konnte\nnicht hergestellt werden !";
inline constexpr const char* TextVerbindeMit = "Connecting to ";

inline constexpr int TimerAustausch = 4;
inline constexpr int TimerOPC = 6;
inline constexpr int AustauschperiodeMs = 100;

// The owner of the link timers in the timer service.
const void* Zeitgeberbesitzer();

enum class Linkart { SoftSPS, WinSPS, PLCSim, Ethernet, OPCStandard, OPCName };
// The station's link with "Default" resolved through the default kind.
Linkart LinkartDerStation(int station);

// Default kind from the combo box's text; 1 when the choice needs the STL
// editors closed or kept, see the implementation.
int SetzeStandardSchnittstelle();
void StarteSoftSPS(int station);
bool OnStarten();
void OnAnhalten();
void OnTimer(int id);
// The OPC exchange period in ms, as the project carries it.
int OPCRefresh();
// Puts the links' own state back (tests).
void SetzeLinksZurueck();
