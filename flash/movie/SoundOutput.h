#pragma once

namespace swf {

class Character;

// Where a movie's sounds would play. No host of this system attaches one:
// sounds are decoded and kept, never played.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void startSound(Character* sound) = 0;
  virtual void stopAllSounds() = 0;
  // True while any sound still plays (the movie then reports a change).
  virtual bool hasActiveSounds() = 0;
};

}  // namespace swf
