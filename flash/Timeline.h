#pragma once
#include "flash/DisplayList.h"

namespace swf {

class MovieInstance;

// The frames of one movie level or sprite with the playback position and
// the display list the played frames build. Frame storage is made lazily
// by the frame readers; a timeline created with no frames has a total of 0.
class Timeline {
 public:
  Timeline(MovieInstance* movie, int frameCount);

  void resetToStart() {
    currentFrame = 0;
    nextFrame = 0;
  }
  DisplayList& getDisplayList() { return displayList; }
  int getTotalFrames() const { return totalFrames; }
  int getCurrentFrame() const { return currentFrame; }
  int getNextFrame() const { return nextFrame; }
  void setFrames(int current, int next) {
    currentFrame = current;
    nextFrame = next;
  }

 private:
  DisplayList displayList;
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
