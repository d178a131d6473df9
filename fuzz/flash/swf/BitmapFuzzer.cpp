// Feeds fuzzed data straight to the bitmap decoders. Byte 0 picks the path:
// 0 interchange JPEG; 1 JPEG with an alpha plane at the offset in bytes
// 1-4; 2 a tables stream of the length in bytes 1-2, then an abbreviated
// image; 3 to 5 a lossless image whose format, width, height (below 512),
// table size and alpha flag are bytes 1 to 7.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/records/Diagnostics.h"
#include "flash/swf/BitmapDecoders.h"
#include "flash/swf/JpegTablesDecoder.h"
#include "kernel/DebugLog.h"

namespace {

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

void CheckImage(const swf::BitmapCharacter& b, int result) {
  if (result != 0) {
    if (b.pixels || b.alphaPlane) std::abort();
    return;
  }
  if (!b.pixels || !b.colorMap || b.width > b.bytesPerLine || b.colorCount > 256) std::abort();
  // Touch every pixel and its colour: uninitialised or missing memory shows.
  unsigned sum = 0;
  const size_t n = static_cast<size_t>(b.bytesPerLine) * static_cast<size_t>(b.height);
  for (size_t i = 0; i < n; ++i) sum += b.colorMap[b.pixels[i]].red;
  if (b.alphaPlane)
    for (size_t i = 0; i < n; ++i) sum += b.alphaPlane[i];
  if (sum == 0xFFFFFFFFu) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    swf::SetDiagnosticSink([](const char*) {});
    SetDebugLogSink([](const char*) {});
    return true;
  }();
  (void)quiet;
  if (size < 8) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  swf::BitmapCharacter bm(1);
  int result = -1;
  switch (data[0] % 6) {
    case 0:
      result = decodeJpeg(&bm, bytes.data() + 1, size - 1, false, 0);
      break;
    case 1:
      result = decodeJpeg(&bm, bytes.data() + 5, size - 5, true, Le(data + 1, 4));
      break;
    case 2: {
      const size_t split = Le(data + 1, 2) < size - 3 ? Le(data + 1, 2) : size - 3;
      swf::JpegTablesDecoder tables;
      tables.load(bytes.data() + 3, split);
      result = decodeJpegWithTables(&bm, &tables, bytes.data() + 3 + split, size - 3 - split);
      CheckImage(bm, result);
      // The decoder serves a second image after whatever the first did.
      result = decodeJpegWithTables(&bm, &tables, bytes.data() + 3 + split, size - 3 - split);
      break;
    }
    default:
      result = decodeLossless(&bm, bytes.data() + 8, size - 8, static_cast<int>(Le(data + 2, 2) % 512),
                                 static_cast<int>(Le(data + 4, 2) % 512), 3 + data[1] % 3, data[6],
                                 data[7] & 1);
      break;
  }
  CheckImage(bm, result);
  return 0;
}
