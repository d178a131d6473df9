#pragma once
// The production "Afterglow": 64 seconds at 640 x 480 on a 120 beats a
// minute score (Score.h), every object kind of the player in six scenes.
//
//   0 -  8 s  title      the Flash title card on a plane, embers, feedback trails
//   8 - 24 s  tunnel     a flight down a lobed tunnel, sparks; cyan, then amber from 16 s
//  24 - 32 s  forest     an L-system tree growing a level a beat, glowing leaves
//  32 - 48 s  chrome     a 3DS knot with diffuse and reflection maps; breakdown,
//                        then a drop at 40 s with kicks, two cameras and stutters
//  48 - 56 s  broadcast  the Flash card's "ON AIR" frames in front of a tunnel,
//                        scan lines and TV grain
//  56 - 64 s  outro      the title again, fading out into static
//
// Cuts fall on section starts (every 8 s), accents on kicks and snares.
#include <cstdint>
#include <string>
#include <vector>

class Kernel;

namespace production {

// Names of the resources in the document.
constexpr const char* kSoundtrackName = "soundtrack.mp3";

// Scene spans, in seconds of production time.
struct SceneSpan {
  const char* name;
  float from, to;
};
constexpr SceneSpan kScenes[] = {
    {"title", 0, 8},   {"tunnel", 8, 24}, {"forest", 24, 32},
    {"chrome", 32, 48}, {"broadcast", 48, 56}, {"outro", 56, 64},
};

// Builds the production into a kernel whose built-in classes are
// registered: settings, the scene tree and every resource, the soundtrack
// given as its MP3 bytes.
void BuildProduction(Kernel* kernel, const std::vector<uint8_t>& soundtrack);

// The project document of the production, as our document writer saves it.
std::string ProductionDocument(const std::vector<uint8_t>& soundtrack);

}  // namespace production
