#pragma once
// EZ-USB boards and modules as the hardware exchange reaches them: devices
// numbered 0 to 31 over the matching vendor and product ids, named
// "\\.\Ezusb-%d"; a vendor request IN (0xC0, 0xA0) reads from an address of
// the device's memory, a download OUT (0x40, 0xA0) writes to one. A device
// that cannot be opened, for lack of rights too, counts as absent.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr int EzUsbMaxGeraete = 32;
inline constexpr const char* EzUsbNamensformat = "\\\\.\\Ezusb-%d";

// The device name of number n, as the stations store it.
std::string EzUsbName(int nummer);
// The number in a device name, -1 when it is none.
int EzUsbNummer(const std::string& name);

class EzUsbPort {
 public:
  virtual ~EzUsbPort() = default;  // closes the device
  // Vendor request IN at the address; the bytes read, -1 on failure.
  virtual int LeseVendor(std::uint16_t adresse, std::uint8_t* puffer, int laenge) = 0;
  // Download OUT at the address; true when every byte went out.
  virtual bool Lade(std::uint16_t adresse, const std::uint8_t* daten, int laenge) = 0;
};

class EzUsbBus {
 public:
  virtual ~EzUsbBus() = default;
  // Device n (0 to 31), or nullptr when there is none.
  virtual std::unique_ptr<EzUsbPort> Oeffne(int nummer) = 0;
};

// The vendor and product ids counted as EZ-USB devices by default.
std::vector<std::pair<std::uint16_t, std::uint16_t>> EzUsbStandardkennungen();

// The system's bus through libusb; finds nothing where libusb finds no
// matching device (or cannot start).
std::unique_ptr<EzUsbBus> ErzeugeLibusbBus(std::vector<std::pair<std::uint16_t, std::uint16_t>> kennungen);
