#pragma once
#include <memory>

#include "flash/movie/Character.h"
#include "flash/movie/Timeline.h"

namespace swf {

class MovieInstance;

// A character with its own timeline, played inside its parent's frame. The
// timeline belongs to the character: every placement shows the same frame.
class Sprite : public Character {
 public:
  Sprite(MovieInstance* movie, int id, int frameCount);

  int execute(GraphicDevice* device, const AffineMatrix* matrix,
              const ColorTransform* cxform) override;
  int ownsTimeline() override { return 1; }
  int handleEvent(void*, void*) override { return 0; }
  void rewind() override;
  void computeBounds(BoundsRect* box, DisplayEntry* entry) override;

  // Null when the sprite has no frames.
  Timeline* getTimeline() const { return timeline.get(); }

 private:
  std::unique_ptr<Timeline> timeline;
};

}  // namespace swf
