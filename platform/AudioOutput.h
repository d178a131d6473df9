#pragma once
// The sound device. The player's one thread never calls the music object
// each frame (the music hears only play, stop and jumps), so the output
// pulls the samples it needs from its source itself: on the device's own
// thread where there is a device, and against the clock where there is
// none, so that playback keeps time either way.
//
//   output->Open(44100, &source);   // source.Mix(...) is called from now on
//   output->Lock(); ...change what the source plays...; output->Unlock();
//   output->Close();                // no Mix call runs after this returns
#include <cstdint>

// What an output plays. Mix runs with the output locked, on the output's
// thread or inside Lock; it must not call back into the output.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills frames of interleaved signed 16-bit stereo (left, right).
  virtual void Mix(int16_t* out, int frames) = 0;
  // Moves on by frames that nobody hears, as Mix would; a source that can
  // do so without making the sound overrides it.
  virtual void Skip(int frames) {
    int16_t scratch[2 * 1024];
    for (int n; frames > 0; frames -= n) {
      n = frames < 1024 ? frames : 1024;
      Mix(scratch, n);
    }
  }
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts playing 16-bit stereo at rate frames a second from source; false
  // when already open or when not even a silent output can be had.
  virtual bool Open(int rate, AudioSource* source) = 0;
  // Stops pulling and forgets the source. Safe when not open.
  virtual void Close() = 0;
  // Holds Mix off while the caller changes the source's state. An output
  // without a device first skips the frames that are due by the clock.
  // Lock and Unlock pair and do not nest.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Frames pulled from the source since Open.
  virtual uint64_t FramesPlayed() = 0;
  // True when the samples reach a sound device.
  virtual bool HasDevice() = 0;
  // Name of the driver in use: "nosound" without a device.
  virtual const char* DriverName() = 0;
};
