/*
 * Keeps the frames of a level or sprite and plays them. Loading appends each tag's controls and
 * label to the frame at loadingFrame, and completeFrame moves on to the next. Playback steps
 * currentFrame and nextFrame, applies a frame's controls to the display list and runs its action
 * lists, whose result bits can trigger a rebuild of the display list to a jump target. Labels are
 * looked up here first and then in the sprites shown on this timeline, which are moved in place.
 */
#include "flash/movie/Timeline.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "flash/movie/MovieEvents.h"
#include "flash/movie/MovieInstance.h"
#include "flash/movie/NestingGuard.h"
#include "flash/movie/SoundOutput.h"
#include "flash/movie/Sprite.h"
#include "flash/raster/GraphicDevice.h"

namespace swf {

namespace {

Timeline* TimelineOf(Character* c) {
  // The cast relies on only sprites answering 1 to ownsTimeline.
  return c && c->ownsTimeline() ? static_cast<Sprite*>(c)->getTimeline() : nullptr;
}

// The number after "_level": decimal, none giving 0; false for negative
// numbers and those beyond int.
bool LevelNumber(const char* text, int* level) {
  // errno is cleared first so only this conversion's range error counts; text with no digits, such
  // as "_levelx", gives 0.
  errno = 0;
  const long n = std::strtol(text, nullptr, 10);
  if (errno != 0 || n < 0 || n > INT_MAX) return false;
  *level = static_cast<int>(n);
  return true;
}

}  // namespace

Timeline::Timeline(MovieInstance* m, int frameCount)
    : displayList(m), totalFrames(frameCount > 0 ? frameCount : 0), movie(m) {}

Timeline::~Timeline() {
  // Entries point into the controls: they go first, measuring nothing.
  displayList.discardEntries();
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
  // Frames at or past the declared total get no slot, so storage never exceeds totalFrames
  // entries.
  if (loadingFrame >= totalFrames) return nullptr;
  if (static_cast<size_t>(loadingFrame) >= frames.size()) {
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
  if (loadingFrame >= totalFrames) return true;  // past the table: dropped
  FrameSlot* slot = loadingSlot();
  if (!slot) return false;
  FrameControl* c = control.release();
  // Appending at lastControl keeps tag order, which playFrame applies in turn.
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
  slot->label = std::move(label);
  return true;
}

void Timeline::completeFrame() {
  // loadedFrames takes the index of the frame just finished before loadingFrame advances: with a
  // total of 3, three calls give 0, 1 and 2, and only a call made once loadingFrame equals 3 sets
  // it to 3.
  loadedFrames = loadingFrame < totalFrames ? loadingFrame : totalFrames;
  if (loadingFrame < totalFrames) ++loadingFrame;
  waitingForFrames = 0;
}

const FrameControl* Timeline::getFrameControls(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= frames.size()) return nullptr;
  return frames[static_cast<size_t>(n)].controls;
}

const char* Timeline::getFrameLabel(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= frames.size()) return nullptr;
  return frames[static_cast<size_t>(n)].label.get();
}

}  // namespace swf

namespace swf {

void Timeline::stepIndex() {
  currentFrame = nextFrame;
  nextFrame = currentFrame + 1;
  // With loadedFrames 3 and nextFrame 3 the step lands on 0 and schedules 1; a negative index
  // wraps the same way.
  if (currentFrame >= loadedFrames || currentFrame < 0) {
    // Frame 0 plays now, so frame 1 comes next.
    currentFrame = 0;
    nextFrame = 1;
    playing = 1;
  }
}

void Timeline::rebuildToFrame(GraphicDevice* device, int n) {
  displayList.clearEntries();
  // n is clamped to the last frame; with a total of 0 it becomes -1 and nothing replays.
  if (n >= totalFrames) n = totalFrames - 1;
  // With actions off and no sound output only placements and removals are redone, from frame 0 up,
  // so the list ends as if play had run straight to n.
  for (int f = 0; f <= n; ++f) playFrame(device, nullptr, f, 0);
}

bool Timeline::playFrame(GraphicDevice* device, SoundOutput* sound, int frame, int actionsOn) {
  // Cleared so that updatePointerButton below runs only if this frame's placements set it.
  if (movie) movie->buttonsPlaced = 0;
  bool result = false;
  int actionBits = 0;
  for (const FrameControl* c = getFrameControls(frame); c; c = c->next) {
    switch (c->kind) {
      case kControlPlace:
      case kControlPlace2: {
        if (c->clipDepth != 0) break;  // masks place nothing
        Character* character = (c->flags & kPlaceCharacter) ? c->character : nullptr;
        const AffineMatrix* m = (c->flags & kPlaceMatrix) ? &c->matrix : nullptr;
        const ColorTransform* cx = (c->flags & kPlaceCxform) ? &c->cxform : nullptr;
        const char* name = (c->flags & kPlaceName) && c->name ? c->name.get() : "";
        displayList.placeCharacter(device, character, c->depth, m, cx, name);
        result = true;
        break;
      }
      case kControlRemove:
        if (!c->character) break;
        displayList.removeCharacter(device, c->character, c->depth);
        if (actionsOn) {
          // Rewinding returns a removed sprite to its start so a later placement begins it over; a
          // replay without actions skips this.
          c->character->rewind();
          result = true;
        }
        break;
      case kControlRemove2: {
        Character* removed = displayList.removeCharacter(device, nullptr, c->depth);
        if (removed && actionsOn) {
          removed->rewind();
          result = true;
        }
        break;
      }
      case kControlDoAction:
        // Each action list replaces actionBits, so only the frame's last DoAction decides whether
        // a jump follows.
        if (actionsOn) actionBits = runActions(device, c->actions, sound);
        break;
      case kControlStartSound:
        if (actionsOn && sound && c->character) sound->startSound(c->character);
        break;
      case kControlStopSound:
        if (actionsOn && sound) sound->stopAllSounds();
        break;
      case kControlBackground:
        // Only a movie's first colour is taken; it repaints everything.
        if (actionsOn && device && device->setBackgroundColor(c->color)) displayList.invalidateAll();
        break;
      default:
        break;
    }
  }
  if (movie && movie->buttonsPlaced) updatePointerButton(movie);
  // A jump rebuilds from frame 0 to the target, which has to be a loaded frame.
  if ((actionBits & ActJump) && nextFrame >= 0 && nextFrame < loadedFrames) {
    rebuildToFrame(device, nextFrame);
    // The jumped-to frame's own actions run, unless jumps keep leading on.
    if (nextFrame != frame && !playing && jumpNesting < kMaxJumpNesting) {
      // The counter bounds the recursion: two frames that jump to each other stop after
      // kMaxJumpNesting replays.
      ++jumpNesting;
      playFrame(device, sound, nextFrame, 1);
      --jumpNesting;
    }
    result = true;
  }
  return result;
}

bool Timeline::advanceLevel(GraphicDevice* device, SoundOutput* sound) {
  bool changed;
  if (!playing || waitingForFrames) {
    // Stopped or waiting, the frame stays the same but sprites still animate.
    changed = displayList.advanceSprites();
  } else {
    stepIndex();
    // Back at frame 0 the list is cleared so the loop starts from an empty stage.
    if (currentFrame == 0) displayList.clearEntries();
    // Both run, the frame first: sprites placed by this frame step too.
    const bool played = playFrame(device, sound, currentFrame, 1);
    const bool sprites = displayList.advanceSprites();
    changed = played || sprites;
    // waitingForFrames pauses playback until completeFrame loads more; once every frame is loaded
    // the level stops instead of looping.
    if (nextFrame >= loadedFrames) {
      if (loadedFrames != totalFrames)
        waitingForFrames = 1;
      else
        stopPlaying();  // a level stops after its last frame
    }
  }
  return changed || playing;
}

bool Timeline::advanceSprite(GraphicDevice* device, SoundOutput* sound) {
  if (playing) {
    stepIndex();
    if (currentFrame == 0) displayList.clearEntries();
    playFrame(device, sound, currentFrame, 1);
    // A sprite with one loaded frame stops after playing it; longer ones loop through stepIndex.
    if (loadedFrames == 1) stopPlaying();
  }
  return playing != 0;
}

int Timeline::runActions(GraphicDevice* device, const ActionRecord* first, SoundOutput* sound) {
  const char* target = "";
  int bits = 0;
  int skip = 0;
  for (const ActionRecord* a = first; a; a = a->next) {
    if (skip > 0) {
      --skip;
      continue;
    }
    switch (a->code) {
      case 0x00:  // end
        bits |= ActEnd;
        break;
      case 0x01:  // play a button's state sound
        if (sound && a->sound) sound->startSound(a->sound);
        bits |= ActDisplay;
        break;
      case 0x04:  // next frame
        nextFrame = currentFrame + 1;
        playing = 1;
        bits |= ActDisplay;
        break;
      case 0x05:  // previous frame; frame 0 has none before it
        nextFrame = currentFrame > 0 ? currentFrame - 1 : 0;
        bits |= ActDisplay | ActJump;
        break;
      case 0x06:  // play
        // Play, stop and go-to with a set target do nothing on this timeline.
        if (*target) break;
        playing = 1;
        // When stopped, nextFrame equals currentFrame; stepping makes nextFrame currentFrame + 1
        // so playback moves on.
        if (!(bits & ActJump) && currentFrame == nextFrame) stepIndex();
        bits |= ActDisplay;
        break;
      case 0x07:  // stop
        if (*target) break;
        playing = 0;
        nextFrame = currentFrame;
        break;
      case 0x09:  // stop sounds
        if (sound) sound->stopAllSounds();
        break;
      case 0x81:  // go to frame
        if (*target || a->frame < 0 || a->frame >= loadedFrames) break;
        currentFrame = a->frame;
        // stopPlaying makes nextFrame the target as well, which is the frame the jump in playFrame
        // rebuilds to.
        stopPlaying();
        bits |= ActDisplay | ActJump;
        break;
      case 0x83: {  // get URL
        int level = 0;
        const char* url = a->url ? a->url.get() : "";
        const char* window = a->target ? a->target.get() : "";
        // Only windows with something after "_level" load into a level; "_level" alone, like any
        // other name, goes to the URL handler.
        if (std::strlen(window) > 6 && std::strncmp(window, "_level", 6) == 0) {
          if (movie && LevelNumber(window + 6, &level)) movie->requestLevel(url, level);
        } else if (movie && movie->getUrlHandler) {
          movie->getUrlHandler(url, window, movie->getUrlData);
        }
        break;
      }
      case 0x8A:  // wait for frame: skips records, not bytes
        // Records are skipped when the awaited frame is not loaded yet, for example frame 5 with 3
        // loaded.
        if (a->frame >= loadedFrames) skip = a->skipCount;
        break;
      case 0x8B:  // set target
        target = a->target ? a->target.get() : "";
        break;
      case 0x8C: {  // go to label
        // A label not found on this timeline, or any targeted search, returns -1 and sets ActEnd,
        // even when a sprite was moved.
        const int f = findLabel(device, a->label ? a->label.get() : "", target);
        if (f >= 0) {
          currentFrame = f;
          stopPlaying();
          bits |= ActDisplay | ActJump;
        } else {
          bits |= ActEnd;
        }
        break;
      }
      default:
        break;
    }
  }
  return bits;
}

int Timeline::findLabel(GraphicDevice* device, const char* label, const char* target) {
  // Only an untargeted search looks at this timeline's own loaded frames.
  if (!*target) {
    for (int f = 0; f < loadedFrames; ++f) {
      const char* l = getFrameLabel(f);
      if (l && std::strcmp(l, label) == 0) return f;
    }
  }
  NestingGuard guard;
  // The guard bounds recursion through nested sprites; when it refuses, the search gives up.
  if (!guard.ok()) return -1;
  for (DisplayEntry* e = displayList.getEntries(); e; e = e->next) {
    Timeline* t = TimelineOf(e->character);
    if (!t) continue;
    const int a = t->findLabel(device, label, "");
    if (a < 0 || a >= t->loadedFrames) continue;
    // The entry's area is invalidated before and after the rebuild so both the old and the new
    // picture get repainted.
    AddEntryArea(&t->displayList.invalidatedBox(), e);
    t->rebuildToFrame(device, a);
    t->nextFrame = a;
    AddEntryArea(&t->displayList.invalidatedBox(), e);
    break;
  }
  return -1;
}

}  // namespace swf
