#pragma once
class Kernel;

// The player's start-up, main loop and shutdown over a kernel whose classes
// are registered, with the project document at document (zero-terminated;
// length, when not negative, is where its zero byte is known to lie).
// Returns the process exit code: 0 when no renderer can be made, otherwise
// the result of the kernel's shutdown (1).
int RunPlayer(Kernel* kernel, const void* document, int length = -1);
