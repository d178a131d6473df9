// A fuzzed movie through the Flash texture's path: parse, the wake-up
// frame, seeks to the frames of a few texture times and redraws, into a
// small 16-bit target; a movie the texture sizes small also goes through
// the texture object itself (sizing, buffers, widening). The last four bytes pick the
// times. Nothing may be touched outside the buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flash/Diagnostics.h"
#include "flash/MovieApi.h"
#include "flash/tSWF/tSWF.h"
#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr uint16_t kGuard = 0xA5A5;

void Check(bool ok) {
  if (!ok) std::abort();
}

void Quiet(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetDebugLogSink(Quiet);
  swf::SetDiagnosticSink(Quiet);
  std::vector<uint8_t> bytes(data, data + size);
  float times[4] = {0.0f, 0.5f, 3.0f, -1.0f};
  for (int i = 0; i < 4 && size >= 4; ++i) times[i] = static_cast<float>(data[size - 4 + i]) * 0.1f - 2.0f;

  // The engine calls of the texture, into a target with a guard row.
  swf::MovieHandle movie = swf::MovieCreate();
  swf::MovieParse(movie, 0, bytes.data(), static_cast<int>(bytes.size()));
  swf::MovieInfo info;
  swf::MovieGetInfo(movie, &info);
  std::vector<uint16_t> screen(static_cast<size_t>(kWidth) * (kHeight + 1), kGuard);
  swf::RenderTarget target;
  target.pixels = reinterpret_cast<uint8_t*>(screen.data());
  target.bytesPerLine = 2 * kWidth;
  target.width = kWidth;
  target.height = kHeight;
  target.depth = 16;
  target.bytesPerPixel = 2;
  Check(swf::MovieInitGraphics(movie, &target) == 1);
  swf::EngineTime wake;
  swf::MovieExecute(movie, swf::ExecAdvance, nullptr, &wake);
  for (float t : times) {
    swf::MovieGotoFrame(movie, TextureFrameAt(info.frameRate, t));
    swf::MovieRenderNow(movie);
  }
  for (int x = 0; x < kWidth; ++x) Check(screen[static_cast<size_t>(kHeight) * kWidth + x] == kGuard);
  swf::MovieClose(movie);

  // The texture object itself, for a movie it sizes small.
  if (TextureSideFromTwips(info.frameWidth) <= 64 && TextureSideFromTwips(info.frameHeight) <= 64) {
    BaseResource resource("movie.swf");
    resource.SetData(bytes.data(), static_cast<int>(bytes.size()));
    plug_tSWF texture;
    texture.LoadTexture(&resource);
    for (float t : times) {
      RenderContext ctx = {};
      ctx.m_fLocalTime = t;
      texture.Update(&ctx);
    }
    resource.Deinit();
  }
  SetDebugLogSink(nullptr);
  swf::SetDiagnosticSink(nullptr);
  return 0;
}
