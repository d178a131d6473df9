/*
 * Holds a button's records, its conditions and its per-state sounds, and turns an entry's state
 * into what gets drawn, measured, hit-tested and run. Records and conditions are raw singly linked
 * lists that the destructor frees. Actions added before a condition wait in the pending list until
 * addCondition moves them into that condition. A button with no conditions runs the pending list
 * when its state becomes down. collectTransition builds a ButtonRunList from the entry's state
 * change and then sets oldState to the current state.
 */
#include "flash/movie/ButtonCharacter.h"

#include <new>

#include "flash/movie/DisplayList.h"
#include "flash/movie/NestingGuard.h"

namespace swf {

ButtonCharacter::~ButtonCharacter() {
  while (records) {
    ButtonRecord* r = records;
    records = r->next;
    delete r;
  }
  while (conditions) {
    ButtonCondition* c = conditions;
    // Each condition's destructor frees its own action list. The record characters are left alone.
    conditions = c->next;
    delete c;
  }
}

void ButtonCharacter::addRecord(std::unique_ptr<ButtonRecord> record) {
  ButtonRecord* r = record.release();
  // Cleared so that the new record ends the list even if it came in already linked.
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
  // The condition takes every pending action, which leaves the pending list empty for the next
  // condition's actions.
  c->actions = pendingActions.release();
  // Prepended, so transitionActions tries the newest condition first.
  c->next = conditions;
  conditions = c;
  return true;
}

void ButtonCharacter::computeBounds(BoundsRect* box, DisplayEntry* entry) {
  box->makeEmpty();
  // Buttons may show buttons, in chains as long as a movie makes them.
  NestingGuard guard;
  if (!entry || !guard.ok()) return;
  for (ButtonRecord* r = records; r; r = r->next) {
    // Only records that show the entry's current state count. A record without a character adds
    // nothing.
    if (!(r->stateMask & entry->state) || !r->character) continue;
    BoundsRect b;
    r->character->computeBounds(&b, entry);
    extendBoxByTransform(box, &r->matrix, &b, 0);
  }
}

void ButtonCharacter::selectStateCharacter(DisplayEntry* entry) const {
  entry->stateCharacter = nullptr;
  for (const ButtonRecord* r = records; r; r = r->next) {
    if (!(r->stateMask & entry->state)) continue;
    entry->stateCharacter = r->character;
    entry->stateMatrix = r->matrix;
    return;
  }
}

bool ButtonCharacter::drawState(GraphicDevice* device, const AffineMatrix* matrix,
                                const ColorTransform* cxform, int state) const {
  bool result = false;
  // A null matrix draws as the identity.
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
  if (index >= 0 && index < kStateSounds) stateSounds[index] = sound;
}

void ButtonCharacter::getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                                ScanlineCallback callback) {
  NestingGuard guard;
  if (!guard.ok()) return;
  const AffineMatrix identity;
  const AffineMatrix& m = matrix ? *matrix : identity;
  for (const ButtonRecord* r = records; r; r = r->next) {
    // Only hit-area records shape the region, whatever state the entry is in.
    if (!(r->stateMask & kButtonHit) || !r->character) continue;
    const AffineMatrix rm = m.multiply(r->matrix);
    r->character->getRegion(device, &rm, context, callback);
  }
}

// Example: up to down gives 32, or 128 for a menu button; down to up gives 16, or 256 for a menu
// button; over to up gives 2; up to up gives 0.
int ButtonCharacter::transitionBit(int newState, int oldState, int menu) {
  switch (oldState) {
    case kButtonUp:
      if (newState == kButtonOver) return 1;
      if (newState == kButtonDown) return menu ? 128 : 32;
      return 0;
    case kButtonOver:
      if (newState == kButtonUp) return 2;
      if (newState == kButtonDown) return 4;
      return 0;
    case kButtonDown:
      if (newState == kButtonOver) return 8;
      if (newState == kButtonUp) return menu ? 256 : 16;
      return 0;
    default:
      return 0;
  }
}

ActionRecord* ButtonCharacter::transitionActions(int newState, int oldState) const {
  if (newState == oldState) return nullptr;
  const int bit = transitionBit(newState, oldState, menu);
  for (const ButtonCondition* c = conditions; c; c = c->next)
    if (c->flags & bit) return c->actions;
  return nullptr;
}

void ButtonCharacter::collectTransition(DisplayEntry* entry, ButtonRunList* out) const {
  ActionRecord* actions = nullptr;
  // With conditions, the transition bit selects the actions. Without them, the pending list runs
  // whenever the new state is down, whatever the old state was.
  if (conditions)
    actions = transitionActions(entry->state, entry->oldState);
  else if (entry->state == kButtonDown)
    actions = pendingActions.head();
  out->end.code = ButtonRunList::kEndCode;
  // The selected actions hang after the end record and stay owned by the button.
  out->end.next = actions;
  out->playSound.code = ButtonRunList::kPlaySoundCode;
  out->playSound.next = &out->end;
  // Up uses slot 0, over uses slot 1 and any other state uses slot 2, so slot 3 is never chosen
  // here.
  const int slot = entry->state == kButtonUp ? 0 : (entry->state == kButtonOver ? 1 : 2);
  out->playSound.sound = stateSounds[slot];
  // With no sound, the list starts at the end record.
  out->first = out->playSound.sound ? &out->playSound : &out->end;
  // After this, a repeat call for the same state finds no conditional actions, because
  // transitionActions returns null for equal states.
  entry->oldState = entry->state;
}

}  // namespace swf
