#pragma once
#include <cstdint>

// Milliseconds since the process started. Counting from process start (not
// machine uptime) keeps the float clocks built on it fine-grained.
uint32_t PlatformTickMs();

using TickSource = uint32_t (*)();
