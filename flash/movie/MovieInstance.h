#pragma once
#include <memory>

#include "flash/movie/MovieEvent.h"
#include "flash/movie/MovieLevel.h"
#include "flash/movie/SoundOutput.h"
#include "flash/raster/GraphicDevice.h"
#include "flash/records/EngineTime.h"

namespace swf {

class Character;
class Timeline;
struct DisplayEntry;

// Host callbacks. No API function sets them, so in this system they stay
// null and what would use them is ignored.
using GetUrlHandler = void (*)(const char* url, const char* target, void* data);
using LoadLevelHandler = void (*)(const char* url, int level, void* data);
using CursorHandler = void (*)(int overButton, void* data);

// One movie: its levels (each with its dictionary and main timeline, made
// by the factory the movie was given), the device drawing into the host's
// pixels, the pointer and keyboard focus that buttons use, one engine timer
// and the host's callbacks. Driven through the free functions of
// MovieApi.h.
class MovieInstance {
 public:
  // Makes level 0 with the factory; without one the movie has no levels
  // and loads none.
  explicit MovieInstance(LevelFactory makeLevel = nullptr);
  // Destroys every level, then the device and the sound output.
  ~MovieInstance();
  MovieInstance(const MovieInstance&) = delete;
  MovieInstance& operator=(const MovieInstance&) = delete;

  // Plays one frame on every level that has one; then redraws. True when
  // anything changed or still plays.
  bool advanceLevels();
  // Hands the event to the first level's timeline; then redraws.
  bool routeEvent(const MovieEvent& event);
  // Clears and draws the union of the levels' invalidated boxes, then
  // drops the levels being unloaded.
  void redraw();
  // A get-URL action aimed at "_level<n>": unloads level n and, for a
  // non-empty url, asks the host to load a new one into it.
  void requestLevel(const char* url, int level);

  // The first level with that number, or null.
  MovieLevel* findLevel(int level) const;
  // The first level's main timeline, or null.
  Timeline* mainTimeline() const;

  int buttonsPlaced = 0;  // a played frame replaced an entry's character by a button
  DisplayEntry* focusEntry = nullptr;
  int pointerMode = 0;    // 1 after a pointer event, 0 after a key event
  int pointerX = -1;      // 1/32 pixel
  int pointerY = -1;
  int pointerDown = 0;
  Character* lostFocusCharacter = nullptr;
  MovieEvent pendingEvent;  // delivered when the timer comes due
  EngineTime timer;         // seconds -1: none
  MovieLevel* levels = nullptr;  // ascending level numbers; level 0 first
  int msPerFrame = 0;
  std::unique_ptr<GraphicDevice> device;
  std::unique_ptr<SoundOutput> sound;
  GetUrlHandler getUrlHandler = nullptr;
  void* getUrlData = nullptr;
  LoadLevelHandler loadLevelHandler = nullptr;
  void* loadLevelData = nullptr;
  CursorHandler cursorHandler = nullptr;
  void* cursorData = nullptr;

 private:
  // Unlinks nothing: the caller has. Lets go of the focus held inside it.
  void destroyLevel(MovieLevel* level);

  LevelFactory makeLevel;
};

}  // namespace swf
