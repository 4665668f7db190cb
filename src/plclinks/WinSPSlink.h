#pragma once
// The WinSPS-S7 link: the outside soft PLC's peripheral images, reached as
// memory through its library. Start brings its CPU to STOP and starts it,
// timer 4 writes the inputs into its input image and reads the outputs from
// its output image, Stop stops the CPU. On this system the library is not
// there, so a station on "WinSPS ©" gets the start message.

#include <cstdint>

inline constexpr const char* MeldungWinSPSStarten = "Bitte WinSPS © starten und auf\nZielsystem Simulator stellen !";
inline constexpr const char* MeldungWinSPSStop =
    "WinSPS © kann nicht automatisch\nin STOP -Zustand versetzt werden !\n\nBitte manuell in WinSPS zurücksetzen.";
inline constexpr int WinSPSStopVersuche = 5;
inline constexpr int WinSPSWarteMs = 1000;

// The library's six entries; the images are Groesse() bytes each.
class WinSpsLibrary {
 public:
  virtual ~WinSpsLibrary() = default;
  virtual std::uint8_t* S7AG_GetPeriEPtr() = 0;
  virtual std::uint8_t* S7AG_GetPeriAPtr() = 0;
  virtual std::uint8_t S7AG_IstWinSPSS7Vorhanden() = 0;
  virtual std::uint16_t S7AG_GetCPUZustand() = 0;
  virtual void S7AG_Stop() = 0;
  virtual void S7AG_Start(std::uint8_t wert) = 0;
  virtual int Groesse() const = 0;
};

class WinSPSlink {
 public:
  // True when the library was loaded (the combo box then offers "WinSPS ©").
  bool Geladen() const { return m_bibliothek != nullptr; }
  bool Starte(int station);
  void Stoppe();
  void Tausche();

  // nullptr: the system's, where the library is absent.
  void SetzeBibliothek(WinSpsLibrary* b) { m_bibliothek = b; }

 private:
  WinSpsLibrary* m_bibliothek = nullptr;
};

WinSPSlink& TheWinSPSlink();
