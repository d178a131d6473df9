/*
 * Implements the host API over a MovieInstance: creating it with a level factory, feeding bytes to
 * a level's parser, reporting header info, building a raster device from the target's bytes per
 * pixel, and driving playback, seeking and redraw. Most calls first check for a null movie, level,
 * playable timeline or device, and then return 0 or do nothing. MovieParse sets the frame period
 * once a header is complete. MovieExecute does nothing until MovieInitGraphics has made a device.
 */
#include "flash/MovieApi.h"

#include <new>

#include "flash/movie/MovieInstance.h"
#include "flash/raster/Bgr24Device.h"
#include "flash/raster/Rgb565Device.h"
#include "flash/raster/Xrgb32Device.h"
#include "flash/records/Diagnostics.h"
#include "flash/records/SaturatingCast.h"
#include "flash/swf/SwfParser.h"
#include "kernel/DebugLog.h"

namespace swf {

namespace {

// Extent of a rectangle in twips; 0 for the empty one a level has before
// its header (the subtraction would overflow).
int32_t Extent(int32_t lo, int32_t hi) {
  if (lo == INT_MAX) return 0;
  // The difference is taken in 64 bits, then clamped. Example: lo -200, hi 10800 gives 11000.
  // Extreme ends saturate instead of wrapping.
  return ClampToInt32(static_cast<int64_t>(hi) - lo);
}

// Factory that MovieInstance uses to make levels. It yields null without memory instead of
// throwing.
MovieLevel* NewSwfLevel(int number) { return new (std::nothrow) SwfParser(number); }

// A timeline of the first level that has played frames to show.
Timeline* PlayableTimeline(MovieInstance* m) {
  Timeline* t = m ? m->mainTimeline() : nullptr;
  // A timeline with no loaded frames counts as unplayable. This lets MovieGotoFrame take a modulo
  // by the loaded count without a zero.
  return t && t->getLoadedFrames() > 0 ? t : nullptr;
}

}  // namespace

MovieHandle MovieCreate() {
  MovieInstance* m = new (std::nothrow) MovieInstance(NewSwfLevel);
  // A null levels pointer means level 0 could not be made, so the movie is discarded and the
  // caller sees null.
  if (m && !m->levels) {
    delete m;
    return nullptr;
  }
  return m;
}

int MovieParse(MovieHandle m, int level, uint8_t* data, int size) {
  // -1 marks a level being unloaded, never one to feed.
  MovieLevel* p = m && level >= 0 ? m->findLevel(level) : nullptr;
  if (!p) return 0;
  // A negative size becomes 0, so the parser never receives a wrapped, huge unsigned length.
  const int result = p->parse(m, data, size > 0 ? static_cast<uint32_t>(size) : 0);
  if (result & ParseHeaderDone) {
    const int rate = m->levels->getFrameRate();
    // The rate is always read from the first level. Integer milliseconds: rate 12 gives 83. A rate
    // of 0 keeps the previous period.
    if (rate != 0) m->msPerFrame = 1000 / rate;
    if (Timeline* t = p->getMainTimeline()) t->setFrame(0);
  }
  return result;
}

void MovieGetInfo(MovieHandle m, MovieInfo* info) {
  if (!info) return;
  *info = MovieInfo();
  const MovieLevel* p = m ? m->levels : nullptr;
  if (!p || !p->getMainTimeline()) return;
  info->frameRate = p->getFrameRate();
  info->frameCount = p->getFrameCount();
  info->frameWidth = Extent(p->getFrameRect().xmin, p->getFrameRect().xmax);
  info->frameHeight = Extent(p->getFrameRect().ymin, p->getFrameRect().ymax);
  info->version = p->getVersion();
}

int MovieInitGraphics(MovieHandle m, RenderTarget* target) {
  if (!m || !target) return 0;
  GraphicDevice* device = nullptr;
  switch (target->bytesPerPixel) {
    case 2: device = new (std::nothrow) Rgb565Device(target); break;
    case 3: device = new (std::nothrow) Bgr24Device(target); break;
    case 4: device = new (std::nothrow) Xrgb32Device(target); break;
    default:
      ReportError("Unsupported depth\n");
      // An unsupported depth also drops any earlier device, so MovieExecute then returns 0.
      m->device.reset();
      return 0;
  }
  // Replaces any previous device, even with null when allocation failed.
  m->device.reset(device);
  if (!device) return 0;
  DebugLog("before setmoviedimension");
  const BoundsRect frame = m->levels ? m->levels->getFrameRect() : BoundsRect();
  // A frame of no size (no header read) leaves the device drawing nothing.
  device->setMovieDimensions(Extent(frame.xmin, frame.xmax), Extent(frame.ymin, frame.ymax));
  return 1;
}

int MovieExecute(MovieHandle m, int flags, const MovieEvent* event, EngineTime* wakeUp) {
  Timeline* t = PlayableTimeline(m);
  if (!t || !m->device) return 0;
  bool changed = false;
  // The command sits in the high nibble; the low bits carry the Exec flags, tested separately
  // below.
  switch (flags & 0xF0) {
    case CmdStop: t->stopPlaying(); break;
    case CmdPlay:
      t->startPlaying();
      changed = true;
      break;
    case CmdRewind: t->resetToStart(); break;
    case CmdStep: t->stepIfStopped(); break;
    default: break;
  }
  if (flags & ExecAdvance) {
    if (wakeUp) {
      getEngineTime(wakeUp);
      AddMicroseconds(wakeUp, static_cast<int64_t>(m->msPerFrame) * 1000);
    }
    // The advance result replaces the value set by a play command.
    changed = m->advanceLevels();
  }
  if (timerDue(m->timer)) {
    if (m->routeEvent(m->pendingEvent)) changed = true;
    // seconds -1 marks no pending timer; it is cleared once the event has fired.
    m->timer.seconds = -1;
  }
  if ((flags & ExecEvent) && event) {
    changed = m->routeEvent(*event);
    if (changed && wakeUp) {
      getEngineTime(wakeUp);
      // A pointer move asks for a call 40 ms later. Other events leave wakeUp at the current time.
      if (event->type == EventPointerMove) AddMicroseconds(wakeUp, 40000);
    }
  }
  // A still-pending timer alone also returns 1.
  return changed || m->timer.seconds != -1 ? 1 : 0;
}

void MovieClose(MovieHandle m) { delete m; }

void MovieGotoFrame(MovieHandle m, int frame) {
  if (frame < 0) frame = 0;
  Timeline* t = PlayableTimeline(m);
  if (!t) return;
  // Example: 12 loaded frames and frame 14 gives 2.
  frame %= t->getLoadedFrames();
  t->setFrame(frame);
  t->rebuildToFrame(m->device.get(), frame);
}

void MovieRenderNow(MovieHandle m) {
  if (m) m->redraw();
}

}  // namespace swf
