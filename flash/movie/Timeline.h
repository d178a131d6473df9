#pragma once
#include <memory>
#include <vector>

#include "flash/movie/DisplayList.h"
#include "flash/movie/FrameControl.h"
#include "flash/movie/FrameSlot.h"
#include "flash/movie/MovieEvent.h"

namespace swf {

class GraphicDevice;
class MovieInstance;
class SoundOutput;

// Result bits of runActions.
enum ActionResult {
  ActDisplay = 1,  // the display may have changed
  ActJump = 2,     // a jump to the next frame is pending
  ActEnd = 4,      // an end record was met, or a label was not found here
};

// The frames of one movie level or sprite with the playback position and
// the display list the played frames build. The parser fills the frame
// being loaded; frame storage grows as frames receive controls or labels,
// never past the declared frame count: what a movie puts in frames beyond
// it is dropped. A timeline created with no frames has a total of 0.
class Timeline {
 public:
  Timeline(MovieInstance* movie, int frameCount);
  ~Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // Loading, in tag order. Both take ownership; false only when the frame
  // storage cannot grow (the control or label is then destroyed).
  bool appendControl(std::unique_ptr<FrameControl> control);
  bool setFrameLabel(std::unique_ptr<char[]> label);
  // A show-frame or end tag: the frame being loaded is complete.
  void completeFrame();

  // Playback position.
  void setFrame(int n) { setFrames(n, n); }
  void resetToStart() { setFrames(0, 0); }
  void stopPlaying() {
    playing = 0;
    nextFrame = currentFrame;
  }
  void startPlaying() { playing = 1; }
  void stepIfStopped() {
    if (!playing) stepIndex();
  }
  // Moves to the next frame; past the loaded frames back to frame 0,
  // playing (frame 1 comes next).
  void stepIndex();

  // Clears the display list and replays frames 0 to n without actions.
  void rebuildToFrame(GraphicDevice* device, int n);
  // Applies the frame's controls in order; true when something was placed,
  // removed or reset. Frames outside the table have no controls.
  bool playFrame(GraphicDevice* device, SoundOutput* sound, int frame, int actionsOn);
  // One frame of a level: the next frame when playing, and every sprite's
  // advance; true when something changed or the level still plays.
  bool advanceLevel(GraphicDevice* device, SoundOutput* sound);
  // One frame of a sprite (which loops); true while it plays.
  bool advanceSprite(GraphicDevice* device, SoundOutput* sound);
  // Runs an action list; returns ActionResult bits.
  int runActions(GraphicDevice* device, const ActionRecord* first, SoundOutput* sound);
  // The frame with that label (exact case) when the target is empty;
  // otherwise, or when not found here, moves the first sprite shown that
  // has it and returns -1.
  int findLabel(GraphicDevice* device, const char* label, const char* target);

  // Pointer and key events for the buttons of this level; true when the
  // display changed or the level plays.
  bool handleMovieEvent(GraphicDevice* device, SoundOutput* sound, const MovieEvent& event);
  DisplayList& getDisplayList() { return displayList; }
  int getTotalFrames() const { return totalFrames; }
  int getLoadedFrames() const { return loadedFrames; }
  int getLoadingFrame() const { return loadingFrame; }
  int getCurrentFrame() const { return currentFrame; }
  int getNextFrame() const { return nextFrame; }
  bool isPlaying() const { return playing != 0; }
  bool isWaitingForFrames() const { return waitingForFrames != 0; }
  MovieInstance* getMovie() const { return movie; }
  void setFrames(int current, int next) {
    currentFrame = current;
    nextFrame = next;
  }

  // Frame n's controls in tag order and its label; null for a frame
  // outside the table or one that received none.
  const FrameControl* getFrameControls(int n) const;
  const char* getFrameLabel(int n) const;

 private:
  FrameSlot* loadingSlot();
  // After a jump, replay with actions while the nesting stays below this:
  // frames jumping to each other cannot recurse without end.
  static constexpr int kMaxJumpNesting = 16;

  DisplayList displayList;
  std::vector<FrameSlot> frames;
  int loadedFrames = 0;
  int currentFrame = 0;
  int loadingFrame = 0;
  int totalFrames = 0;
  int nextFrame = 0;
  int waitingForFrames = 1;
  int playing = 1;
  MovieInstance* movie;
  int jumpNesting = 0;
};

}  // namespace swf
