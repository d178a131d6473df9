// Arbitrary bytes as a JPEG texture resource.
#include <cstddef>
#include <cstdint>

#include "kernel/BaseResource.h"
#include "media/tJPG/JpegLayer.h"
#include "media/tJPG/tJPG.h"

namespace {
// Headers may claim up to the texture limit (2^26 pixels); decoding that
// much from a few fuzzed bytes takes seconds each, so larger claims are
// left to the unit tests and the fuzzer spends its time on the decoding.
constexpr long kFuzzPixels = 1L << 20;

bool SmallEnough(const uint8_t* data, size_t size) {
  JpegRecord r = {};
  if (JpegInit(&r) != JpegOk) return false;
  r.jpegBytes = data;
  r.jpegSize = size;
  const bool ok = JpegRead(&r, JpegReadParameters) != JpegOk ||
                  static_cast<long>(r.imageWidth) * r.imageHeight <= kFuzzPixels;
  JpegFree(&r);
  return ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24) || !SmallEnough(data, size)) return 0;
  BaseResource resource("fuzz.jpg");
  resource.SetData(data, static_cast<int>(size));
  plug_TJPG texture;
  if (texture.LoadTexture(&resource)) {
    const size_t n = static_cast<size_t>(texture.m_iWidth) * texture.m_iHeight;
    uint32_t alpha = 0xFF000000u;
    for (size_t i = 0; i < n; ++i) alpha &= texture.m_pPixels[i];
    if (alpha != 0xFF000000u) __builtin_trap();
  }
  resource.Deinit();
  return 0;
}
