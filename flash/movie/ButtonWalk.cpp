/*
 * Walks every button entry a movie shows, level by level, and descends into sprite timelines,
 * handing each button to a visitor. Walk carries the visitor's context and a flag that
 * forEachButton checks after each level. collectButtonAction runs the walk with a visitor that
 * stops at the first button whose state changed.
 */
#include "flash/movie/ButtonWalk.h"

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/MovieInstance.h"
#include "flash/movie/MovieLevel.h"
#include "flash/movie/NestingGuard.h"
#include "flash/movie/Sprite.h"
#include "flash/movie/Timeline.h"

namespace swf {

namespace {

struct Walk {
  void* context;
  ButtonVisitor visitor;
  // Set when a visitor returns neither 0 nor 2. It is never reset, so once set, the level loop
  // ends after the current level.
  bool remembered = false;
};

// True when the visitor asked to stop.
bool WalkList(Walk& w, Timeline* owner) {
  NestingGuard guard;  // sprites may nest without end
  if (!guard.ok()) return false;
  for (DisplayEntry* e = owner->getDisplayList().getEntries(); e; e = e->next) {
    Character* c = e->character;
    if (c->actsAsButton()) {
      const int r = w.visitor(w.context, owner, e);
      if (r == 2) return true;
      if (r != 0) w.remembered = true;
    } else if (c->ownsTimeline()) {
      Timeline* t = static_cast<Sprite*>(c)->getTimeline();
      if (t && WalkList(w, t)) return true;
    }
  }
  return false;
}

int CollectVisitor(void* context, Timeline* owner, DisplayEntry* entry) {
  // Unchanged buttons are skipped. The first changed one stops the walk, so each call collects at
  // most one transition.
  if (entry->state == entry->oldState) return 0;
  auto* out = static_cast<ButtonRunList*>(context);
  static_cast<ButtonCharacter*>(entry->character)->collectTransition(entry, out);
  out->owner = owner;
  return 2;
}

}  // namespace

int forEachButton(MovieInstance* movie, void* context, ButtonVisitor visitor) {
  Walk w{context, visitor};
  for (MovieLevel* level = movie->levels; level; level = level->next) {
    Timeline* t = level->getMainTimeline();
    if (!t) continue;
    if (WalkList(w, t)) return 2;
    if (w.remembered) return 1;
  }
  return 0;
}

bool collectButtonAction(MovieInstance* movie, ButtonRunList* out) {
  out->first = nullptr;
  out->owner = nullptr;
  forEachButton(movie, out, CollectVisitor);
  return out->first != nullptr;
}

}  // namespace swf
