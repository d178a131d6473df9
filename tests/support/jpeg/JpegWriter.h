#pragma once
// Compresses pixels to a JPEG file in memory with libjpeg-turbo.
#include <cstdint>
#include <vector>

namespace jpegw {

enum class Kind { Grey = 1, Rgb = 3, Cmyk = 4 };

struct Options {
  int quality = 100;
  bool progressive = false;
  bool subsample = false;  // 4:2:0 chroma instead of 4:4:4
};

// pixels: width * height * components bytes, rows top-down. Empty on failure.
std::vector<uint8_t> WriteJpeg(const uint8_t* pixels, int width, int height, Kind kind,
                               const Options& options = {});

// A colour test picture: smooth gradients with a few sharp edges.
std::vector<uint8_t> TestPicture(int width, int height);

// Rewrites the frame size in the file's start-of-frame marker; false when
// there is none.
bool PatchFrameSize(std::vector<uint8_t>& jpeg, int width, int height);

}  // namespace jpegw
