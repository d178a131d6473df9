/*
 * Builds one benchmark frame from a seed: a 64 x 64 colour-mapped texture, registered in the
 * scene's dictionary as bitmap character kBitmapId, then 200 random paths. Each path is kept
 * twice: as a plain Path for the reference rasteriser, and as an engine ShapeCharacter whose bytes
 * come from Encode. All random draws go through one mt19937 in a fixed order, so the same seed and
 * the same only give the same scene. Every shape holds a raw pointer to the scene's dictionary, so
 * a shape is usable only while its Scene lives.
 */
#include "bench/flash/raster/Scene.h"

#include <cmath>
#include <random>

#include "flash/movie/BitmapCharacter.h"
#include "tests/support/swf/SwfShape.h"

namespace scene {

namespace {

// Each int is narrowed to uint8_t, so a value outside 0..255 wraps modulo 256 rather than
// clamping. The callers here always pass values inside that range.
swfw::Rgba Colour(int r, int g, int b, int a) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
          static_cast<uint8_t>(a)};
}

// The path as DefineShape3 data: one fill (or, for strokes, one line)
// selected at the first move, then the segments.
std::vector<uint8_t> Encode(const Path& p) {
  swfw::ShapeBuilder w;
  const bool stroke = p.kind == kStroke;
  const swfw::GradientStop from{0, Colour(p.r, p.g, p.b, 255)};
  switch (p.kind) {
    case kSolid:
      w.addFill(swfw::FillStyleSpec::Solid(Colour(p.r, p.g, p.b, p.a)));
      break;
    case kLinear: {
      // The SWF gradient square spans 32768 twips, so the 16.16 scale is the width divided by
      // 32768. For example, gx0 = 1000 and gx1 = 5800 give 4800 / 32768 * 65536 = 9600. The matrix
      // is centred on the midpoint in x; y is left at 0 because a linear gradient varies only
      // along x.
      const auto scale = static_cast<int32_t>((p.gx1 - p.gx0) / 32768.0 * 65536);
      w.addFill(swfw::FillStyleSpec::Gradient(
          0x10, swfw::Matrix::Scale(scale, scale, (p.gx0 + p.gx1) / 2, 0),
          {from, {255, Colour(255 - p.r, 255 - p.g, 255 - p.b, 255)}}));
      break;
    }
    case kRadial: {
      // The radial gradient's circle has a radius of 16384 twips, so a radius of 1024 gives a
      // scale of 4096, one sixteenth. Unlike the linear case, the outer stop keeps the path's
      // alpha.
      const auto scale = static_cast<int32_t>(p.gr / 16384.0 * 65536);
      w.addFill(swfw::FillStyleSpec::Gradient(
          0x12, swfw::Matrix::Scale(scale, scale, p.gcx, p.gcy),
          {from, {255, Colour(255 - p.r, 255 - p.g, 255 - p.b, p.a)}}));
      break;
    }
    case kBitmap:
      // 0x41 is the clipped bitmap fill. A scale of texel * 65536 makes each texture pixel texel
      // twips wide; texel 20 gives one texel per screen pixel. The translation puts the texture's
      // corner at bx, by.
      w.addFill(swfw::FillStyleSpec::Bitmap(
          0x41, kBitmapId, swfw::Matrix::Scale(p.texel * 65536, p.texel * 65536, p.bx, p.by)));
      break;
    case kStroke:
      w.addLine({p.lineWidth, Colour(p.r, p.g, p.b, p.a)});
      break;
  }
  // Fill 1 on the right of clockwise outlines, or line 1.
  w.moveTo(p.x0, p.y0);
  // The stroke and fill cases differ only in which of the last two arguments selects style 1; the
  // other one gets -1.
  w.change(-1, stroke ? -1 : 1, stroke ? 1 : -1);
  int x = p.x0, y = p.y0;
  // Segments hold absolute twips, but the builder takes deltas. A curve's control is relative to
  // the pen, and its end is relative to the control. For example, a pen at (100, 100) with control
  // (150, 80) and end (200, 100) becomes curveTo(50, -20, 50, 20).
  for (const Segment& s : p.segments) {
    if (s.curve)
      w.curveTo(s.cx - x, s.cy - y, s.x - s.cx, s.y - s.cy);
    else
      w.lineTo(s.x - x, s.y - y);
    x = s.x, y = s.y;
  }
  return w.withStyles(true);
}

}  // namespace

std::unique_ptr<Scene> Build(uint32_t seed, int only) {
  auto sc = std::make_unique<Scene>();
  std::mt19937 rng(seed);
  // The range is inclusive at both ends. Because every call draws from the shared rng, changing
  // the number or order of the calls changes every later shape.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  // Texture: colour-mapped, 64 colours, with the reference's copy.
  auto* bm = new swf::BitmapCharacter(kBitmapId);
  std::unique_ptr<uint8_t[]> px(new uint8_t[kTextureSide * kTextureSide]);
  std::unique_ptr<swf::RgbaColor[]> map(new swf::RgbaColor[256]);
  // Only the first 64 of the 256 map entries are set. The & 63 below keeps every index within
  // them.
  for (int i = 0; i < 64; ++i) map[i] = swf::MakeColor(i * 4, 255 - i * 4, (i * 37) & 255);
  sc->texture.resize(kTextureSide * kTextureSide);
  for (int i = 0; i < kTextureSide * kTextureSide; ++i) {
    // Each 8 x 8 block of texels shares one index: its column block plus three times its row
    // block, modulo 64. For example, x = 17 and y = 10 give 2 + 1 * 3 = 5.
    const int index = ((i % kTextureSide) / 8 + (i / kTextureSide) / 8 * 3) & 63;
    px[i] = static_cast<uint8_t>(index);
    const swf::RgbaColor& c = map[index];
    // Every texture colour is opaque, so the premultiplied ARGB word is just FF followed by the
    // map's red, green and blue.
    sc->texture[i] = 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue;
  }
  bm->setImage(kTextureSide, kTextureSide, kTextureSide, std::move(px), std::move(map), 64, nullptr);
  sc->dictionary.addCharacter(bm);

  // Each cycle of ten holds four solid, two linear, one radial, one bitmap and two stroke paths.
  // Over 200 paths that makes 80, 40, 20, 20 and 40.
  const Kind kinds[] = {kSolid, kSolid, kSolid, kSolid, kLinear, kLinear, kRadial, kBitmap, kStroke, kStroke};
  for (int i = 0; i < 200; ++i) {
    Path p{};
    p.kind = only >= 0 ? static_cast<Kind>(only) : kinds[i % 10];
    p.r = static_cast<uint8_t>(pick(0, 255));
    p.g = static_cast<uint8_t>(pick(0, 255));
    p.b = static_cast<uint8_t>(pick(0, 255));
    // One path in four is translucent, with alpha 60 to 254. The second draw happens only in that
    // case, so the rng advances by a varying amount per path.
    p.a = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(60, 254) : 255);
    const int cx = pick(0, kTwipsW), cy = pick(0, kTwipsH);
    const int radius = pick(400, 2400);  // 20 to 120 pixels
    if (p.kind == kStroke) {
      // A stroke is an open polyline of six straight segments, each end drawn inside a square of
      // half-side radius around the centre.
      p.lineWidth = pick(20, 160);
      p.x0 = cx, p.y0 = cy;
      for (int k = 0; k < 6; ++k)
        p.segments.push_back({false, 0, 0, cx + pick(-radius, radius), cy + pick(-radius, radius)});
    } else if (p.kind == kBitmap) {
      p.texel = pick(20, 60);
      // The quad is exactly one texture wide. For example, texel 40 gives 2560 twips (128 pixels),
      // centred on cx, cy, with the texture's corner at its top-left.
      const int side = kTextureSide * p.texel;
      p.bx = cx - side / 2, p.by = cy - side / 2;
      p.x0 = p.bx, p.y0 = p.by;
      p.segments = {{false, 0, 0, p.bx + side, p.by},
                    {false, 0, 0, p.bx + side, p.by + side},
                    {false, 0, 0, p.bx, p.by + side},
                    {false, 0, 0, p.bx, p.by}};
    } else {
      // A clockwise star of curves: outer points joined through inner controls.
      const int points = pick(3, 8);
      const double turn = 2 * M_PI / points, start = pick(0, 360) * M_PI / 180;
      auto at = [&](double angle, double r) {
        return std::pair<int, int>{cx + static_cast<int>(r * std::cos(angle)),
                                   cy + static_cast<int>(r * std::sin(angle))};
      };
      const auto first = at(start, radius);
      p.x0 = first.first, p.y0 = first.second;
      for (int k = 1; k <= points; ++k) {
        // Controls sit at the half-step angles. The 0.6 factor pulls solid outlines inward into a
        // star, while 1.15 bows gradient outlines outward. For example, 4 points give turn = pi /
        // 2 and a first control at start + pi / 4.
        const auto c = at(start + (k - 0.5) * turn, radius * (p.kind == kSolid ? 0.6 : 1.15));
        const auto e = at(start + k * turn, radius);
        p.segments.push_back({true, c.first, c.second, e.first, e.second});
      }
      // These extents are set for all three curved kinds, but Encode reads them only for the
      // linear and radial fills.
      p.gx0 = cx - radius, p.gx1 = cx + radius;
      p.gcx = cx, p.gcy = cy, p.gr = radius;
    }
    sc->paths.push_back(p);
    // Ids start at 100, so they never collide with the bitmap's id 1.
    auto shape = std::make_unique<swf::ShapeCharacter>(100 + i, 3);
    const std::vector<uint8_t> bytes = Encode(p);
    shape->setShapeData(bytes.data(), bytes.size());
    shape->hasStyles = true;
    shape->withAlpha = true;
    shape->dictionary = &sc->dictionary;
    sc->shapes.push_back(std::move(shape));
  }
  return sc;
}

}  // namespace scene
