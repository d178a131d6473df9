/*
 * Maintains a depth-sorted linked list of placed characters and the box invalidated since the last
 * draw. Placing at an occupied depth changes that entry in place, while removing a depth unlinks
 * its entry. Both invalidate the areas involved. drawEntries composes matrices and colour
 * transforms down the nesting, and advanceSprites steps sprite timelines with the nested ones
 * first. Button entries also keep their state, state character and the movie's keyboard focus
 * consistent through releaseFocus and restoreFocus.
 */
#include "flash/movie/DisplayList.h"

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/Character.h"
#include "flash/movie/MovieInstance.h"
#include "flash/movie/NestingGuard.h"
#include "flash/movie/Sprite.h"
#include "flash/records/SaturatingCast.h"

namespace swf {

namespace {

// Example: entry addend 100, parent multiplier 0.5 and parent addend 20 give 100 * 0.5 + 20 = 70.
// The value is computed in double before the truncation to int32.
int32_t ComposeAddend(int32_t entryAdd, float parentMul, int32_t parentAdd) {
  return TruncToInt32(static_cast<double>(entryAdd) * parentMul + parentAdd);
}

ButtonCharacter* AsButton(Character* c) {
  return c && c->actsAsButton() ? static_cast<ButtonCharacter*>(c) : nullptr;
}

Timeline* TimelineOf(Character* c) {
  return c && c->ownsTimeline() ? static_cast<Sprite*>(c)->getTimeline() : nullptr;
}

}  // namespace

ColorTransform ComposeColorTransforms(const ColorTransform& p, const ColorTransform& e) {
  ColorTransform r;
  r.aMul = p.aMul * e.aMul;
  r.aAdd = ComposeAddend(e.aAdd, p.aMul, p.aAdd);
  r.rMul = p.rMul * e.rMul;
  r.rAdd = ComposeAddend(e.rAdd, p.rMul, p.rAdd);
  r.gMul = p.gMul * e.gMul;
  r.gAdd = ComposeAddend(e.gAdd, p.gMul, p.gAdd);
  r.bMul = p.bMul * e.bMul;
  r.bAdd = ComposeAddend(e.bAdd, p.bMul, p.bAdd);
  return r;
}

void AddEntryArea(BoundsRect* box, DisplayEntry* entry) {
  BoundsRect b;
  entry->character->computeBounds(&b, entry);
  extendBoxByTransform(box, entry->matrix, &b, 0);
}

DisplayList::~DisplayList() { discardEntries(); }

void DisplayList::discardEntries() {
  while (entries) {  // a loop, not recursion: lists may be long
    DisplayEntry* e = entries;
    entries = e->next;
    // Cleared before the delete, so the movie is never left pointing at a freed entry.
    if (movie && movie->focusEntry == e) movie->focusEntry = nullptr;
    delete e;
  }
}

void DisplayList::insertEntry(DisplayEntry* entry) {
  DisplayEntry** link = &entries;
  while (*link && (*link)->depth < entry->depth) link = &(*link)->next;
  entry->next = *link;
  entry->owner = this;
  *link = entry;
}

void DisplayList::invalidateEntry(DisplayEntry* entry) {
  if (entry->owner) AddEntryArea(&entry->owner->invalidBox, entry);
}

void DisplayList::invalidateAll() {
  invalidBox = MakeBounds(-32768, 32768, -32768, 32768);
}

void DisplayList::placeCharacter(GraphicDevice*, Character* character, int depth,
                                 const AffineMatrix* matrix, const ColorTransform* cxform,
                                 const char* name) {
  // Only the first entry at exactly this depth is consulted. The scan stops once depths pass it,
  // which relies on ascending order.
  if (!character || !matrix || !cxform) {
    for (DisplayEntry* e = entries; e && e->depth <= depth; e = e->next) {
      if (e->depth != depth) continue;
      if (!character) character = e->character;
      if (!matrix) matrix = e->matrix;
      if (!cxform) cxform = e->cxform;
      break;
    }
  }
  if (!character) return;

  for (DisplayEntry* e = entries; e && e->depth <= depth; e = e->next) {
    if (e->depth != depth) continue;
    // Replacement: the entry keeps its name and, for the same character,
    // its button state.
    if (AsButton(e->character)) releaseFocus(e);
    // Invalidating before and after the change covers both the old area and the new one.
    invalidateEntry(e);
    const bool changed = e->character != character;
    e->matrix = matrix;
    e->cxform = cxform;
    e->character = character;
    if (ButtonCharacter* button = AsButton(character)) {
      // Set on every placement of a button at an occupied depth, changed or not.
      if (movie) movie->buttonsPlaced = 1;
      if (changed) {
        // A button taking over an entry starts up, with its own records.
        e->state = e->oldState = kButtonUp;
        e->stateCharacter = nullptr;
        e->stateMatrix = AffineMatrix();
        e->renderMatrix = AffineMatrix();
        button->selectStateCharacter(e);
      }
      // An unchanged button keeps its state unless restoreFocus hands it the lost focus.
      restoreFocus(e);
    }
    invalidateEntry(e);
    return;
  }

  // A new button starts up, but restoreFocus may turn it over at once when it shows the character
  // that lost focus.
  DisplayEntry* e = new DisplayEntry;
  e->character = character;
  e->depth = depth;
  e->matrix = matrix;
  e->cxform = cxform;
  // The pointer is stored, not copied. A null name becomes an empty string.
  e->name = name ? name : "";
  e->owner = this;
  if (ButtonCharacter* button = AsButton(character)) {
    e->state = e->oldState = kButtonUp;
    button->selectStateCharacter(e);
    restoreFocus(e);
  }
  // The entry is invalidated before it is linked; this works because owner is already set.
  invalidateEntry(e);
  insertEntry(e);
}

Character* DisplayList::removeCharacter(GraphicDevice*, Character* character, int depth) {
  DisplayEntry** link = &entries;
  while (*link && (*link)->depth != depth) link = &(*link)->next;
  DisplayEntry* e = *link;
  if (!e) return nullptr;
  *link = e->next;
  Character* result = character ? character : e->character;
  if (AsButton(e->character)) releaseFocus(e);
  // Sprite characters are rewound on removal. clearEntries does not rewind them.
  if (e->character->ownsTimeline()) e->character->rewind();
  invalidateEntry(e);
  // Covers non-button entries, for which releaseFocus is not called.
  if (movie && movie->focusEntry == e) movie->focusEntry = nullptr;
  delete e;
  return result;
}

void DisplayList::clearEntries() {
  while (entries) {
    DisplayEntry* e = entries;
    invalidateEntry(e);
    if (AsButton(e->character)) releaseFocus(e);
    entries = e->next;
    if (movie && movie->focusEntry == e) movie->focusEntry = nullptr;
    delete e;
  }
}

bool DisplayList::drawEntries(GraphicDevice* device, const AffineMatrix* parentMatrix,
                              const ColorTransform* parentCxform) {
  bool changed = false;
  NestingGuard guard;
  // Past the nesting limit the loop starts at null, so nothing draws, yet the invalidated box is
  // still emptied.
  for (DisplayEntry* e = guard.ok() ? entries : nullptr; e; e = e->next) {
    AffineMatrix m = parentMatrix ? *parentMatrix : AffineMatrix();
    if (e->matrix) m = m.multiply(*e->matrix);
    ColorTransform composed;
    const ColorTransform* cx = e->cxform;
    // Both transforms present compose. A parent transform alone applies as is. Otherwise the
    // entry's own transform is used, which may be null.
    if (parentCxform && e->cxform) {
      composed = ComposeColorTransforms(*parentCxform, *e->cxform);
      cx = &composed;
    } else if (parentCxform) {
      cx = parentCxform;
    }
    if (ButtonCharacter* button = AsButton(e->character)) {
      // The hit test needs the full matrix of the last draw.
      e->renderMatrix = m;
      // With pointerMode 0, a button that is not up reselects its state character on every draw,
      // so the drawn character follows its state.
      if (e->state != kButtonUp && movie && movie->pointerMode == 0)
        button->selectStateCharacter(e);
      if (button->drawState(device, &m, cx, e->state)) changed = true;
      continue;
    }
    if (e->character->execute(device, &m, cx)) changed = true;
  }
  invalidBox.makeEmpty();
  return changed;
}

bool DisplayList::advanceSprites() {
  NestingGuard guard;
  if (!guard.ok()) return false;
  GraphicDevice* device = movie ? movie->device.get() : nullptr;
  SoundOutput* sound = movie ? movie->sound.get() : nullptr;
  bool result = false;
  for (DisplayEntry* e = entries; e; e = e->next) {
    AffineMatrix m = e->matrix ? *e->matrix : AffineMatrix();
    Timeline* t = nullptr;
    if (AsButton(e->character)) {
      // For a button, the sprite stepped is its current state character, placed by that record's
      // matrix after the entry's.
      t = TimelineOf(e->stateCharacter);
      m = m.multiply(e->stateMatrix);
    } else {
      t = TimelineOf(e->character);
    }
    if (!t) continue;
    // Both run: the nested sprites step before the sprite holding them.
    const bool a = t->getDisplayList().advanceSprites();
    const bool b = t->advanceSprite(device, sound);
    // The child timeline's invalidated box is mapped into this list's space through the entry's
    // matrix.
    extendBoxByTransform(&invalidBox, &m, &t->getDisplayList().getInvalidBox(), 0);
    if (a || b) result = true;
  }
  return result;
}

void DisplayList::unionBounds(BoundsRect* out) {
  out->makeEmpty();
  NestingGuard guard;
  if (!guard.ok()) return;
  for (DisplayEntry* e = entries; e; e = e->next) AddEntryArea(out, e);
}

void DisplayList::releaseFocus(DisplayEntry* entry) {
  if (!movie) return;
  // With pointerMode 0, an over button that loses its entry leaves its character as
  // lostFocusCharacter. A later placement of the same character can then take over state again.
  if (movie->pointerMode == 0 && entry->state == kButtonOver) {
    movie->lostFocusCharacter = entry->character;
    movie->focusEntry = nullptr;
  }
  if (movie->focusEntry == entry) movie->focusEntry = nullptr;
}

void DisplayList::restoreFocus(DisplayEntry* entry) {
  // Acts only with pointerMode 0, no focused entry and an entry showing the character that lost
  // focus. It consumes lostFocusCharacter.
  if (!movie || movie->pointerMode != 0 || movie->focusEntry ||
      movie->lostFocusCharacter != entry->character)
    return;
  entry->state = entry->oldState = kButtonOver;
  if (ButtonCharacter* button = AsButton(entry->character)) button->selectStateCharacter(entry);
  movie->lostFocusCharacter = nullptr;
  movie->focusEntry = entry;
}

}  // namespace swf
