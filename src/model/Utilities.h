#pragma once
// Free routines every subsystem shares: the one report of a failed
// allocation, rounding in single precision, number and text conversions,
// folder trees, the serial ports and network computers to offer, texture
// name lookups and resetting the run-time state of bodies and components.
//
// The project texture list itself (SucheProjektTexture,
// ProjektTextureInsertName) lives with the project files (project/Texturlisten.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/Kapazitaeten.h"
#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"

struct Texturliste;

// --- Failure report ---------------------------------------------------------

inline constexpr const char* SpeicherfehlerTitel = "Fehlermeldung";
inline constexpr const char* SpeicherfehlerText = "Benötigter Speicher nicht zugeteilt in:";

// Code 1 shows "Benötigter Speicher nicht zugeteilt in:", two line breaks and
// the tag ("CreateKugelMesh:2") in a box captioned "Fehlermeldung" through
// the message service; any other code shows nothing. The caller then returns
// its own failure value.
void MeldeSpeicherfehler(std::uint16_t code, const char* tag);

// --- Rounding (single precision) -------------------------------------------

// trunc(sign(x) * 0.5 + 10^n * x) / 10^n; 0 gives 0. Where 10^n * x leaves
// the 32-bit range the float has no such decimals anyway and x comes back
// unchanged.
float Runde(float x, int n);
inline float RundeGanzzahl(float x) { return Runde(x, 0); }
inline float RundeEineStelle(float x) { return Runde(x, 1); }
inline float RundeZweiStellen(float x) { return Runde(x, 2); }
inline float RundeFuenfStellen(float x) { return Runde(x, 5); }
D3DXVECTOR3 RundeVektor(const D3DXVECTOR3& v, int n);
inline D3DXVECTOR3 RundeVektorZweiStellen(const D3DXVECTOR3& v) { return RundeVektor(v, 2); }

// --- Numbers and texts -----------------------------------------------------

// Arc cosine in radians of x clamped to -1 ... 1.
float ArcCosBegrenzt(float x);
// -1, 0 or 1.
float Vorzeichen(float x);
// Sum of 2^j for every '1' j places before the end; other characters add
// nothing; places from 32 on fall outside the 32-bit result.
std::int32_t BinTextZuZahl(std::string_view text);
// "0x" anywhere: the characters after the first two as hex digits (a
// character that is none counts -1), summed modulo 2^32 without range check.
// Otherwise the leading decimal integer; unless low and high are both -1, a
// value outside low ... high gives 0.
std::int32_t HexTextZuZahl(std::string_view text, std::int32_t low, std::int32_t high);
// Base 2 (a negative value as its 32-bit two's complement), "0"-padded to
// at least width digits.
std::string ZahlZuBinText(std::int32_t value, int width);
// "0x" and upper-case base-16 digits, "0"-padded to at least width digits.
std::string ZahlZuHexText(std::int32_t value, int width);
// For numeric edit fields: ',' -> '.', blanks removed; a text of only '-',
// '.' and digits becomes its value in single precision printed "%.2f "
// (note the trailing blank); anything else gives "0.00".
std::string NormiereZahlText(std::string_view text);
// The characters in reverse order (a UTF-8 sequence stays one character).
std::string KehreStringUm(std::string_view text);

// --- Folders ---------------------------------------------------------------

// Copies the files and subfolders of source into target; false on any failure.
bool KopiereVerzeichnis(const std::filesystem::path& source, const std::filesystem::path& target);
// Removes folder with its content, only when it lies strictly below base
// (the folder it is meant to be in: the projects folder, the component
// catalogue ...); false when refused or when it failed.
bool LoescheVerzeichnis(const std::filesystem::path& folder, const std::filesystem::path& base);

// --- Lists -----------------------------------------------------------------

// Fills Anwendungsdaten.ComPorts with the serial devices of devFolder that
// can be opened or are busy: ttyS* with a real UART behind it, then ttyUSB*
// and ttyACM*, each by number; at most MaxComPorts. The texts are the device
// paths ("/dev/ttyUSB0"), which the serial links open.
void ErmittleComPorts(const std::filesystem::path& devFolder = "/dev");
// Fills Anwendungsdaten.Netzwerkrechner / Netzwerkadressen. There is no
// domain browsing here: the list holds this computer with its first IPv4
// address ("127.0.0.1" when its name does not resolve).
void ErmittleNetzwerkRechner();

// --- Textures --------------------------------------------------------------

// Index of name in the list (letter case ignored), -1 for an empty name or
// list or when absent.
int SucheTexture(const Texturliste& liste, std::string_view name);
int SucheSystemTexture(std::string_view name);
// 1 when a texture slot of any body of any station holds the name.
int IstTextureBenutzt(std::string_view name);
// Non-empty texture slots of the body; 0 without a slot block.
int ZaehleKoerperTexturen(const Koerperdaten& body);

// --- Elements --------------------------------------------------------------

// Clears the run-time state of a body and resets its first property.
void SetzeKoerperZurueck(Koerperdaten& body);
// The same for a component and, recursively, its members in station s.
void SetzeKomponenteZurueck(Komponentendaten& component, int station);
// 1 when the element is a member of a pile of the station.
int IstImStapel(int station, Elementverweis element);
