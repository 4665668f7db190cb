/*
 * Reaches EZ-USB devices through libusb and converts between device numbers and device names. The
 * bus object owns the libusb context and the list of accepted ids. Each open call enumerates the
 * devices anew, filters and sorts them, and hands back a port that owns one open handle. A port
 * must be destroyed before the bus that made it, because the bus ends the context its handle
 * belongs to.
 */
#include "platform/usb/EzUsbPort.h"

#include <libusb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned kZeitlimitMs = 500;
constexpr std::uint8_t kAnforderung = 0xA0;
constexpr std::uint8_t kVendorEin = 0xC0;  // device to host, vendor, device
constexpr std::uint8_t kVendorAus = 0x40;

class LibusbPort : public EzUsbPort {
 public:
  explicit LibusbPort(libusb_device_handle* h) : m_h(h) {}
  ~LibusbPort() override { libusb_close(m_h); }
  int LeseVendor(std::uint16_t adresse, std::uint8_t* puffer, int laenge) override {
    // The device address travels in the request's value field and the index stays 0. The length
    // field of a control transfer has 16 bits, so laenge must lie in 0 to 65535.
    const int n = libusb_control_transfer(m_h, kVendorEin, kAnforderung, adresse, 0, puffer,
                                          static_cast<std::uint16_t>(laenge), kZeitlimitMs);
    return n < 0 ? -1 : n;
  }
  bool Lade(std::uint16_t adresse, const std::uint8_t* daten, int laenge) override {
    // libusb takes one non-const buffer pointer for both directions, hence the copy.
    std::vector<std::uint8_t> kopie(daten, daten + laenge);
    const int n = libusb_control_transfer(m_h, kVendorAus, kAnforderung, adresse, 0, kopie.data(),
                                          static_cast<std::uint16_t>(laenge), kZeitlimitMs);
    // A partial transfer counts as a failure, just like a negative error code.
    return n == laenge;
  }

 private:
  libusb_device_handle* m_h;
};

class LibusbBus : public EzUsbBus {
 public:
  explicit LibusbBus(std::vector<std::pair<std::uint16_t, std::uint16_t>> kennungen)
      : m_kennungen(std::move(kennungen)) {
    // The null context marks a failed start; Oeffne and the destructor both test it, since libusb
    // would take null as its default context.
    if (libusb_init(&m_ctx) != 0) m_ctx = nullptr;
  }
  ~LibusbBus() override {
    if (m_ctx != nullptr) libusb_exit(m_ctx);
  }

  std::unique_ptr<EzUsbPort> Oeffne(int nummer) override {
    if (m_ctx == nullptr || nummer < 0 || nummer >= EzUsbMaxGeraete) return nullptr;
    libusb_device** liste = nullptr;
    const ssize_t n = libusb_get_device_list(m_ctx, &liste);
    if (n < 0) return nullptr;
    // Numbered in a stable order: bus, then address.
    std::vector<libusb_device*> passend;
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor d{};
      if (libusb_get_device_descriptor(liste[i], &d) != 0) continue;
      const bool bekannt = std::any_of(m_kennungen.begin(), m_kennungen.end(),
                                       [&](const auto& k) { return k.first == d.idVendor && k.second == d.idProduct; });
      if (bekannt) passend.push_back(liste[i]);
    }
    // Devices at bus 2 address 3, bus 1 address 7 and bus 1 address 4 become numbers 2, 1 and 0.
    // Plugging or unplugging a matching device can therefore shift the numbers of those sorted
    // after it.
    std::sort(passend.begin(), passend.end(), [](libusb_device* a, libusb_device* b) {
      const int ba = libusb_get_bus_number(a), bb = libusb_get_bus_number(b);
      return ba != bb ? ba < bb : libusb_get_device_address(a) < libusb_get_device_address(b);
    });
    std::unique_ptr<EzUsbPort> port;
    if (static_cast<std::size_t>(nummer) < passend.size()) {
      libusb_device_handle* h = nullptr;
      if (libusb_open(passend[static_cast<std::size_t>(nummer)], &h) == 0) port = std::make_unique<LibusbPort>(h);
    }
    // The 1 drops the list's reference to each device. An opened handle holds its own reference,
    // so the port outlives the list.
    libusb_free_device_list(liste, 1);
    return port;
  }

 private:
  libusb_context* m_ctx = nullptr;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> m_kennungen;
};

}  // namespace

std::string EzUsbName(int nummer) {
  char text[32];
  std::snprintf(text, sizeof text, EzUsbNamensformat, nummer);
  return text;
}

int EzUsbNummer(const std::string& name) {
  static const std::string anfang = "\\\\.\\Ezusb-";
  // One or two characters must follow the prefix, which also keeps n below 100.
  if (name.size() <= anfang.size() || name.size() > anfang.size() + 2 || name.compare(0, anfang.size(), anfang) != 0)
    return -1;
  int n = 0;
  for (std::size_t i = anfang.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  // The ending "31" gives 3 * 10 + 1 = 31, while "32" gives -1.
  return n < EzUsbMaxGeraete ? n : -1;
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> EzUsbStandardkennungen() {
  // Unprogrammed and programmed EZ-USB and EZ-USB FX parts.
  return {{0x0547, 0x2131}, {0x0547, 0x2235}, {0x0547, 0x2126}, {0x04B4, 0x8613}, {0x04B4, 0x1004}};
}

std::unique_ptr<EzUsbBus> ErzeugeLibusbBus(std::vector<std::pair<std::uint16_t, std::uint16_t>> kennungen) {
  return std::make_unique<LibusbBus>(std::move(kennungen));
}
