#pragma once
#include "flash/records/AffineMatrix.h"
#include "flash/records/BoundsRect.h"
#include "flash/records/ColorTransform.h"

namespace swf {

class Character;
class DisplayList;
class GraphicDevice;
class MovieInstance;

// One placed character. Matrix and colour transform belong to the frame
// control that placed it (null: identity, none). The button fields are
// meaningful while the character is a button; every entry starts up.
struct DisplayEntry {
  Character* character = nullptr;
  int depth = 0;
  const AffineMatrix* matrix = nullptr;
  const ColorTransform* cxform = nullptr;
  const char* name = "";
  int state = 1;                        // 1 up, 2 over, 4 down (8 hit while measuring)
  int oldState = 1;                     // the state when its actions were last collected
  Character* stateCharacter = nullptr;  // first record showing the state, or null
  AffineMatrix stateMatrix;             // that record's matrix
  AffineMatrix renderMatrix;            // full matrix of the last draw (hit tests)
  DisplayEntry* next = nullptr;
  DisplayList* owner = nullptr;
};

// Parent and entry colour transforms combined: multipliers multiply, the
// entry's addend is scaled by the parent multiplier and the parent's added.
ColorTransform ComposeColorTransforms(const ColorTransform& parent, const ColorTransform& entry);

// The depth-ordered characters a timeline's frames have placed, with the
// box (in the timeline's space) that changed since the last draw. Entries
// are linked in ascending depth, one per depth. Sprites nested deeper than
// NestingGuard::kMaxNesting are neither drawn, advanced nor measured.
class DisplayList {
 public:
  explicit DisplayList(MovieInstance* movie = nullptr) : movie(movie) {}
  // Frees the entries without measuring their characters (these may be
  // gone already) and lets go of the movie's focus on one of them.
  ~DisplayList();
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  // A missing character, matrix or colour transform is taken from the
  // entry already at the depth; with no character at all nothing happens.
  // The device is not used.
  void placeCharacter(GraphicDevice* device, Character* character, int depth,
                      const AffineMatrix* matrix, const ColorTransform* cxform, const char* name);
  // Removes whatever stands at the depth (the character is not compared);
  // returns the character given, else the removed one; null when the depth
  // is empty.
  Character* removeCharacter(GraphicDevice* device, Character* character, int depth);
  // Removes every entry, invalidating each; sprites are not rewound.
  void clearEntries();
  // Adds the entry's area to its list's invalidated box.
  static void invalidateEntry(DisplayEntry* entry);
  // Draws every entry in ascending depth; true when a character reported a
  // change. Leaves the invalidated box empty.
  bool drawEntries(GraphicDevice* device, const AffineMatrix* parentMatrix,
                   const ColorTransform* parentCxform);
  // Steps every sprite shown (nested ones first), growing the box by what
  // they changed; true when any of them changed or still plays.
  bool advanceSprites();
  void unionBounds(BoundsRect* out);

  // Keyboard focus across replacements (both do nothing without a movie).
  void releaseFocus(DisplayEntry* entry);
  void restoreFocus(DisplayEntry* entry);

  DisplayEntry* getEntries() const { return entries; }
  // Links an entry in depth order (after every entry of a smaller depth).
  void insertEntry(DisplayEntry* entry);
  const BoundsRect& getInvalidBox() const { return invalidBox; }
  BoundsRect& invalidatedBox() { return invalidBox; }
  // The whole movie, as a new background colour asks.
  void invalidateAll();
  MovieInstance* getMovie() const { return movie; }
  // Frees the entries as the destructor does.
  void discardEntries();

 private:

  DisplayEntry* entries = nullptr;
  MovieInstance* movie;
  BoundsRect invalidBox;
};

// The entry's character bounds through its matrix, added to box.
void AddEntryArea(BoundsRect* box, DisplayEntry* entry);

}  // namespace swf
