#pragma once
// The runtime's pseudo-random generator that the tree, the grain and the
// Flash texture depend on: state = state * 214013 + 2531011, from 1, each
// call returning bits 16 to 30. The C library's rand gives another sequence.
constexpr int kRuntimeRandMax = 0x7FFF;
void RuntimeSrand(unsigned seed);
int RuntimeRand();
