#pragma once
// Mouse and keyboard read as device state tables, independent of which
// window gets the messages. One input source stands for the physical mouse
// and keyboard; the window system side feeds it (see ui/DirectInputQt.h).
// Every window that wants the mouse holds its own device on that source and
// acquires it while it is in charge of the mouse.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

using DIRESULT = int32_t;

inline constexpr DIRESULT DI_OK = 0;
inline constexpr DIRESULT DIERR_OTHERAPPHASPRIO = static_cast<DIRESULT>(0x80070005u);
inline constexpr DIRESULT DIERR_NOTACQUIRED = static_cast<DIRESULT>(0x8007000Cu);
inline constexpr DIRESULT DIERR_NOTINITIALIZED = static_cast<DIRESULT>(0x80070015u);
inline constexpr DIRESULT DIERR_INPUTLOST = static_cast<DIRESULT>(0x8007001Eu);
inline constexpr DIRESULT DIERR_INVALIDPARAM = static_cast<DIRESULT>(0x80070057u);

inline constexpr bool DiErfolg(DIRESULT r) { return r >= 0; }

// The 8-button mouse data format: x, y, wheel, then one byte per button
// (high bit set = pressed; first button = left).
struct DIMOUSESTATE2 {
  int32_t lX = 0;
  int32_t lY = 0;
  int32_t lZ = 0;
  uint8_t rgbButtons[8] = {};
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

inline constexpr int MausTasten = 8;
inline constexpr int TastaturTabelle = 256;
inline constexpr uint8_t Gedrueckt = 0x80;
// A wheel notch counts this many units.
inline constexpr int RadRaste = 120;
// How often a read that failed tries to get its device back before it
// gives up for this call.
inline constexpr int MaxNeuerfassungen = 4;

// Keyboard table indexes (scan codes of the standard keyboard).
enum Tastencode : uint8_t {
  DIK_ESCAPE = 0x01,
  DIK_1 = 0x02,
  DIK_2,
  DIK_3,
  DIK_4,
  DIK_5,
  DIK_6,
  DIK_7,
  DIK_8,
  DIK_9,
  DIK_0,
  DIK_MINUS = 0x0C,
  DIK_EQUALS = 0x0D,
  DIK_BACK = 0x0E,
  DIK_TAB = 0x0F,
  DIK_Q = 0x10,
  DIK_W,
  DIK_E,
  DIK_R,
  DIK_T,
  DIK_Y,
  DIK_U,
  DIK_I,
  DIK_O,
  DIK_P,
  DIK_LBRACKET = 0x1A,
  DIK_RBRACKET = 0x1B,
  DIK_RETURN = 0x1C,
  DIK_LCONTROL = 0x1D,
  DIK_A = 0x1E,
  DIK_S,
  DIK_D,
  DIK_F,
  DIK_G,
  DIK_H,
  DIK_J,
  DIK_K,
  DIK_L,
  DIK_SEMICOLON = 0x27,
  DIK_APOSTROPHE = 0x28,
  DIK_GRAVE = 0x29,
  DIK_LSHIFT = 0x2A,
  DIK_BACKSLASH = 0x2B,
  DIK_Z = 0x2C,
  DIK_X,
  DIK_C,
  DIK_V,
  DIK_B,
  DIK_N,
  DIK_M,
  DIK_COMMA = 0x33,
  DIK_PERIOD = 0x34,
  DIK_SLASH = 0x35,
  DIK_RSHIFT = 0x36,
  DIK_MULTIPLY = 0x37,
  DIK_LMENU = 0x38,
  DIK_SPACE = 0x39,
  DIK_CAPITAL = 0x3A,
  DIK_F1 = 0x3B,
  DIK_F2,
  DIK_F3,
  DIK_F4,
  DIK_F5,
  DIK_F6,
  DIK_F7,
  DIK_F8,
  DIK_F9,
  DIK_F10,
  DIK_NUMLOCK = 0x45,
  DIK_SCROLL = 0x46,
  DIK_NUMPAD7 = 0x47,
  DIK_NUMPAD8,
  DIK_NUMPAD9,
  DIK_SUBTRACT,
  DIK_NUMPAD4,
  DIK_NUMPAD5,
  DIK_NUMPAD6,
  DIK_ADD,
  DIK_NUMPAD1,
  DIK_NUMPAD2,
  DIK_NUMPAD3,
  DIK_NUMPAD0,
  DIK_DECIMAL,
  DIK_F11 = 0x57,
  DIK_F12 = 0x58,
  DIK_NUMPADENTER = 0x9C,
  DIK_RCONTROL = 0x9D,
  DIK_DIVIDE = 0xB5,
  DIK_RMENU = 0xB8,
  DIK_PAUSE = 0xC5,
  DIK_HOME = 0xC7,
  DIK_UP = 0xC8,
  DIK_PRIOR = 0xC9,
  DIK_LEFT = 0xCB,
  DIK_RIGHT = 0xCD,
  DIK_END = 0xCF,
  DIK_DOWN = 0xD0,
  DIK_NEXT = 0xD1,
  DIK_INSERT = 0xD2,
  DIK_DELETE = 0xD3,
  DIK_LWIN = 0xDB,
  DIK_RWIN = 0xDC,
  DIK_APPS = 0xDD,
};

// The physical mouse and keyboard as the window system reports them.
// Motion counts only while the program is in the foreground.
class Eingabequelle {
 public:
  void Zuruecksetzen();

  void MausBewegt(int dx, int dy);
  void RadGedreht(int einheiten);
  void MausTaste(int taste, bool gedrueckt);
  void Taste(int code, bool gedrueckt);
  // Leaving the foreground releases every key and button and makes every
  // acquired device lost.
  void Vordergrund(bool aktiv);

  bool IstImVordergrund() const { return m_vordergrund; }
  // Raised each time the program leaves the foreground.
  uint32_t Fokusgeneration() const { return m_generation; }
  // Raw counters since the start, wrapping.
  uint32_t X() const { return m_x; }
  uint32_t Y() const { return m_y; }
  uint32_t Z() const { return m_z; }
  bool TasteGedrueckt(int taste) const;
  const std::array<uint8_t, TastaturTabelle>& Tastatur() const { return m_tasten; }

 private:
  bool m_vordergrund = true;
  uint32_t m_generation = 0;
  uint32_t m_x = 0, m_y = 0, m_z = 0;
  std::array<bool, MausTasten> m_maustasten{};
  std::array<uint8_t, TastaturTabelle> m_tasten{};
};

// The one source of this program.
Eingabequelle& Systemeingabe();

// What the wrappers need of a device: the acquire / read protocol.
class IEingabegeraet {
 public:
  virtual ~IEingabegeraet() = default;
  virtual DIRESULT Acquire() = 0;
  virtual DIRESULT Unacquire() = 0;
  // size must be the device's data format: 20 bytes for the mouse, 256
  // for the keyboard.
  virtual DIRESULT GetDeviceState(std::size_t size, void* data) = 0;
};

enum class Geraeteart { Maus, Tastatur };

// The input object that hands out devices; fenster names the window whose
// foreground state the device follows (must not be null).
class IEingabeobjekt {
 public:
  virtual ~IEingabeobjekt() = default;
  virtual DIRESULT CreateDevice(Geraeteart art, const void* fenster, std::unique_ptr<IEingabegeraet>& geraet) = 0;
};

// Devices on a source. A device reads zero motion for what happened while it
// was not acquired.
std::unique_ptr<IEingabeobjekt> ErzeugeQuellenobjekt(Eingabequelle& quelle);

// Where CreateDevice gets its input object; the default serves devices on
// Systemeingabe(). Tests put a scripted one in; an empty function restores
// the default.
using Eingabefabrik = std::function<DIRESULT(std::unique_ptr<IEingabeobjekt>&)>;
void SetzeEingabefabrik(Eingabefabrik fabrik);

// What the mouse and the keyboard share: one input object, one device and
// the acquire protocol on it.
class CDInputDevice {
 public:
  CDInputDevice(const CDInputDevice&) = delete;
  CDInputDevice& operator=(const CDInputDevice&) = delete;

  bool HatGeraet() const { return m_geraet != nullptr; }
  DIRESULT Acquire();
  DIRESULT Unacquire();
  // Unacquires and releases the device, then the input object.
  void OnDestroy();

 protected:
  explicit CDInputDevice(Geraeteart art) : m_art(art) {}
  ~CDInputDevice() { OnDestroy(); }

  // 0 on success, else the first failing result; nothing is kept then.
  DIRESULT Erzeuge(const void* fenster);
  // One read into data. A failed read leaves data cleared, tries to get
  // the device back a bounded number of times and hands the read's
  // failure on.
  DIRESULT Lies(std::size_t size, void* data);

 private:
  Geraeteart m_art;
  std::unique_ptr<IEingabeobjekt> m_objekt;
  std::unique_ptr<IEingabegeraet> m_geraet;
};

// The system mouse of a window: movement and wheel since the previous read.
class CDInputMouse : public CDInputDevice {
 public:
  CDInputMouse() : CDInputDevice(Geraeteart::Maus) {}

  DIRESULT CreateDevice(const void* fenster);

  // Afterwards Zustand() holds the motion since the previous successful
  // read and the buttons' current state. A read that fails leaves zero
  // motion and released buttons and keeps the previous values, so the
  // next good read does not jump.
  DIRESULT ReadMouseDelta();
  const DIMOUSESTATE2& Zustand() const { return m_zustand; }
  bool Taste(int taste) const { return taste >= 0 && taste < MausTasten && (m_zustand.rgbButtons[taste] & Gedrueckt); }

 private:
  DIMOUSESTATE2 m_zustand;
  int32_t m_vorherX = 0, m_vorherY = 0, m_vorherZ = 0;
};

// The keyboard of a window as a table of 256 keys (high bit = pressed).
class CDInputKeyboard : public CDInputDevice {
 public:
  CDInputKeyboard() : CDInputDevice(Geraeteart::Tastatur) {}

  DIRESULT CreateDevice(const void* fenster);
  // A failed read leaves every key released.
  DIRESULT ReadKeyboard();
  const std::array<uint8_t, TastaturTabelle>& Zustand() const { return m_tasten; }
  bool Taste(int code) const {
    return code >= 0 && code < TastaturTabelle && (m_tasten[static_cast<std::size_t>(code)] & Gedrueckt);
  }

 private:
  std::array<uint8_t, TastaturTabelle> m_tasten{};
};
