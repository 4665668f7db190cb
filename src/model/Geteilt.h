#pragma once
// Small helpers for the fields that the controller emulation thread shares
// with the user-interface thread. They keep the records copyable: a copy
// takes the current value, never the lock or the thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// An atomic value that can be copied like a plain one.
template <class T>
class AtomarerWert {
 public:
  AtomarerWert(T wert = T{}) : wert_(wert) {}
  AtomarerWert(const AtomarerWert& andere) : wert_(andere.wert_.load()) {}
  AtomarerWert& operator=(const AtomarerWert& andere) {
    wert_.store(andere.wert_.load());
    return *this;
  }
  AtomarerWert& operator=(T wert) {
    wert_.store(wert);
    return *this;
  }
  operator T() const { return wert_.load(); }
  T load() const { return wert_.load(); }
  void store(T wert) { wert_.store(wert); }

 private:
  std::atomic<T> wert_;
};

// A mutex member that does not stop the record from being copied.
class Sperre {
 public:
  Sperre() = default;
  Sperre(const Sperre&) {}
  Sperre& operator=(const Sperre&) { return *this; }
  void lock() { m_.lock(); }
  void unlock() { m_.unlock(); }
  bool try_lock() { return m_.try_lock(); }

 private:
  std::mutex m_;
};

// The worker thread of a record. Beende() waits for it; the owner first
// tells it to stop (for a robot: VerbindungAktiv = 0). A copy has no thread.
class Arbeitsthread {
 public:
  Arbeitsthread() = default;
  Arbeitsthread(const Arbeitsthread&) {}
  Arbeitsthread& operator=(const Arbeitsthread&) { return *this; }
  ~Arbeitsthread() { Beende(); }

  void Starte(std::function<void()> arbeit) {
    Beende();
    thread_ = std::make_unique<std::thread>(std::move(arbeit));
  }
  void Beende() {
    if (thread_ && thread_->joinable()) {
      if (thread_->get_id() == std::this_thread::get_id())
        thread_->detach();
      else
        thread_->join();
    }
    thread_.reset();
  }
  bool Vorhanden() const { return thread_ != nullptr; }

 private:
  std::unique_ptr<std::thread> thread_;
};
