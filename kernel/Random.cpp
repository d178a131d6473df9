/*
 * Keeps one global state, seeded by RuntimeSrand, that each RuntimeRand call steps and samples.
 */
#include "kernel/Random.h"

#include <cstdint>

namespace {
uint32_t g_state = 1;
}

void RuntimeSrand(unsigned seed) { g_state = seed; }

int RuntimeRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}
