// Closing a project gives back the memory its stations held: the heap after
// a close is where it was before the open, and three close/open cycles hold
// what the first open held.
#include <malloc.h>

#include <cstddef>
#include <cstdio>

#include "Befehlstestbasis.h"
#include "project/Projektbefehle.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANTA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVANTA_ASAN 1
#endif
#ifdef KORVANTA_ASAN
// The address sanitizer's own count of the bytes allocated through it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace projekt;

namespace {

// Bytes the program holds on the heap right now.
long long Heapbytes() {
#ifdef KORVANTA_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

class SchliessenTest : public Befehlstest {};

TEST_F(SchliessenTest, DreiZyklenHaltenDenStandDesErstenOeffnens) {
  fs::copy(fs::path(KORVANTA_FIXTURES) / "project" / "Anlage", Projekte(), fs::copy_options::recursive);
  const long long leer = Heapbytes();
  long long erstes = 0;
  for (int zyklus = 0; zyklus < 4; ++zyklus) {
    SCOPED_TRACE(zyklus);
    waehler_.Answer(Pfad("Anlage.prj"));
    OeffneProjekt();
    ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 3);
    const long long offen = Heapbytes();
    SchliesseProjekt(0);
    const long long zu = Heapbytes();
    std::printf("Zyklus %d: leer %lld, offen %lld, geschlossen %lld\n", zyklus, leer, offen, zu);
    if (zyklus == 0) erstes = offen;
    const long long projekt = erstes - leer;
    ASSERT_GT(projekt, 0);
    // Each open holds what the first held; each close gives it back.
    EXPECT_LE(offen - leer, projekt + projekt / 20);
    EXPECT_LE(zu - leer, projekt / 20);
  }
}

}  // namespace
