// Decodes and draws fuzzed shape records into small targets of every pixel
// format, in drawing and region mode. The first bytes pick the placement,
// the shape version and a colour transform; the rest is the shape data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/movie/CharacterDictionary.h"
#include "flash/movie/ShapeCharacter.h"
#include "flash/raster/Bgr24Device.h"
#include "flash/raster/Rgb565Device.h"
#include "flash/raster/Xrgb32Device.h"

namespace {

swf::CharacterDictionary* Dictionary() {
  static swf::CharacterDictionary* dict = [] {
    // Built once and shared by every input: a bitmap as character 1 and a shape as character 2.
    auto* d = new swf::CharacterDictionary;
    auto* bm = new swf::BitmapCharacter(1);
    std::unique_ptr<uint8_t[]> px(new uint8_t[6 * 5]);
    std::unique_ptr<uint8_t[]> alpha(new uint8_t[6 * 5]);
    // The casts wrap the products into 0 to 255; for example, 7 * 37 = 259 stores 3.
    for (int i = 0; i < 30; ++i) px[i] = static_cast<uint8_t>(i * 37), alpha[i] = static_cast<uint8_t>(i * 9);
    // 256 entries, so any pixel byte indexes inside the map.
    std::unique_ptr<swf::RgbaColor[]> map(new swf::RgbaColor[256]);
    bm->setImage(5, 5, 6, std::move(px), std::move(map), 7, std::move(alpha));
    d->addCharacter(bm);
    d->addCharacter(new swf::ShapeCharacter(2, 1));
    return d;
  }();
  return dict;
}

float ScaleFrom(uint8_t b) {
  // Covers identity, mirroring, shrinking, enlarging, collapse to zero and extreme values. For
  // example, data[0] = 0x0B picks a = 20 and d = -1.
  static const float kScales[] = {1.0f, -1.0f, 0.05f, 20.0f, 0.0f, 1.6f, -300.0f, 16384.0f};
  return kScales[b & 7];
}

// One small target per format, kept across inputs; each input is drawn
// over a fresh clear.
template <class Device>
struct Target {
  static constexpr int kW = 24, kH = 20;
  std::vector<uint8_t> pixels;
  swf::RenderTarget t;
  Device* device;
  // Rows are packed: bytesPerLine is exactly kW * bpp.
  explicit Target(int bpp) : pixels(static_cast<size_t>(kW) * kH * bpp) {
    t.pixels = pixels.data();
    t.width = kW;
    t.height = kH;
    t.bytesPerLine = kW * bpp;
    t.bytesPerPixel = bpp;
    device = new Device(&t);
    // Given in twips, 20 per pixel: 480 by 400.
    device->setMovieDimensions(kW * 20, kH * 20);
    device->setBackgroundColor(swf::MakeColor(1, 2, 3));
  }
  void draw(const uint8_t* data, size_t size, const swf::AffineMatrix& m, int version,
            const swf::ColorTransform* cx) {
    // The clip reaches 100 twips past every edge, so drawing near and beyond the border is
    // exercised.
    device->setClipBox(swf::MakeBounds(-100, kW * 20 + 100, -100, kH * 20 + 100));
    device->clearToBackground();
    // Styles are read only for versions 1 to 3, and alpha colours only for version 3.
    swf::ShapeCharacter s(3, version);
    s.setShapeData(data, size);
    s.hasStyles = version != 0;
    s.withAlpha = version == 3;
    s.dictionary = Dictionary();
    s.execute(device, &m, cx);
    int spans = 0;
    // Region mode counts spans through the callback; the count itself is not checked.
    s.getRegion(device, &m, &spans, [](void* d, int, int, int) { ++*static_cast<int*>(d); });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  swf::AffineMatrix m;
  m.a = ScaleFrom(data[0]);
  m.d = ScaleFrom(data[0] >> 3);
  // Bit 0 of data[1] enables the skew terms: b comes from bits 1 to 3, c from bits 4 to 6.
  if (data[1] & 1) {
    m.b = ScaleFrom(data[1] >> 1);
    m.c = ScaleFrom(data[1] >> 4);
  }
  // Signed bytes scale to about ±12400 twips; for example, 0xFF gives -97.
  m.tx = static_cast<int8_t>(data[2]) * 97;
  m.ty = static_cast<int8_t>(data[3]) * 89;
  // The top two bits give a version from 0 to 3; bit 6 is shared with c's selector.
  const int version = data[1] >> 6;  // 0: a glyph without styles
  swf::ColorTransform cx;
  cx.aMul = 0.5f;
  cx.gAdd = -30;
  // Bit 6 of data[0] applies a transform that halves alpha and lowers green by 30.
  const swf::ColorTransform* transform = (data[0] & 0x40) ? &cx : nullptr;
  data += 4;
  size -= 4;
  // Built on the first input and reused by every later one.
  static Target<swf::Rgb565Device> t16(2);
  static Target<swf::Bgr24Device> t24(3);
  static Target<swf::Xrgb32Device> t32(4);
  t16.draw(data, size, m, version, transform);
  t24.draw(data, size, m, version, transform);
  t32.draw(data, size, m, version, transform);
  return 0;
}
