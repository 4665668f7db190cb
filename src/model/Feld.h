#pragma once
// An owned heap array whose size is fixed when it is allocated: the record
// arrays of a station (bodies, components, piles), an element's property
// block, mesh side lists. Empty (no array) until allocated. Copies are deep,
// moves hand the array over; an index outside the array stops the program
// instead of touching foreign memory.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

// Test seam: set to n > 0, the n-th following allocation of any Feld fails
// as if the memory could not be had (0: off). ResetGlobals clears it.
inline int FeldFehlschlagIn = 0;

template <class T>
class Feld {
 public:
  Feld() = default;
  Feld(const Feld& andere) { KopiereVon(andere); }
  Feld(Feld&& andere) noexcept : daten_(std::move(andere.daten_)), groesse_(std::exchange(andere.groesse_, 0)) {}
  Feld& operator=(const Feld& andere) {
    if (this != &andere) KopiereVon(andere);
    return *this;
  }
  Feld& operator=(Feld&& andere) noexcept {
    if (this != &andere) {
      daten_ = std::move(andere.daten_);
      groesse_ = std::exchange(andere.groesse_, 0);
    }
    return *this;
  }
  ~Feld() = default;

  // Replaces the array by n value-initialised elements; false (and empty)
  // when the memory cannot be had, so the caller can report it.
  bool Anlegen(int n) {
    Freigeben();
    if (n <= 0) return n == 0;
    if (FeldFehlschlagIn > 0 && --FeldFehlschlagIn == 0) return false;
    T* p = new (std::nothrow) T[static_cast<std::size_t>(n)]();
    if (p == nullptr) return false;
    daten_.reset(p);
    groesse_ = n;
    return true;
  }
  void Freigeben() {
    daten_.reset();
    groesse_ = 0;
  }

  bool Vorhanden() const { return daten_ != nullptr; }
  explicit operator bool() const { return Vorhanden(); }
  int Groesse() const { return groesse_; }
  bool IndexGueltig(long i) const { return i >= 0 && i < groesse_; }

  T& operator[](long i) {
    if (!IndexGueltig(i)) Ueberlauf(i);
    return daten_[static_cast<std::size_t>(i)];
  }
  const T& operator[](long i) const {
    if (!IndexGueltig(i)) Ueberlauf(i);
    return daten_[static_cast<std::size_t>(i)];
  }
  T* get() { return daten_.get(); }
  const T* get() const { return daten_.get(); }
  T* begin() { return daten_.get(); }
  T* end() { return daten_.get() + groesse_; }
  const T* begin() const { return daten_.get(); }
  const T* end() const { return daten_.get() + groesse_; }

 private:
  void KopiereVon(const Feld& andere) {
    if (!andere.Vorhanden()) {
      Freigeben();
      return;
    }
    std::unique_ptr<T[]> neu(new T[static_cast<std::size_t>(andere.groesse_)]);
    for (int i = 0; i < andere.groesse_; ++i)
      neu[static_cast<std::size_t>(i)] = andere.daten_[static_cast<std::size_t>(i)];
    daten_ = std::move(neu);
    groesse_ = andere.groesse_;
  }
  [[noreturn]] void Ueberlauf(long i) const {
    std::fprintf(stderr, "Feld: Index %ld ausserhalb 0..%d\n", i, groesse_ - 1);
    std::abort();
  }

  std::unique_ptr<T[]> daten_;
  int groesse_ = 0;
};
