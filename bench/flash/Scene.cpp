/*
 * Builds a seeded benchmark scene of 200 paths in twips and one 64-colour bitmap held in the
 * scene's dictionary. Each path is kept twice: as a plain Path for a reference rasteriser, and as
 * a swf::ShapeCharacter whose bytes Encode writes with the most-significant-bit-first writer Bits.
 * Every random value comes from one std::mt19937, so a seed gives the same scene in one build, and
 * paths[i] and shapes[i] hold the same outline.
 */
#include "bench/flash/Scene.h"

#include <cmath>
#include <random>

#include "flash/BitmapCharacter.h"

namespace scene {

namespace {

class Bits {
 public:
  // Appends the low n bits of v, highest first. pos is the next free bit of the last byte, and a
  // zero byte is pushed whenever pos wraps to 0, so unused trailing bits stay zero.
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (pos == 0) bytes.push_back(0);
      if ((v >> i) & 1u) bytes.back() |= static_cast<uint8_t>(0x80u >> pos);
      pos = (pos + 1) & 7;
    }
  }
  // Keeps the low n bits of the two's complement, e.g. -3 in 4 bits is 1101.
  void putS(int32_t v, int n) { put(static_cast<uint32_t>(v) & ((1u << n) - 1), n); }
  // Resetting pos byte-aligns the write, even after a partly filled bit field.
  void u8(int v) {
    pos = 0;
    bytes.push_back(static_cast<uint8_t>(v));
  }
  void u16(int v) {
    u8(v & 255);
    u8(v >> 8);
  }
  // Gives the smallest signed width, at least 2, that holds every value: e.g. {100, -5} needs 8
  // bits, since 100 lies outside [-64, 64) but inside [-128, 128).
  static int width(std::initializer_list<int> vs) {
    int n = 2;
    for (int v : vs)
      while (v < -(1 << (n - 1)) || v >= (1 << (n - 1))) ++n;
    return n;
  }
  // Writes a scale flag, a 5-bit width, one scale for both x and y, a clear rotation flag, then a
  // width and the translation; zeroing pos at both ends keeps the record byte-aligned.
  void matrix(int32_t scale, int32_t tx, int32_t ty) {
    pos = 0;
    put(1, 1);
    int n = width({scale});
    put(n, 5);
    putS(scale, n);
    putS(scale, n);
    put(0, 1);
    n = width({tx, ty});
    put(n, 5);
    putS(tx, n);
    putS(ty, n);
    pos = 0;
  }
  std::vector<uint8_t> bytes;
  int pos = 0;
};

std::vector<uint8_t> Encode(const Path& p) {
  Bits w;
  const bool stroke = p.kind == kStroke;
  if (stroke) {
    w.u8(0);
  } else {
    w.u8(1);
    switch (p.kind) {
      case kSolid:
        w.u8(0x00);
        w.u8(p.r), w.u8(p.g), w.u8(p.b), w.u8(p.a);
        break;
      case kLinear:
        w.u8(0x10);
        // The scale is in 16.16 fixed point and maps 32768 gradient units onto gx1 - gx0, centred
        // between them: a span of 4800 twips gives 9600.
        w.matrix(static_cast<int32_t>((p.gx1 - p.gx0) / 32768.0 * 65536), (p.gx0 + p.gx1) / 2, 0);
        w.u8(2);
        // There are two stops: ratio 0 at the path colour and ratio 255 at its inverse. Only the
        // radial end below carries the path alpha.
        w.u8(0), w.u8(p.r), w.u8(p.g), w.u8(p.b), w.u8(255);
        w.u8(255), w.u8(255 - p.r), w.u8(255 - p.g), w.u8(255 - p.b), w.u8(255);
        break;
      case kRadial:
        w.u8(0x12);
        // Maps 16384 units onto the radius: gr = 2400 gives 9600.
        w.matrix(static_cast<int32_t>(p.gr / 16384.0 * 65536), p.gcx, p.gcy);
        w.u8(2);
        w.u8(0), w.u8(p.r), w.u8(p.g), w.u8(p.b), w.u8(255);
        w.u8(255), w.u8(255 - p.r), w.u8(255 - p.g), w.u8(255 - p.b), w.u8(p.a);
        break;
      default:
        w.u8(0x41);
        w.u16(kBitmapId);
        // One texel covers p.texel twips, and the texture's corner sits at (bx, by).
        w.matrix(p.texel * 65536, p.bx, p.by);
        break;
    }
  }
  // This is the line-style count: a fill has one fill style and none for lines, while a stroke is
  // the reverse.
  w.u8(stroke ? 1 : 0);
  if (stroke) {
    w.u16(p.lineWidth);
    w.u8(p.r), w.u8(p.g), w.u8(p.b), w.u8(p.a);
  }
  // Shape records start on a fresh byte, with one-bit fill and line indices, which is enough for
  // style 1.
  w.pos = 0;
  w.put(1, 4);
  w.put(1, 4);
  // move with fill 1 (clockwise outlines) or line 1
  const int m = Bits::width({p.x0, p.y0});
  w.put(0, 1);
  // Edge flag 0 marks a style change; the flags pick move-to plus line style 1 or fill style 1,
  // and the trailing bit after the move is that index.
  w.put(stroke ? (1 | 8) : (1 | 4), 5);
  w.put(m, 5);
  w.putS(p.x0, m);
  w.putS(p.y0, m);
  w.put(1, 1);
  int x = p.x0, y = p.y0;
  // Edges store deltas: a curve stores control minus the current point, then end minus control. n
  // - 2 must fit in 4 bits, so no delta may need more than 17 bits.
  for (const Segment& s : p.segments) {
    if (s.curve) {
      const int a = s.cx - x, b = s.cy - y, c = s.x - s.cx, d = s.y - s.cy;
      const int n = Bits::width({a, b, c, d});
      w.put(2, 2);  // edge, curved
      w.put(n - 2, 4);
      w.putS(a, n), w.putS(b, n), w.putS(c, n), w.putS(d, n);
    } else {
      const int dx = s.x - x, dy = s.y - y;
      const int n = Bits::width({dx, dy});
      w.put(3, 2);  // edge, straight
      w.put(n - 2, 4);
      w.put(1, 1);
      w.putS(dx, n), w.putS(dy, n);
    }
    x = s.x, y = s.y;
  }
  // This is the end record; the last byte is padded with zeros.
  w.put(0, 6);
  return w.bytes;
}

}  // namespace

std::unique_ptr<Scene> Build(uint32_t seed, int only) {
  auto sc = std::make_unique<Scene>();
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  // Texture: colour-mapped, 64 colours, with the reference's copy.
  auto* bm = new swf::BitmapCharacter(kBitmapId);
  std::unique_ptr<uint8_t[]> px(new uint8_t[kTextureSide * kTextureSide]);
  std::unique_ptr<swf::RgbaColor[]> map(new swf::RgbaColor[256]);
  for (int i = 0; i < 64; ++i) map[i] = swf::MakeColor(i * 4, 255 - i * 4, (i * 37) & 255);
  sc->texture.resize(kTextureSide * kTextureSide);
  for (int i = 0; i < kTextureSide * kTextureSide; ++i) {
    // Builds 8 x 8 texel blocks whose index steps by 1 across and by 3 down, wrapping at 64: pixel
    // (17, 9) gives 2 + 3 = 5.
    const int index = ((i % kTextureSide) / 8 + (i / kTextureSide) / 8 * 3) & 63;
    px[i] = static_cast<uint8_t>(index);
    const swf::RgbaColor& c = map[index];
    sc->texture[i] = 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue;
  }
  bm->setImage(kTextureSide, kTextureSide, kTextureSide, std::move(px), std::move(map), 64, nullptr);
  sc->dictionary.addCharacter(bm);

  // Of every ten paths, four are solid, two linear, one radial, one bitmap and two strokes; only
  // >= 0 gives all 200 paths one kind.
  const Kind kinds[] = {kSolid, kSolid, kSolid, kSolid, kLinear, kLinear, kRadial, kBitmap, kStroke, kStroke};
  for (int i = 0; i < 200; ++i) {
    Path p{};
    p.kind = only >= 0 ? static_cast<Kind>(only) : kinds[i % 10];
    p.r = static_cast<uint8_t>(pick(0, 255));
    p.g = static_cast<uint8_t>(pick(0, 255));
    p.b = static_cast<uint8_t>(pick(0, 255));
    p.a = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(60, 254) : 255);
    const int cx = pick(0, kTwipsW), cy = pick(0, kTwipsH);
    const int radius = pick(400, 2400);  // 20 to 120 pixels
    if (p.kind == kStroke) {
      p.lineWidth = pick(20, 160);
      p.x0 = cx, p.y0 = cy;
      for (int k = 0; k < 6; ++k)
        p.segments.push_back({false, 0, 0, cx + pick(-radius, radius), cy + pick(-radius, radius)});
    } else if (p.kind == kBitmap) {
      p.texel = pick(20, 60);
      // The square is centred on (cx, cy) and walked right, down, left and up.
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
      // Growing angles run clockwise on screen because y grows downwards.
      const double turn = 2 * M_PI / points, start = pick(0, 360) * M_PI / 180;
      auto at = [&](double angle, double r) {
        return std::pair<int, int>{cx + static_cast<int>(r * std::cos(angle)),
                                   cy + static_cast<int>(r * std::sin(angle))};
      };
      const auto first = at(start, radius);
      p.x0 = first.first, p.y0 = first.second;
      for (int k = 1; k <= points; ++k) {
        // Controls sit halfway between the points: at 0.6 of the radius a solid makes a pointed
        // star, and at 1.15 a gradient makes bulging lobes.
        const auto c = at(start + (k - 0.5) * turn, radius * (p.kind == kSolid ? 0.6 : 1.15));
        const auto e = at(start + k * turn, radius);
        p.segments.push_back({true, c.first, c.second, e.first, e.second});
      }
      p.gx0 = cx - radius, p.gx1 = cx + radius;
      p.gcx = cx, p.gcy = cy, p.gr = radius;
    }
    sc->paths.push_back(p);
    auto shape = std::make_unique<swf::ShapeCharacter>(100 + i, 3);
    const std::vector<uint8_t> bytes = Encode(p);
    shape->setShapeData(bytes.data(), bytes.size());
    shape->hasStyles = true;
    shape->withAlpha = true;
    // The dictionary holds the bitmap under kBitmapId.
    shape->dictionary = &sc->dictionary;
    sc->shapes.push_back(std::move(shape));
  }
  return sc;
}

}  // namespace scene
