#pragma once
#include "platform/Clock.h"

// Milliseconds since the process started. Counting from process start (not
// machine uptime) keeps the float clocks built on it fine-grained.
Clock& PosixClock();
