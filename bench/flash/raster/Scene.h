#pragma once
// A fixed-seed frame of many shapes, held both as engine shapes (encoded
// shape records, decoded at every draw as the player does) and as the
// plain paths a reference rasteriser draws.
#include <cstdint>
#include <memory>
#include <vector>

#include "flash/movie/CharacterDictionary.h"
#include "flash/movie/ShapeCharacter.h"

namespace scene {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kTwipsW = kWidth * 20, kTwipsH = kHeight * 20;

struct Segment {
  bool curve;
  int cx, cy;  // control point (curves only), twips
  int x, y;    // end point, twips
};

enum Kind { kSolid, kLinear, kRadial, kBitmap, kStroke };

struct Path {
  Kind kind;
  int x0, y0;  // start point
  std::vector<Segment> segments;
  uint8_t r, g, b, a;        // solid or line colour; gradients run this to its inverse
  int gx0, gx1, gcx, gcy, gr;  // gradient extent: linear x0..x1, radial centre and radius
  int bx, by, texel;         // bitmap origin and twips per texel
  int lineWidth;             // twips
};

struct Scene {
  std::vector<Path> paths;
  swf::CharacterDictionary dictionary;
  std::vector<std::unique_ptr<swf::ShapeCharacter>> shapes;
  std::vector<uint32_t> texture;  // 64 x 64, premultiplied ARGB for the reference
};

constexpr int kTextureSide = 64;
constexpr int kBitmapId = 1;

// Every tenth path of each kind in turn, or, with only set, that kind alone.
std::unique_ptr<Scene> Build(uint32_t seed, int only = -1);

}  // namespace scene
