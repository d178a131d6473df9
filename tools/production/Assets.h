#pragma once
// The production's images, mesh and Flash movie, made from code by the
// project's own writers (GIF, JPEG, 3DS, SWF). Each call makes the same
// bytes every time.
#include <cstdint>
#include <vector>

namespace production {

using Bytes = std::vector<uint8_t>;

// GIF textures, mostly grey so the objects' colours give each scene its palette.
Bytes TunnelGif();    // 128 x 128: a lit grid of panels with glowing seams
Bytes GlowGif();      // 64 x 64: a soft round glow, black at the rim (for additive blending)
Bytes ScanlineGif();  // 64 x 64: television scan lines with a slow roll of brightness

// JPEG textures.
Bytes GroundJpeg();    // 256 x 256: moss and stones, fading to black at the rim
Bytes ChromeJpeg();    // 256 x 256: brushed steel bands, the knot's diffuse map
Bytes SkyJpeg();       // 128 x 128: a sphere map of a sky over a dark floor, two lamps
Bytes VignetteJpeg();  // 128 x 128: white centre darkening to the corners (for multiplying)

// A (2, 3) torus knot, one smoothed object "Knot" with mapping coordinates.
Bytes KnotMesh();

// The Flash movie: 320 x 240 at kMovieRate frames a second. Frames 0 to
// kMovieTitleFrames - 1 are the title card (a gradient sky, a rising sun, a
// bitmap-filled skyline, a thick-lined wave that pulses on every beat, a
// sprite, a button and the title in our own font); the frames after it are
// the broadcast card ("ON AIR", blinking on the beats).
constexpr int kMovieRate = 20;
constexpr int kMovieTitleFrames = 160;
constexpr int kMovieFrames = 320;
Bytes TitleMovie();

// Colours of the movie the tests look for, red, green, blue.
constexpr uint8_t kMovieSkyTop[3] = {40, 16, 96};     // top of the title sky
constexpr uint8_t kMovieOnAirTop[3] = {8, 72, 80};    // top of the broadcast sky
constexpr uint8_t kMovieTextColour[3] = {255, 236, 160};

}  // namespace production
