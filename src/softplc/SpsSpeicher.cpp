/*
 * Sets each byte of a station's store to zero, block count and data areas included.
 */
#include "softplc/SpsSpeicher.h"

#include <cstring>

void LeereSpsSpeicher(SpsSpeicher& speicher) {
  std::memset(static_cast<void*>(&speicher), 0, sizeof(SpsSpeicher));
}
