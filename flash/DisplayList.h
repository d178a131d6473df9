#pragma once
#include "flash/AffineMatrix.h"
#include "flash/BoundsRect.h"
#include "flash/ColorTransform.h"

namespace swf {

class Character;
class DisplayList;
class GraphicDevice;
class MovieInstance;

// One placed character. Matrix and colour transform belong to the frame
// control that placed it (null: identity, none).
struct DisplayEntry {
  Character* character = nullptr;
  int depth = 0;
  const AffineMatrix* matrix = nullptr;
  const ColorTransform* cxform = nullptr;
  const char* name = "";
  int state = 1;
  int oldState = 1;
  Character* stateCharacter = nullptr;
  AffineMatrix stateMatrix;
  AffineMatrix renderMatrix;
  DisplayEntry* next = nullptr;
  DisplayList* owner = nullptr;
};

// Parent and entry colour transforms combined: multipliers multiply, the
// entry's addend is scaled by the parent multiplier and the parent's added.
ColorTransform ComposeColorTransforms(const ColorTransform& parent, const ColorTransform& entry);

// The depth-ordered characters a timeline's frames have placed. This holds
// the drawing and measuring side; entries are linked in ascending depth.
class DisplayList {
 public:
  explicit DisplayList(MovieInstance* movie = nullptr) : movie(movie) {}
  ~DisplayList();
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  // Draws every entry in ascending depth; true when a character reported a
  // change. Leaves the invalidated box empty.
  bool drawEntries(GraphicDevice* device, const AffineMatrix* parentMatrix,
                   const ColorTransform* parentCxform);
  void unionBounds(BoundsRect* out);

  DisplayEntry* getEntries() const { return entries; }
  // Links an entry in depth order (after every entry of a smaller depth).
  void insertEntry(DisplayEntry* entry);
  void clearEntries();
  const BoundsRect& getInvalidBox() const { return invalidBox; }
  MovieInstance* getMovie() const { return movie; }

 private:
  DisplayEntry* entries = nullptr;
  MovieInstance* movie;
  BoundsRect invalidBox;
};

}  // namespace swf
