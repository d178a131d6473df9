#pragma once
#include <memory>

#include "flash/raster/ScanlineCallback.h"
#include "flash/records/AffineMatrix.h"
#include "flash/records/BoundsRect.h"
#include "flash/records/ColorTransform.h"

namespace swf {

class GraphicDevice;
struct DisplayEntry;

// Type numbers of the characters a movie defines.
enum CharacterType {
  kShapeType = 0,
  kTextType = 1,
  kFontType = 2,
  kSoundType = 3,
  kBitmapType = 4,
  kSpriteType = 5,
  kButtonType = 6,
};

// Common base of everything a definition tag creates: an id that frames
// place on display lists, a type, and an optional name.
class Character {
 public:
  Character(int type, int id) : id(id), type(type) {}
  virtual ~Character() = default;
  Character(const Character&) = delete;
  Character& operator=(const Character&) = delete;

  // Draws the character; the result reports a display change upwards.
  virtual int execute(GraphicDevice* device, const AffineMatrix* matrix,
                      const ColorTransform* cxform);
  virtual int actsAsButton() { return 0; }
  virtual int ownsTimeline() { return 0; }
  virtual int handleEvent(void* movie, void* event);
  // Hands every span of the outline to the callback instead of filling it.
  virtual void getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                         ScanlineCallback callback);
  virtual void rewind() {}
  virtual void computeBounds(BoundsRect* box, DisplayEntry* entry);

  int getId() const { return id; }
  int getType() const { return type; }
  const char* getName() const { return name.get(); }
  void setName(const char* text);

 private:
  int id;
  int type;
  std::unique_ptr<char[]> name;
};

}  // namespace swf
