/*
 * Keeps the placed characters of a timeline as a singly linked chain sorted by depth, and walks
 * that chain to draw and measure them. insertEntry keeps the sort order, so drawEntries and
 * unionBounds visit entries from the lowest depth to the highest. Each draw combines the caller's
 * matrix and colour transform with the entry's own before passing them to the character. The list
 * owns its entries: clearEntries and the destructor delete them.
 */
#include "flash/DisplayList.h"

#include "flash/Character.h"
#include "flash/SaturatingCast.h"

namespace swf {

namespace {
int32_t ComposeAddend(int32_t entryAdd, float parentMul, int32_t parentAdd) {
  // Computed in double, then truncated with saturation rather than wrapping. Example: entryAdd 40,
  // parentMul 0.5, parentAdd 10 gives 40*0.5+10 = 30.
  return TruncToInt32(static_cast<double>(entryAdd) * parentMul + parentAdd);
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

DisplayList::~DisplayList() { clearEntries(); }

void DisplayList::insertEntry(DisplayEntry* entry) {
  // link addresses the pointer to rewrite. The walk stops at the first entry whose depth is not
  // smaller, so a new entry lands before existing ones of equal depth. Example: inserting depth 3
  // into 1,3 gives 1,3(new),3.
  DisplayEntry** link = &entries;
  while (*link && (*link)->depth < entry->depth) link = &(*link)->next;
  entry->next = *link;
  entry->owner = this;
  *link = entry;
}

void DisplayList::clearEntries() {
  while (entries) {  // a loop, not recursion: lists may be long
    DisplayEntry* e = entries;
    // The head is advanced before the delete, so the next pointer is read while the entry still
    // exists.
    entries = e->next;
    delete e;
  }
}

bool DisplayList::drawEntries(GraphicDevice* device, const AffineMatrix* parentMatrix,
                              const ColorTransform* parentCxform) {
  bool changed = false;
  for (DisplayEntry* e = entries; e; e = e->next) {
    // Each entry starts again from the parent matrix (identity when there is none), so one entry's
    // matrix never carries into the next.
    AffineMatrix m = parentMatrix ? *parentMatrix : AffineMatrix();
    if (e->matrix) m = m.multiply(*e->matrix);
    ColorTransform composed;
    const ColorTransform* cx = e->cxform;
    // If both transforms exist they are composed. If only one exists it is used as is. If neither
    // exists the character gets null.
    if (parentCxform && e->cxform) {
      composed = ComposeColorTransforms(*parentCxform, *e->cxform);
      cx = &composed;
    } else if (parentCxform) {
      cx = parentCxform;
    }
    if (e->character->actsAsButton()) {
      // Buttons draw through their state records; the hit test needs the
      // full matrix of the last draw.
      e->renderMatrix = m;
      continue;
    }
    // changed is an OR over all drawn entries. Button entries never contribute to it.
    if (e->character->execute(device, &m, cx)) changed = true;
  }
  invalidBox.makeEmpty();
  return changed;
}

void DisplayList::unionBounds(BoundsRect* out) {
  out->makeEmpty();
  for (DisplayEntry* e = entries; e; e = e->next) {
    BoundsRect b;
    e->character->computeBounds(&b, e);
    // Each box is mapped only through the entry's own matrix. An empty list leaves out empty.
    extendBoxByTransform(out, e->matrix, &b, 0);
  }
}

}  // namespace swf
