#pragma once
// A production using every scene-object kind, written by the project's
// own document writer: a clear-screen object first, a scene with a camera,
// a tunnel, a tree of billboarded leaves, a 3DS box and two planes, and the
// grain effect last. Used by the real-renderer test, the fuzz seeds and the
// benchmark.
//
// Through the scene's camera (eye at z = -8 looking along +Z, 60 degrees),
// world +X is screen left. At 640 x 480:
// - the clear colour is (red 10 % -> 50 % linearly over 0 to 4 s, green 20 %,
//   blue 30 %); feedback is off before 4.9 s and on from 5 s;
// - the untextured green plane "sign" (half size 0.5, at z = 0) moves from
//   x = 1.5 at 0 s to x = -1.5 at 4 s: its centre is at screen (281, 240)
//   at 1 s and (359, 240) at 3 s, 26 pixels each way;
// - the tunnel (radius 6, 40 long, red) leaves a hole of at least 90
//   pixels radius around the screen centre;
// - the tree stands at the left, the box at the lower right, the second
//   plane at the upper right;
// - the tunnel, the leaves and the box carry near-white GIF and JPEG
//   images; the second plane names a Flash movie (a bare header);
// - the grain has noise and bursts off, so only its stripes (seed 12345,
//   256 x 256) change the picture: working column 100 gets 32211 added.
#include <string>

class BasePlugin;
class Kernel;

namespace objtest {

// Needs the object classes registered in the kernel.
void BuildEveryObjectDocument(Kernel* kernel);

// The document text; compact drops every channel still at its class default.
std::string EveryObjectDocumentText(bool compact = false);

}  // namespace objtest
