// A fuzzed movie through the Flash texture's path: parse, the wake-up
// frame, seeks to the frames of a few texture times and redraws, into a
// small 16-bit target; a movie the texture sizes small also goes through
// the texture object itself (sizing, buffers, widening). The last four bytes pick the
// times. Then the pointer and key events a host could send reach the
// movie's buttons, with a frame played after them. Nothing may be touched
// outside the buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flash/MovieApi.h"
#include "flash/records/Diagnostics.h"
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

swf::MovieEvent Event(int type, int x, int y, int key) {
  swf::MovieEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.key = key;
  return e;
}

// Across the target and past its edges, pressed and released; then every
// key, the activate key's key-up, and kinds no host sends.
void SendEvents(swf::MovieHandle movie) {
  using namespace swf;
  const MovieEvent events[] = {
      Event(EventPointerMove, 10, 8, 0),   Event(EventPointerMove, 20, 15, 0),
      Event(EventPointerDown, 20, 15, 0),  Event(EventPointerMove, 30, 22, 0),
      Event(EventPointerUp, 30, 22, 0),    Event(EventPointerMove, 5, 25, 0),
      Event(EventPointerDown, 5, 25, 0),   Event(EventPointerMove, -7, 40, 0),
      Event(EventPointerUp, -7, 40, 0),    Event(EventKeyDown, 0, 0, KeyNextButton),
      Event(EventKeyDown, 0, 0, KeyRight), Event(EventKeyDown, 0, 0, KeyDown),
      Event(EventKeyDown, 0, 0, KeyLeft),  Event(EventKeyDown, 0, 0, KeyUp),
      Event(EventKeyDown, 0, 0, KeyNextButton), Event(EventKeyDown, 0, 0, KeyNextButton),
      Event(EventKeyDown, 0, 0, KeyActivate),   Event(EventKeyUp, 0, 0, KeyActivate),
      Event(EventKeyDown, 0, 0, 9),        Event(4, 1, 1, 0),
  };
  EngineTime wake;
  for (const MovieEvent& e : events) MovieExecute(movie, ExecEvent, &e, &wake);
  MovieExecute(movie, ExecAdvance, nullptr, &wake);
}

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
  SendEvents(movie);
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
