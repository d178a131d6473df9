#pragma once
#include <memory>

#include "flash/movie/ActionRecord.h"
#include "flash/records/AffineMatrix.h"
#include "flash/records/ColorTransform.h"
#include "flash/records/RgbaColor.h"

namespace swf {

class Character;

// Kinds of frame control, one per control tag.
enum FrameControlKind {
  kControlPlace = 0,         // PlaceObject
  kControlPlace2 = 1,        // PlaceObject2
  kControlRemove = 2,        // RemoveObject
  kControlRemove2 = 3,       // RemoveObject2
  kControlDoAction = 4,      // DoAction
  kControlStartSound = 5,    // StartSound
  kControlStopSound = 6,     // StopSound
  kControlBackground = 7,    // SetBackgroundColor
};

// Placement flags of PlaceObject2 (PlaceObject uses 2 | 4, plus 8).
enum PlaceFlags {
  kPlaceMove = 0x01,
  kPlaceCharacter = 0x02,
  kPlaceMatrix = 0x04,
  kPlaceCxform = 0x08,
  kPlaceRatio = 0x10,
  kPlaceName = 0x20,
  kPlaceClipDepth = 0x40,
};

// What one control tag asks of a frame. Display entries point at the
// matrix and colour transform, so controls live as long as their timeline.
struct FrameControl {
  FrameControl() = default;
  ~FrameControl() { DeleteActionList(actions); }
  FrameControl(const FrameControl&) = delete;
  FrameControl& operator=(const FrameControl&) = delete;

  int kind = 0;
  Character* character = nullptr;  // not owned
  int depth = 0;
  int flags = 0;
  AffineMatrix matrix;
  ColorTransform cxform;
  int ratio = 0;
  int clipDepth = 0;
  std::unique_ptr<char[]> name;
  RgbaColor color = MakeColor(0, 0, 0, 255);
  ActionRecord* actions = nullptr;  // owned list
  FrameControl* next = nullptr;
};

}  // namespace swf
