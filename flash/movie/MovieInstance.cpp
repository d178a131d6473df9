/*
 * Owns a movie's chain of levels, kept in ascending level number, and drives them: advanceLevels
 * plays one frame per level and routeEvent hands input to the first level's timeline, and both
 * finish with redraw. Unloading a level only marks it -1. The next redraw then repaints the full
 * range and frees marked levels through destroyLevel, which first clears focus pointers that lead
 * into the level.
 */
#include "flash/movie/MovieInstance.h"

#include <new>

#include "flash/movie/Sprite.h"
#include "flash/movie/Timeline.h"

namespace swf {

namespace {

// Whether the list is the level's own or one of its sprites'.
bool HoldsList(const MovieLevel* level, const DisplayList* list) {
  // The focus entry may sit in the level's own list or in any sprite timeline its dictionary
  // holds, so both are checked.
  if (level->getMainTimeline() && list == &level->getMainTimeline()->getDisplayList()) return true;
  bool found = false;
  level->forEachCharacter([&](Character* c) {
    Timeline* t = c->ownsTimeline() ? static_cast<Sprite*>(c)->getTimeline() : nullptr;
    if (t && list == &t->getDisplayList()) found = true;
  });
  return found;
}

}  // namespace

MovieInstance::MovieInstance(LevelFactory factory) : makeLevel(factory) {
  timer.seconds = -1;
  if (makeLevel) levels = makeLevel(0);
}

MovieInstance::~MovieInstance() {
  while (levels) {
    MovieLevel* level = levels;
    levels = level->next;
    destroyLevel(level);
  }
  device.reset();
  sound.reset();
}

void MovieInstance::destroyLevel(MovieLevel* level) {
  // Focus pointers into the level would dangle once it is gone.
  if (focusEntry && HoldsList(level, focusEntry->owner)) focusEntry = nullptr;
  // The lost-focus character is matched by identity against every character the level holds.
  if (lostFocusCharacter) {
    level->forEachCharacter([&](Character* c) {
      if (c == lostFocusCharacter) lostFocusCharacter = nullptr;
    });
  }
  delete level;
}

MovieLevel* MovieInstance::findLevel(int number) const {
  for (MovieLevel* l = levels; l; l = l->next)
    if (l->level == number) return l;
  return nullptr;
}

Timeline* MovieInstance::mainTimeline() const {
  return levels ? levels->getMainTimeline() : nullptr;
}

bool MovieInstance::advanceLevels() {
  // Sounds still playing count as a change even when no frame does.
  bool changed = sound && sound->hasActiveSounds();
  // A level's actions may add or renumber levels on the way: the list is
  // followed link by link, never copied.
  for (MovieLevel* l = levels; l; l = l->next) {
    Timeline* t = l->getMainTimeline();
    // Levels whose header is unread or which have no loaded frame yet are skipped.
    if (!t || t->getLoadedFrames() < 1) continue;
    if (t->advanceLevel(device.get(), sound.get())) changed = true;
  }
  redraw();
  return changed;
}

bool MovieInstance::routeEvent(const MovieEvent& event) {
  const bool changed = sound && sound->hasActiveSounds();
  Timeline* t = mainTimeline();
  if (!t) return false;
  const bool r = t->handleMovieEvent(device.get(), sound.get(), event);
  redraw();
  return r || changed;
}

void MovieInstance::redraw() {
  if (!device) return;
  BoundsRect box;
  for (MovieLevel* l = levels; l; l = l->next) {
    // A level being unloaded forces the box to the full coordinate range, so its vanished content
    // is cleared everywhere.
    if (l->level == -1) {
      box = MakeBounds(-32768, 32767, -32768, 32767);
      continue;
    }
    Timeline* t = l->getMainTimeline();
    if (!t || t->getDisplayList().getInvalidBox().isEmpty()) continue;
    extendBoxByTransform(&box, nullptr, &t->getDisplayList().getInvalidBox(), 0);
  }
  if (!box.isEmpty()) {
    device->setClipBox(box);
    device->clearToBackground();
    for (MovieLevel* l = levels; l; l = l->next) {
      Timeline* t = l->getMainTimeline();
      if (l->level != -1 && t) t->getDisplayList().drawEntries(device.get(), nullptr, nullptr);
    }
  }
  // Walking through a pointer to each link lets the head be removed with no special case.
  for (MovieLevel** link = &levels; *link;) {
    MovieLevel* l = *link;
    if (l->level != -1) {
      link = &l->next;
      continue;
    }
    *link = l->next;
    destroyLevel(l);
  }
}

void MovieInstance::requestLevel(const char* url, int number) {
  if (!loadLevelHandler) return;
  // The old level is only marked; it is freed at the next redraw, after its area has been
  // repainted.
  if (MovieLevel* old = findLevel(number)) old->level = -1;
  // An empty url only unloads.
  if (!url || !*url || !makeLevel) return;
  MovieLevel* level = makeLevel(number);
  if (!level) return;
  MovieLevel** link = &levels;
  while (*link && (*link)->level < number) link = &(*link)->next;
  level->next = *link;
  *link = level;
  loadLevelHandler(url, number, loadLevelData);
}

}  // namespace swf
