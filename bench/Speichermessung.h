#pragma once
// Bytes on the heap (small blocks and mapped ones) and resident bytes of
// this process, for the memory benchmarks.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

inline double Heapbytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

inline double Residentbytes() {
  long seiten = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &seiten, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}
