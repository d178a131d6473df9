#pragma once
#include <memory>
#include <vector>

#include "flash/DisplayList.h"
#include "flash/FrameControl.h"
#include "flash/FrameSlot.h"

namespace swf {

class MovieInstance;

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

  void resetToStart() {
    currentFrame = 0;
    nextFrame = 0;
  }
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
};

}  // namespace swf
