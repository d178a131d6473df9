#pragma once
#include <memory>

#include "flash/movie/ActionList.h"
#include "flash/movie/ButtonCondition.h"
#include "flash/movie/ButtonRecord.h"
#include "flash/movie/ButtonRunList.h"
#include "flash/movie/Character.h"

namespace swf {

// A character whose look depends on the state of the entry showing it
// (up, over, down, plus a hit area), with the actions its transitions run
// and a sound per state. Built by the button tags; never changed after.
class ButtonCharacter : public Character {
 public:
  static constexpr int kStateSounds = 4;

  explicit ButtonCharacter(int id) : Character(kButtonType, id) {}
  ~ButtonCharacter() override;

  int actsAsButton() override { return 1; }
  // Bounds of what the entry's current state shows, in the button's space.
  void computeBounds(BoundsRect* box, DisplayEntry* entry) override;
  // The spans of the hit records' characters. Buttons nested deeper than
  // NestingGuard::kMaxNesting give no spans and measure empty.
  void getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                 ScanlineCallback callback) override;

  // The entry's state character and matrix become those of the first
  // record showing its state; with none the character is null and the
  // matrix stays.
  void selectStateCharacter(DisplayEntry* entry) const;
  // Draws the records of the state in tag order; a colour transform given
  // replaces the records' own. True when a record's character reported a
  // change.
  bool drawState(GraphicDevice* device, const AffineMatrix* matrix, const ColorTransform* cxform,
                 int state) const;
  // The transition bit of a state change (0 for pairs without one).
  static int transitionBit(int newState, int oldState, int menu);
  // The actions of the newest condition holding the transition's bit; null
  // for equal states or without a match.
  ActionRecord* transitionActions(int newState, int oldState) const;
  // Composes the list the entry's change from its old state runs and makes
  // the old state its state.
  void collectTransition(DisplayEntry* entry, ButtonRunList* out) const;

  // Building, in tag order.
  void addRecord(std::unique_ptr<ButtonRecord> record);
  void addAction(std::unique_ptr<ActionRecord> record);
  // A new condition takes the pending actions and goes first; false
  // without memory (the pending actions then stay).
  bool addCondition(int flags);
  // Indices outside 0 to 3 are ignored.
  void setStateSound(Character* sound, int index);

  ButtonRecord* getRecords() const { return records; }
  ActionRecord* getPendingActions() const { return pendingActions.head(); }
  ButtonCondition* getConditions() const { return conditions; }
  Character* getStateSound(int index) const {
    return index >= 0 && index < kStateSounds ? stateSounds[index] : nullptr;
  }

  int menu = 0;

 private:
  ButtonRecord* records = nullptr;
  ButtonRecord* lastRecord = nullptr;
  ActionList pendingActions;
  ButtonCondition* conditions = nullptr;
  Character* stateSounds[kStateSounds] = {};
};

}  // namespace swf
