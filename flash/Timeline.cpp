#include "flash/Timeline.h"

namespace swf {

Timeline::Timeline(MovieInstance* m, int frameCount)
    : displayList(m), totalFrames(frameCount > 0 ? frameCount : 0), movie(m) {
  (void)loadedFrames;
  (void)loadingFrame;
  (void)waitingForFrames;
  (void)playing;
  (void)movie;
}

}  // namespace swf
