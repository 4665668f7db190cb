/*
 * Delivers mouse motion, buttons and keys as state tables that windows poll. The window system
 * feeds an Eingabequelle, which adds motion up in running counters; each Quellengeraet turns those
 * into its own position, and CDInputMouse turns successive positions into motion since the last
 * read. A device has to be acquired before it can be read, and it is lost when the program leaves
 * the foreground. CreateDevice does not acquire, so with the default devices a read without
 * Acquire fails once, but acquires the device for the next one.
 */
#include "app/DirectInput.h"

#include <cstring>
#include <utility>

// ---- the source ------------------------------------------------------------

void Eingabequelle::Zuruecksetzen() { *this = Eingabequelle(); }

void Eingabequelle::MausBewegt(int dx, int dy) {
  if (!m_vordergrund) return;
  // Counters wrap on purpose; readers take differences.
  m_x += static_cast<uint32_t>(dx);
  // A negative step converts to a large unsigned value whose addition wraps to the right result:
  // -1 adds 0xFFFFFFFF, which lowers the counter by one.
  m_y += static_cast<uint32_t>(dy);
}

void Eingabequelle::RadGedreht(int einheiten) {
  if (m_vordergrund) m_z += static_cast<uint32_t>(einheiten);
}

void Eingabequelle::MausTaste(int taste, bool gedrueckt) {
  if (taste >= 0 && taste < MausTasten) m_maustasten[static_cast<std::size_t>(taste)] = gedrueckt;
}

// Code 0 is ignored along with codes outside the table, so entry 0 stays released.
void Eingabequelle::Taste(int code, bool gedrueckt) {
  if (code > 0 && code < TastaturTabelle) m_tasten[static_cast<std::size_t>(code)] = gedrueckt ? Gedrueckt : 0;
}

void Eingabequelle::Vordergrund(bool aktiv) {
  if (!aktiv && m_vordergrund) {
    // Counted only on the change from foreground to background. A device compares this number with
    // the one it stored, and so notices a loss even if the program is back in front before the
    // next read.
    ++m_generation;
    // Releases would go to another program; nothing may stay held.
    m_maustasten.fill(false);
    m_tasten.fill(0);
  }
  m_vordergrund = aktiv;
}

bool Eingabequelle::TasteGedrueckt(int taste) const {
  return taste >= 0 && taste < MausTasten && m_maustasten[static_cast<std::size_t>(taste)];
}

Eingabequelle& Systemeingabe() {
  static Eingabequelle quelle;
  return quelle;
}

// ---- devices on a source ------------------------------------------------------

namespace {

// A device's position is the source's counter minus its own base, so several devices can share one
// source without disturbing each other. It holds only a reference, so the source must outlive it.
class Quellengeraet : public IEingabegeraet {
 public:
  Quellengeraet(Eingabequelle& quelle, Geraeteart art) : m_quelle(quelle), m_art(art) {}

  DIRESULT Acquire() override {
    if (!m_quelle.IstImVordergrund()) return DIERR_OTHERAPPHASPRIO;
    // Acquiring a device that is still valid changes nothing; moving the base here would swallow
    // motion not yet read.
    if (Gueltig()) return DI_OK;
    // Go on from the last value read, so what moved in between is not
    // reported as motion.
    m_basisX = m_quelle.X() - m_standX;
    // Example for one axis: with a last position of 40 and a counter now at 100, the base becomes
    // 60. The next read gives 100 - 60 = 40 again, so no motion shows.
    m_basisY = m_quelle.Y() - m_standY;
    m_basisZ = m_quelle.Z() - m_standZ;
    m_erfasst = true;
    m_generation = m_quelle.Fokusgeneration();
    return DI_OK;
  }

  DIRESULT Unacquire() override {
    // Motion up to the release is kept in the position and reported by the first read after the
    // next Acquire. After a loss of focus the last recorded position stands instead.
    if (Gueltig()) MerkeStand();
    m_erfasst = false;
    return DI_OK;
  }

  DIRESULT GetDeviceState(std::size_t size, void* data) override {
    const std::size_t format = m_art == Geraeteart::Maus ? sizeof(DIMOUSESTATE2) : TastaturTabelle;
    if (data == nullptr || size != format) return DIERR_INVALIDPARAM;
    if (!m_erfasst) return DIERR_NOTACQUIRED;
    if (!Gueltig()) {
      // The loss is reported once; further reads answer DIERR_NOTACQUIRED until Acquire succeeds.
      m_erfasst = false;
      return DIERR_INPUTLOST;
    }
    // Keys are absolute states, so the table is copied as it is and needs no base.
    if (m_art == Geraeteart::Tastatur) {
      std::memcpy(data, m_quelle.Tastatur().data(), TastaturTabelle);
      return DI_OK;
    }
    MerkeStand();
    DIMOUSESTATE2 zustand;
    zustand.lX = static_cast<int32_t>(m_standX);
    zustand.lY = static_cast<int32_t>(m_standY);
    zustand.lZ = static_cast<int32_t>(m_standZ);
    for (int i = 0; i < MausTasten; ++i) zustand.rgbButtons[i] = m_quelle.TasteGedrueckt(i) ? Gedrueckt : 0;
    std::memcpy(data, &zustand, sizeof zustand);
    return DI_OK;
  }

 private:
  bool Gueltig() const {
    // All three must hold: acquired, in the foreground now, and no loss of focus since acquiring.
    return m_erfasst && m_quelle.IstImVordergrund() && m_generation == m_quelle.Fokusgeneration();
  }
  void MerkeStand() {
    m_standX = m_quelle.X() - m_basisX;
    m_standY = m_quelle.Y() - m_basisY;
    m_standZ = m_quelle.Z() - m_basisZ;
  }

  Eingabequelle& m_quelle;
  Geraeteart m_art;
  bool m_erfasst = false;
  uint32_t m_generation = 0;
  uint32_t m_basisX = 0, m_basisY = 0, m_basisZ = 0;
  uint32_t m_standX = 0, m_standY = 0, m_standZ = 0;
};

class Quellenobjekt : public IEingabeobjekt {
 public:
  explicit Quellenobjekt(Eingabequelle& quelle) : m_quelle(quelle) {}
  DIRESULT CreateDevice(Geraeteart art, const void* fenster, std::unique_ptr<IEingabegeraet>& geraet) override {
    geraet.reset();
    // The window is only checked for null; the device takes its foreground state from the source.
    if (fenster == nullptr) return DIERR_INVALIDPARAM;
    geraet = std::make_unique<Quellengeraet>(m_quelle, art);
    return DI_OK;
  }

 private:
  Eingabequelle& m_quelle;
};

Eingabefabrik& Fabrik() {
  static Eingabefabrik fabrik;
  return fabrik;
}

DIRESULT ErzeugeObjekt(std::unique_ptr<IEingabeobjekt>& objekt) {
  objekt.reset();
  // An installed factory replaces the default entirely: its result is returned even when it fails,
  // with no fallback to the system source.
  if (Fabrik()) return Fabrik()(objekt);
  objekt = ErzeugeQuellenobjekt(Systemeingabe());
  return DI_OK;
}

// Subtracts as unsigned because the positions wrap and signed overflow is undefined. From
// 0x7FFFFFFF to -0x80000000 the result is 1.
int32_t Differenz(int32_t neu, int32_t alt) {
  return static_cast<int32_t>(static_cast<uint32_t>(neu) - static_cast<uint32_t>(alt));
}

}  // namespace

std::unique_ptr<IEingabeobjekt> ErzeugeQuellenobjekt(Eingabequelle& quelle) {
  return std::make_unique<Quellenobjekt>(quelle);
}

void SetzeEingabefabrik(Eingabefabrik fabrik) { Fabrik() = std::move(fabrik); }

// ---- the shared part --------------------------------------------------------

DIRESULT CDInputDevice::Erzeuge(const void* fenster) {
  // The old device goes first, so after any failure below the object holds none rather than a
  // stale one.
  OnDestroy();
  if (fenster == nullptr) return DIERR_INVALIDPARAM;
  std::unique_ptr<IEingabeobjekt> objekt;
  DIRESULT r = ErzeugeObjekt(objekt);
  if (!DiErfolg(r)) return r;
  if (!objekt) return DIERR_NOTINITIALIZED;
  std::unique_ptr<IEingabegeraet> geraet;
  r = objekt->CreateDevice(m_art, fenster, geraet);
  if (!DiErfolg(r)) return r;
  if (!geraet) return DIERR_NOTINITIALIZED;
  // The members are set only when both object and device exist, so they are either both filled or
  // both empty.
  m_objekt = std::move(objekt);
  m_geraet = std::move(geraet);
  return DI_OK;
}

DIRESULT CDInputDevice::Acquire() { return m_geraet ? m_geraet->Acquire() : DIERR_NOTINITIALIZED; }

DIRESULT CDInputDevice::Unacquire() { return m_geraet ? m_geraet->Unacquire() : DIERR_NOTINITIALIZED; }

void CDInputDevice::OnDestroy() {
  if (m_geraet) m_geraet->Unacquire();
  m_geraet.reset();
  m_objekt.reset();
}

// A device that keeps answering "lost" must not hang the caller, so the
// attempts to get it back are bounded.
DIRESULT CDInputDevice::Lies(std::size_t size, void* data) {
  // Cleared before the device check so that the caller gets defined contents even without a
  // device.
  std::memset(data, 0, size);
  if (!m_geraet) return DIERR_NOTINITIALIZED;
  const DIRESULT r = m_geraet->GetDeviceState(size, data);
  if (DiErfolg(r)) return r;
  // Cleared again, since a failing read may already have written part of the data.
  std::memset(data, 0, size);
  // Only DIERR_INPUTLOST is worth another attempt; success or any other error ends the loop.
  for (int versuch = 0; versuch < MaxNeuerfassungen; ++versuch)
    if (m_geraet->Acquire() != DIERR_INPUTLOST) break;
  // Still the read's failure, even if the device was regained: data holds no reading, and the next
  // call can deliver one.
  return r;
}

// ---- mouse ----------------------------------------------------------------------

DIRESULT CDInputMouse::CreateDevice(const void* fenster) {
  m_zustand = DIMOUSESTATE2();
  // A new Quellengeraet also starts at position 0, so the first good read reports no jump.
  m_vorherX = m_vorherY = m_vorherZ = 0;
  return Erzeuge(fenster);
}

DIRESULT CDInputMouse::ReadMouseDelta() {
  DIMOUSESTATE2 roh;
  const DIRESULT r = Lies(sizeof roh, &roh);
  // Buttons are taken over as read. After a failure roh is all zero, which means no motion and
  // nothing pressed.
  m_zustand = roh;
  // Only a good reading moves the previous values: a failed one must not
  // make the next reading jump by the whole raw value.
  if (!DiErfolg(r)) return r;
  m_zustand.lX = Differenz(roh.lX, m_vorherX);
  m_zustand.lY = Differenz(roh.lY, m_vorherY);
  m_zustand.lZ = Differenz(roh.lZ, m_vorherZ);
  m_vorherX = roh.lX;
  m_vorherY = roh.lY;
  m_vorherZ = roh.lZ;
  return DI_OK;
}

// ---- keyboard -------------------------------------------------------------------

DIRESULT CDInputKeyboard::CreateDevice(const void* fenster) {
  m_tasten.fill(0);
  return Erzeuge(fenster);
}

DIRESULT CDInputKeyboard::ReadKeyboard() { return Lies(m_tasten.size(), m_tasten.data()); }
