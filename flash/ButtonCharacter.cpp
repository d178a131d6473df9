/*
 * Keeps a button's records in a list in the order they were added, and its conditions in a list
 * with the newest first. Each condition takes the actions collected by addAction before it.
 * computeBounds, selectStateCharacter and drawState each walk the records and keep those whose
 * stateMask shares a bit with the state asked for. The destructor frees both lists.
 */
#include "flash/ButtonCharacter.h"

#include <new>

#include "flash/DisplayList.h"

namespace swf {

ButtonCharacter::~ButtonCharacter() {
  while (records) {
    ButtonRecord* r = records;
    records = r->next;
    delete r;
  }
  while (conditions) {
    ButtonCondition* c = conditions;
    conditions = c->next;
    delete c;
  }
}

void ButtonCharacter::addRecord(std::unique_ptr<ButtonRecord> record) {
  // The list takes ownership; next is cleared so an old link cannot extend the list, and
  // lastRecord makes each append constant time.
  ButtonRecord* r = record.release();
  r->next = nullptr;
  if (lastRecord)
    lastRecord->next = r;
  else
    records = r;
  lastRecord = r;
}

void ButtonCharacter::addAction(std::unique_ptr<ActionRecord> record) {
  pendingActions.append(std::move(record));
}

bool ButtonCharacter::addCondition(int flags) {
  ButtonCondition* c = new (std::nothrow) ButtonCondition;
  if (!c) return false;
  c->flags = flags;
  // Hands this condition the actions collected so far. If allocation fails, they stay pending.
  c->actions = pendingActions.release();
  // Pushed at the front, so conditions are walked in the reverse of the order they were added.
  c->next = conditions;
  conditions = c;
  return true;
}

void ButtonCharacter::computeBounds(BoundsRect* box, DisplayEntry* entry) {
  box->makeEmpty();
  if (!entry) return;
  for (ButtonRecord* r = records; r; r = r->next) {
    // Records without a character add nothing. Each child's box is extended into the total through
    // its record's matrix, and a null entry leaves the box empty.
    if (!(r->stateMask & entry->state) || !r->character) continue;
    BoundsRect b;
    r->character->computeBounds(&b, entry);
    extendBoxByTransform(box, &r->matrix, &b, 0);
  }
}

void ButtonCharacter::selectStateCharacter(DisplayEntry* entry) const {
  entry->stateCharacter = nullptr;
  for (const ButtonRecord* r = records; r; r = r->next) {
    // The first matching record wins, even one with a null character. If none matches,
    // stateCharacter stays null.
    if (!(r->stateMask & entry->state)) continue;
    entry->stateCharacter = r->character;
    entry->stateMatrix = r->matrix;
    return;
  }
}

bool ButtonCharacter::drawState(GraphicDevice* device, const AffineMatrix* matrix,
                                const ColorTransform* cxform, int state) const {
  bool result = false;
  // A null matrix means the default AffineMatrix. A colour transform from the caller overrides
  // each record's own.
  const AffineMatrix m = matrix ? *matrix : AffineMatrix();
  for (const ButtonRecord* r = records; r; r = r->next) {
    if (!(r->stateMask & state) || !r->character) continue;
    const AffineMatrix rm = m.multiply(r->matrix);
    const ColorTransform* cx = cxform ? cxform : r->cxform.get();
    if (r->character->execute(device, &rm, cx)) result = true;
  }
  return result;
}

void ButtonCharacter::setStateSound(Character* sound, int index) {
  // An index outside the kStateSounds slots is ignored.
  if (index >= 0 && index < kStateSounds) stateSounds[index] = sound;
}

}  // namespace swf
