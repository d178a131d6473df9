#include "flash/movie/MovieEvents.h"

#include <climits>
#include <cstdint>

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/ButtonWalk.h"
#include "flash/movie/MovieInstance.h"
#include "flash/movie/MovieLevel.h"
#include "flash/movie/NestingGuard.h"
#include "flash/movie/Sprite.h"
#include "flash/movie/Timeline.h"
#include "flash/raster/GraphicDevice.h"
#include "flash/records/SaturatingCast.h"

namespace swf {

namespace {

ButtonCharacter* ButtonOf(DisplayEntry* e) { return static_cast<ButtonCharacter*>(e->character); }

// Moves a button entry to a state, with its area invalidated before and
// after.
void SetState(DisplayEntry* e, int state) {
  DisplayList::invalidateEntry(e);
  e->state = state;
  ButtonOf(e)->selectStateCharacter(e);
  DisplayList::invalidateEntry(e);
}

// --- pointer hit test ---

struct HitTest {
  GraphicDevice* device;
  int x, y;  // 1/32 pixel
  int row;   // pixel row
  bool spanHit;
  DisplayEntry* hit = nullptr;
};

void HitSpan(void* context, int row, int x1, int x2) {
  auto* h = static_cast<HitTest*>(context);
  if (row == h->row && x1 <= h->x && h->x < x2) h->spanHit = true;
}

int HitVisitor(void* context, Timeline*, DisplayEntry* e) {
  auto* h = static_cast<HitTest*>(context);
  // The hit records' bounds first: most buttons are far from the pointer.
  const int state = e->state;
  e->state = kButtonHit;
  BoundsRect b;
  e->character->computeBounds(&b, e);
  e->state = state;
  const AffineMatrix m = h->device->getAdjust().multiply(e->renderMatrix);
  BoundsRect box;
  extendBoxByTransform(&box, &m, &b, 1);
  if (box.isEmpty() || h->x < box.xmin || h->x > box.xmax || h->y < box.ymin || h->y > box.ymax)
    return 0;
  h->spanHit = false;
  e->character->getRegion(h->device, &e->renderMatrix, h, HitSpan);
  if (!h->spanHit) return 0;
  h->hit = e;  // the last hit wins: it is drawn on top
  return 1;
}

int ResetVisitor(void*, Timeline*, DisplayEntry* e) {
  if (e->state != kButtonUp) {
    DisplayList::invalidateEntry(e);
    e->oldState = e->state;
    e->state = kButtonUp;
    ButtonOf(e)->selectStateCharacter(e);
    DisplayList::invalidateEntry(e);
  }
  return 0;
}

// --- key navigation ---

// A button's hit area as its spans give it: x from the smallest start to
// the largest end (pixels), y from the smallest to the largest row.
struct Extent {
  int64_t minRow = INT_MAX, maxRow = INT_MIN, minX = INT_MAX, maxX = INT_MIN;
  bool empty() const { return minRow > maxRow; }
  int64_t centreX() const { return (minX / 32 + maxX / 32) / 2; }
  int64_t centreY() const { return (minRow + maxRow) / 2; }
  int64_t width() const { return maxX / 32 - minX / 32; }
};

void ExtentSpan(void* context, int row, int x1, int x2) {
  auto* x = static_cast<Extent*>(context);
  if (row < x->minRow) x->minRow = row;
  if (row > x->maxRow) x->maxRow = row;
  if (x1 < x->minX) x->minX = x1;
  if (x2 > x->maxX) x->maxX = x2;
}

Extent Measure(GraphicDevice* device, DisplayEntry* e) {
  Extent x;
  e->character->getRegion(device, &e->renderMatrix, &x, ExtentSpan);
  return x;
}

struct Nearest {
  GraphicDevice* device;
  DisplayEntry* focus;
  int dx, dy;
  int64_t cx, cy, tolerance;
  DisplayEntry* best = nullptr;
  Timeline* bestOwner = nullptr;
  int64_t bestDistance = INT64_MAX;
};

int NearestVisitor(void* context, Timeline* owner, DisplayEntry* e) {
  auto* n = static_cast<Nearest*>(context);
  if (e == n->focus) return 0;
  const Extent x = Measure(n->device, e);
  if (x.empty()) return 0;  // nothing to aim at
  int64_t a = x.centreX() - n->cx, g = x.centreY() - n->cy;
  // Turn the move into +x: a is the distance ahead, g the offset across.
  if (n->dx < 0) {
    a = -a;
  } else if (n->dy < 0) {
    const int64_t t = a;
    a = -g;
    g = t;
  } else if (n->dy > 0) {
    const int64_t t = a;
    a = g;
    g = t;
  }
  if (a < 0 || g - a - n->tolerance > 0 || g + a + n->tolerance < 0) return 0;
  const int64_t distance = a * a + g * g;  // 64 bits: off-canvas buttons lie far out
  if (distance < n->bestDistance) {
    n->bestDistance = distance;
    n->best = e;
    n->bestOwner = owner;
  }
  return 0;
}

int FirstVisitor(void* context, Timeline*, DisplayEntry* e) {
  *static_cast<DisplayEntry**>(context) = e;
  return 2;
}

// Set when the next-button walk passed the focus; shared by every movie, so
// that a press on the last button leads the next press to the first.
bool g_passedFocus = false;

struct NextButton {
  DisplayEntry* focus;
  DisplayEntry* picked = nullptr;
};

int NextVisitor(void* context, Timeline*, DisplayEntry* e) {
  auto* n = static_cast<NextButton*>(context);
  if (g_passedFocus) {
    g_passedFocus = false;
    n->picked = e;
    return 2;
  }
  if (e == n->focus) g_passedFocus = true;
  return 0;
}

// Where an entry stands, to find it again after actions that may have
// rebuilt its display list.
struct Place {
  Timeline* owner = nullptr;
  int depth = 0;
  Character* character = nullptr;
  DisplayEntry* found = nullptr;
};

int PlaceVisitor(void* context, Timeline* owner, DisplayEntry* e) {
  auto* p = static_cast<Place*>(context);
  if (owner != p->owner || e->depth != p->depth || e->character != p->character) return 0;
  p->found = e;
  return 2;
}

Nearest FindNearest(MovieInstance* movie, int dx, int dy, DisplayEntry* f) {
  Nearest n{movie->device.get(), f, dx, dy, 0, 0, 0};
  if (!n.device || !f) return n;
  const Extent own = Measure(n.device, f);
  if (own.empty()) return n;  // no position to move from
  n.cx = own.centreX();
  n.cy = own.centreY();
  n.tolerance = dy != 0 ? own.width() / 2 : 0;
  forEachButton(movie, &n, NearestVisitor);
  return n;
}

// Collects the first pending button change and runs its list on the
// timeline holding the button, which then takes the jump the actions ask
// for. True when the display changed.
bool RunPendingButtonAction(MovieInstance* m, GraphicDevice* device, SoundOutput* sound,
                            Timeline** ranOn) {
  ButtonRunList list;
  if (!collectButtonAction(m, &list)) return false;
  Timeline* owner = list.owner;
  *ranOn = owner;
  int bits = owner->runActions(device, list.first, sound);
  bool changed = false;
  if (bits & ActEnd) {
    bits |= ActDisplay;
    changed = true;
  }
  const int next = owner->getNextFrame();
  if ((bits & ActJump) && next >= 0 && next < owner->getLoadedFrames()) {
    owner->rebuildToFrame(device, next);
    if (!owner->isPlaying()) owner->playFrame(device, sound, next, 1);
    changed = true;
  }
  return changed;
}

// Grows each list's invalidated box by what changed in the sprites it
// shows, innermost first, as a sprite advance does, without stepping them:
// button states and actions inside sprites change only the sprites' own
// lists, and a redraw looks at the levels' boxes.
void ShowNestedChanges(DisplayList& list) {
  NestingGuard guard;
  if (!guard.ok()) return;
  for (DisplayEntry* e = list.getEntries(); e; e = e->next) {
    AffineMatrix m = e->matrix ? *e->matrix : AffineMatrix();
    Character* c = e->character;
    if (c->actsAsButton()) {
      c = e->stateCharacter;
      m = m.multiply(e->stateMatrix);
    }
    if (!c || !c->ownsTimeline()) continue;
    Timeline* t = static_cast<Sprite*>(c)->getTimeline();
    if (!t) continue;
    ShowNestedChanges(t->getDisplayList());
    extendBoxByTransform(&list.invalidatedBox(), &m, &t->getDisplayList().getInvalidBox(), 0);
  }
}

}  // namespace

void updatePointerButton(MovieInstance* movie) {
  if (!movie || movie->pointerMode == 0) return;
  GraphicDevice* device = movie->device.get();
  if (!device) return;  // nothing was drawn, so nothing can be hit
  HitTest h{device, movie->pointerX, movie->pointerY, movie->pointerY / 32, false};
  forEachButton(movie, &h, HitVisitor);
  forEachButton(movie, nullptr, ResetVisitor);
  if (h.hit) {
    SetState(h.hit, movie->pointerDown ? kButtonDown : kButtonOver);
    movie->focusEntry = h.hit;
  }
  if (movie->cursorHandler) movie->cursorHandler(h.hit ? 1 : 0, movie->cursorData);
}

DisplayEntry* nearestButtonInDirection(MovieInstance* movie, int dx, int dy, DisplayEntry* f) {
  return FindNearest(movie, dx, dy, f).best;
}

bool Timeline::handleMovieEvent(GraphicDevice* device, SoundOutput* sound,
                                const MovieEvent& event) {
  MovieInstance* m = movie;
  if (!m) return false;
  bool changed = false;
  Timeline* ranOn = nullptr;
  switch (event.type) {
    case EventPointerMove:
      m->pointerMode = 1;
      m->pointerX = ClampToInt32(int64_t(event.x) * 32);
      m->pointerY = ClampToInt32(int64_t(event.y) * 32);
      updatePointerButton(m);
      break;
    case EventPointerDown:
    case EventPointerUp:
      m->pointerMode = 1;
      m->pointerDown = event.type == EventPointerDown ? 1 : 0;
      updatePointerButton(m);
      break;
    case EventKeyDown: {
      m->pointerMode = 0;
      DisplayEntry* f = m->focusEntry;
      if (event.key == KeyActivate) {
        if (f) {
          SetState(f, kButtonDown);
          // The key-up that brings the over state back.
          m->pendingEvent = MovieEvent();
          m->pendingEvent.type = EventKeyUp;
          m->pendingEvent.key = KeyActivate;
          armTimer(&m->timer, 250);
        }
        break;
      }
      if (!f) {
        DisplayEntry* first = nullptr;
        forEachButton(m, &first, FirstVisitor);
        if (!first) return false;
        SetState(first, kButtonOver);
        m->focusEntry = first;
        break;
      }
      if (event.key == KeyNextButton) {
        SetState(f, kButtonUp);
        NextButton n{f};
        forEachButton(m, &n, NextVisitor);
        DisplayEntry* next = n.picked ? n.picked : f;
        SetState(next, kButtonOver);
        m->focusEntry = next;
      } else if (event.key >= KeyUp && event.key <= KeyRight) {
        static const int kDx[] = {0, 0, -1, 1}, kDy[] = {-1, 1, 0, 0};
        const Nearest n = FindNearest(m, kDx[event.key - 1], kDy[event.key - 1], f);
        if (!n.best) return false;
        Place place;
        place.owner = n.bestOwner;
        place.depth = n.best->depth;
        place.character = n.best->character;
        SetState(f, kButtonUp);
        changed = RunPendingButtonAction(m, device, sound, &ranOn);
        // The actions may have rebuilt the display list holding the target:
        // it is found again where it stood, or is gone.
        forEachButton(m, &place, PlaceVisitor);
        if (place.found) {
          SetState(place.found, kButtonOver);
          m->focusEntry = place.found;
        }
      }
      if (!m->focusEntry) return false;
      break;
    }
    case EventKeyUp:
      if (m->pointerMode == 0 && m->focusEntry) {
        DisplayEntry* f = m->focusEntry;
        DisplayList::invalidateEntry(f);
        f->state = kButtonOver;
        DisplayList::invalidateEntry(f);
      }
      break;
    default:
      return false;
  }

  if (RunPendingButtonAction(m, device, sound, &ranOn)) changed = true;
  // The sprites of the timeline that ran the actions step.
  if (changed && ranOn) ranOn->getDisplayList().advanceSprites();
  for (MovieLevel* level = m->levels; level; level = level->next)
    if (Timeline* t = level->getMainTimeline()) ShowNestedChanges(t->getDisplayList());
  return changed || isPlaying();
}

}  // namespace swf
