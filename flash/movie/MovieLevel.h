#pragma once
#include <cstdint>
#include <memory>

#include "flash/movie/CharacterDictionary.h"
#include "flash/movie/Timeline.h"
#include "flash/records/BoundsRect.h"

namespace swf {

class MovieInstance;

// One level of a movie: the characters its definition tags made, its main
// timeline once the header has been read, and the header's frame values.
// A level reads its own movie, as the bytes arrive; the SWF reader's
// SwfParser is the one kind of level, and the movie makes its levels
// through the factory it was given.
class MovieLevel : public CharacterDictionary {
 public:
  explicit MovieLevel(int number) : level(number) {}
  ~MovieLevel() override;

  // data holds the movie from its first byte, as received so far; returns
  // ParseStatus bits (ParseStatus.h).
  virtual int parse(MovieInstance* movie, uint8_t* data, uint32_t size) = 0;

  // The level's own timeline (null until the header was read).
  Timeline* getMainTimeline() const { return mainTimeline.get(); }
  int getFrameRate() const { return frameRate; }
  int getFrameCount() const { return frameCount; }
  const BoundsRect& getFrameRect() const { return frameRect; }
  int getVersion() const { return version; }

  int level;                   // -1: to be deleted by the movie
  MovieLevel* next = nullptr;  // the movie's next level

 protected:
  std::unique_ptr<Timeline> mainTimeline;
  BoundsRect frameRect;
  int frameRate = 0;
  int frameCount = 0;
  int version = 0;
};

// Makes an empty level with that number; null without memory.
using LevelFactory = MovieLevel* (*)(int number);

}  // namespace swf
