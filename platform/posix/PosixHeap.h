#pragma once
// Keeps memory the program frees for its next allocations instead of
// handing it back to the system at once. The software GL driver allocates
// and frees vertex storage on every draw; with the C library's default
// thresholds each such free at the top of the heap shrinks it, and the next
// draw faults the same pages in again, which in scenes of many small draws
// costs more than the drawing. Called once, first thing in the process.
void KeepFreedMemory();
