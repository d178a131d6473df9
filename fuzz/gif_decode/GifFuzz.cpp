// Arbitrary bytes through the GIF texture's reader and LZW decoder, then
// the texture's own load.
#include <cstddef>
#include <cstdint>

#include "kernel/BaseResource.h"
#include "media/tGIF/GifReader.h"
#include "media/tGIF/tGIF.h"

namespace {
// A descriptor may claim up to the texture limit (2^26 pixels) in a dozen
// bytes; allocating and filling that much takes a second under the
// sanitizers, so the fuzzer decodes such claims only through the reader,
// with a smaller limit, and spends its time on the decoding.
constexpr int64_t kFuzzPixels = int64_t{1} << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  LzwDecoder lzw;
  GifPicture picture;
  const GifStatus status = ReadFirstGifImage(data, size, lzw, picture, kFuzzPixels);
  if (status == GifStatus::Ok && lzw.Written() > size_t(picture.width) * picture.height) __builtin_trap();
  if (status != GifStatus::Ok) return 0;

  BaseResource resource("fuzz.gif");
  resource.SetData(data, static_cast<int>(size));
  tGIF texture;
  if (!texture.LoadTexture(&resource)) __builtin_trap();  // the reader took it
  const size_t n = static_cast<size_t>(texture.m_iWidth) * texture.m_iHeight;
  uint32_t alpha = 0xFF000000u;
  for (size_t i = 0; i < n; ++i) alpha &= texture.m_pPixels[i];
  if (alpha != 0xFF000000u) __builtin_trap();
  resource.Deinit();
  return 0;
}
