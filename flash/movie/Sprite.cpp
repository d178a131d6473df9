/*
 * Runs a sprite through its own timeline: drawing, rewinding and bounds all go through it, and a
 * sprite declared with no frames has none, so each method checks for it first.
 */
#include "flash/movie/Sprite.h"

#include <new>

#include "kernel/DebugLog.h"

namespace swf {

Sprite::Sprite(MovieInstance* movie, int id, int frameCount) : Character(kSpriteType, id) {
  timeline.reset(new (std::nothrow) Timeline(movie, frameCount));
  // A frame count of zero or less leaves a total of 0, and such a timeline is dropped, as is one
  // that failed to allocate.
  if (timeline && timeline->getTotalFrames() == 0) timeline.reset();
}

int Sprite::execute(GraphicDevice* device, const AffineMatrix* matrix,
                    const ColorTransform* cxform) {
  DebugLog("Sprite::execute()\n");
  if (!timeline) return 0;
  return timeline->getDisplayList().drawEntries(device, matrix, cxform) ? 1 : 0;
}

void Sprite::rewind() {
  if (timeline) timeline->resetToStart();
}

void Sprite::computeBounds(BoundsRect* box, DisplayEntry*) {
  if (!timeline) {
    box->makeEmpty();
    return;
  }
  timeline->getDisplayList().unionBounds(box);
}

}  // namespace swf
