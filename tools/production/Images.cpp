// The production's GIF and JPEG textures, drawn pixel by pixel.
#include <algorithm>
#include <cmath>

#include "tests/support/gif/GifWriter.h"
#include "tests/support/jpeg/JpegWriter.h"
#include "tools/production/Assets.h"

namespace production {

namespace {

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// A small hash of a lattice point, in [0, 1).
double Hash(int x, int y, int seed) {
  // Mixes the coordinates and seed with multiplies and xor shifts. Keeping the low 24 bits and
  // dividing by 2^24 gives [0, 1).
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
}

// Smooth value noise with a period of `period` lattice cells, so textures tile.
double ValueNoise(double x, double y, int period, int seed) {
  // Uses floor rather than truncation, so negative coordinates fall into the lower cell.
  // Smoothstep weights then blend the four corners.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto h = [&](int i, int j) {
    // The double modulo wraps negative indices too. For example, -1 with period 8 gives 7.
    return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  const double a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * sx;
  const double b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Four octaves weighted 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375, so dividing by it keeps the
// result in [0, 1). The period doubles with the frequency, so every octave tiles at the same pixel
// size.
double Fractal(double x, double y, int period, int seed) {
  double sum = 0.0, amp = 0.5;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amp * ValueNoise(x, y, period, seed + octave);
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5;
  }
  return sum / 0.9375;
}

// A ramp of n palette entries from one colour to another through a middle one.
std::vector<gif::Rgb> Ramp(int n, const double lo[3], const double mid[3], const double hi[3]) {
  std::vector<gif::Rgb> palette;
  for (int i = 0; i < n; ++i) {
    // t runs from 0 to 1 across the entries. The first half blends lo to mid and the second half
    // mid to hi. For example, with n = 32, entry 16 sits just past mid.
    const double t = static_cast<double>(i) / (n - 1);
    uint8_t c[3];
    for (int k = 0; k < 3; ++k) {
      const double v = t < 0.5 ? lo[k] + (mid[k] - lo[k]) * t * 2 : mid[k] + (hi[k] - mid[k]) * (t - 0.5) * 2;
      c[k] = static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0));
    }
    palette.push_back({c[0], c[1], c[2]});
  }
  return palette;
}

// Levels in [0, 1] to palette indices.
Bytes IndexedGif(int w, int h, const std::vector<double>& levels, const std::vector<gif::Rgb>& palette) {
  gif::Image image{w, h, {}};
  const int n = static_cast<int>(palette.size());
  // Expects one level per pixel in row order. For example, a level of 0.5 with 32 entries gives
  // 15.5, which rounds to index 16.
  for (double v : levels) image.indices.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * (n - 1))));
  return gif::WriteGif(image, palette);
}

Bytes Jpeg(int w, int h, const std::vector<uint8_t>& rgb) {
  jpegw::Options options;
  // Every JPEG texture shares quality 88 with chroma subsampling.
  options.quality = 88;
  options.subsample = true;
  return jpegw::WriteJpeg(rgb.data(), w, h, jpegw::Kind::Rgb, options);
}

void Put(std::vector<uint8_t>& rgb, double r, double g, double b) {
  rgb.push_back(static_cast<uint8_t>(std::lround(Clamp01(r) * 255.0)));
  rgb.push_back(static_cast<uint8_t>(std::lround(Clamp01(g) * 255.0)));
  rgb.push_back(static_cast<uint8_t>(std::lround(Clamp01(b) * 255.0)));
}

}  // namespace

Bytes TunnelGif() {
  const int n = 128;
  std::vector<double> levels;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Panels 32 pixels wide with bright seams and a rivet at each corner.
      const double dx = std::fabs(((x + 16) % 32) - 16.0), dy = std::fabs(((y + 16) % 32) - 16.0);
      // dx and dy run from 0 at the panel centre to 16 at its edge. The seam term is 1 on the edge
      // and falls by e^-0.7 for each pixel inward.
      const double seam = std::exp(-(16.0 - std::max(dx, dy)) * 0.7);
      // Peaks only where both dx and dy are 16, at the panel corners.
      const double rivet = std::exp(-((16 - dx) * (16 - dx) + (16 - dy) * (16 - dy)) * 0.15);
      // Sampling at x / 16 with period 8 repeats every 128 pixels, matching the texture, so it
      // tiles.
      const double panel = 0.18 + 0.22 * Fractal(x / 16.0, y / 16.0, 8, 3);
      // One lit stripe across each panel, so motion along the tube reads.
      const double stripe = ((y % 32) > 13 && (y % 32) < 18) ? 0.25 : 0.0;
      levels.push_back(std::max({panel + stripe, seam, rivet}));
    }
  const double lo[3] = {0.02, 0.03, 0.06}, mid[3] = {0.45, 0.5, 0.6}, hi[3] = {1.0, 1.0, 1.0};
  return IndexedGif(n, n, levels, Ramp(32, lo, mid, hi));
}

Bytes GlowGif() {
  const int n = 64;
  std::vector<double> levels;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Uses pixel centres scaled to [-1, 1]. Pixels at or beyond r = 1 are forced to 0, so the
      // rim and corners stay black.
      const double dx = (x + 0.5 - n / 2.0) / (n / 2.0), dy = (y + 0.5 - n / 2.0) / (n / 2.0);
      const double r = std::sqrt(dx * dx + dy * dy);
      const double core = std::exp(-r * r * 18.0);
      const double halo = std::pow(Clamp01(1.0 - r), 2.2) * 0.55;
      levels.push_back(r >= 1.0 ? 0.0 : core + halo);
    }
  const double lo[3] = {0, 0, 0}, mid[3] = {0.55, 0.5, 0.45}, hi[3] = {1, 1, 1};
  return IndexedGif(n, n, levels, Ramp(32, lo, mid, hi));
}

Bytes ScanlineGif() {
  const int n = 64;
  std::vector<double> levels;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double line = (y % 2) ? 0.55 : 1.0;
      // One full sine period over the 64 rows keeps the roll seamless when tiled vertically.
      const double roll = 0.85 + 0.15 * std::sin(y * 2.0 * 3.14159265 / n);
      levels.push_back(line * roll + 0.0 * x);
    }
  const double lo[3] = {0.2, 0.25, 0.3}, mid[3] = {0.6, 0.65, 0.7}, hi[3] = {1, 1, 1};
  return IndexedGif(n, n, levels, Ramp(16, lo, mid, hi));
}

Bytes GroundJpeg() {
  const int n = 256;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Period 8 at x / 32 repeats every 256 pixels, the texture size.
      const double moss = Fractal(x / 32.0, y / 32.0, 8, 11);
      const double stones = ValueNoise(x / 12.0, y / 12.0, 64, 5);
      const double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
      // The fade is 1 at the centre and reaches 0 where dx² + dy² reaches 1, so the corners are
      // black.
      const double fade = Clamp01(1.0 - std::pow(dx * dx + dy * dy, 1.4));
      const double s = stones > 0.72 ? 0.35 : 0.0;
      Put(rgb, fade * (0.10 + 0.20 * moss + s), fade * (0.22 + 0.45 * moss + s * 0.8),
          fade * (0.08 + 0.12 * moss + s * 0.9));
    }
  return Jpeg(n, n, rgb);
}

Bytes ChromeJpeg() {
  const int n = 256;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Sampling x at 1/64 but y at 1/2 stretches the noise into horizontal streaks.
      const double brushed = 0.75 + 0.25 * Fractal(x / 64.0, y / 2.0, 4, 21);
      // The cosine repeats every 64 rows, giving four bands over the texture.
      const double band = 0.5 + 0.5 * std::cos(y * 2.0 * 3.14159265 / 64.0);
      const double v = brushed * (0.35 + 0.45 * band);
      Put(rgb, v * 0.78, v * 0.86, v * 1.0);
    }
  return Jpeg(n, n, rgb);
}

Bytes SkyJpeg() {
  const int n = 128;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The sphere map's disc: up is the sky, down the floor, a bright horizon.
      const double dx = (x + 0.5) / n * 2 - 1, dy = 1 - (y + 0.5) / n * 2;
      // The horizon term is 1 at dy = 0 and adds to every channel, so the horizon line washes
      // towards white.
      const double horizon = std::exp(-dy * dy * 40.0);
      double r, g, b;
      if (dy > 0) {
        r = 0.25 + 0.35 * dy;
        g = 0.45 + 0.35 * dy;
        b = 0.75 + 0.25 * dy;
      } else {
        r = 0.06 - 0.04 * dy;
        g = 0.05;
        b = 0.08;
      }
      // lamp1 is a broad spot at (-0.45, 0.45), and lamp2 a tighter one at (0.5, 0.2), both in the
      // sky half.
      const double lamp1 = std::exp(-((dx + 0.45) * (dx + 0.45) + (dy - 0.45) * (dy - 0.45)) * 60.0);
      const double lamp2 = std::exp(-((dx - 0.5) * (dx - 0.5) + (dy - 0.2) * (dy - 0.2)) * 120.0);
      Put(rgb, r + horizon + lamp1 + lamp2 * 0.6, g + horizon * 0.9 + lamp1 + lamp2 * 0.8,
          b + horizon * 0.8 + lamp1 + lamp2);
    }
  return Jpeg(n, n, rgb);
}

Bytes VignetteJpeg() {
  const int n = 128;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
      // The 1.08 offset clamps the centre to flat white. At a corner, dx² + dy² = 2 gives about
      // 1.08 - 0.35 * 2.38 = 0.25.
      const double v = Clamp01(1.08 - 0.35 * std::pow(dx * dx + dy * dy, 1.25));
      Put(rgb, v, v * 0.97, v * 0.92);
    }
  return Jpeg(n, n, rgb);
}

}  // namespace production
