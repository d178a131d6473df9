/*
 * Stores a timeline's frames as a growable array of slots, each with an owned list of frame
 * controls and an optional label, filled while loading. loadingFrame names the slot that receives
 * appends; completeFrame moves it on, capped at totalFrames, and updates loadedFrames. Slots are
 * created lazily, and only up to the declared frame count.
 */
#include "flash/Timeline.h"

#include <new>

namespace swf {

Timeline::Timeline(MovieInstance* m, int frameCount)
    : displayList(m), totalFrames(frameCount > 0 ? frameCount : 0), movie(m) {}

Timeline::~Timeline() {
  // Entries point into the controls: empty the list first.
  displayList.clearEntries();
  for (FrameSlot& slot : frames) {
    FrameControl* c = slot.controls;
    while (c) {  // a loop: frames may hold very many controls
      FrameControl* next = c->next;
      delete c;
      c = next;
    }
  }
}

FrameSlot* Timeline::loadingSlot() {
  if (loadingFrame >= totalFrames) return nullptr;
  if (static_cast<size_t>(loadingFrame) >= frames.size()) {
    // Grows the array to reach the loading frame. bad_alloc becomes null, which the append calls
    // report as false.
    try {
      frames.resize(static_cast<size_t>(loadingFrame) + 1);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return &frames[static_cast<size_t>(loadingFrame)];
}

bool Timeline::appendControl(std::unique_ptr<FrameControl> control) {
  if (!control) return true;
  // Dropping past the declared count is not a failure; only lack of memory returns false.
  if (loadingFrame >= totalFrames) return true;  // past the table: dropped
  FrameSlot* slot = loadingSlot();
  if (!slot) return false;
  FrameControl* c = control.release();
  c->next = nullptr;
  if (slot->lastControl)
    slot->lastControl->next = c;
  else
    slot->controls = c;
  slot->lastControl = c;
  return true;
}

bool Timeline::setFrameLabel(std::unique_ptr<char[]> label) {
  if (loadingFrame >= totalFrames) return true;
  FrameSlot* slot = loadingSlot();
  if (!slot) return false;
  // Replaces any earlier label of the same frame.
  slot->label = std::move(label);
  return true;
}

void Timeline::completeFrame() {
  loadedFrames = loadingFrame < totalFrames ? loadingFrame : totalFrames;
  // loadingFrame stops at totalFrames, so later appends are dropped.
  if (loadingFrame < totalFrames) ++loadingFrame;
  waitingForFrames = 0;
}

const FrameControl* Timeline::getFrameControls(int n) const {
  // Frames whose slot was never grown give null.
  if (n < 0 || static_cast<size_t>(n) >= frames.size()) return nullptr;
  return frames[static_cast<size_t>(n)].controls;
}

const char* Timeline::getFrameLabel(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= frames.size()) return nullptr;
  return frames[static_cast<size_t>(n)].label.get();
}

}  // namespace swf
