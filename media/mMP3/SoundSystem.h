#pragma once
// Our sound layer: it opens MP3 streams from memory, plays them on
// channels of its mixer, stops and seeks them by milliseconds and closes
// them, and reports failures as error codes. A stream keeps a copy of the
// caller's bytes and is decoded (mpg123) as it plays, a mix's worth at a
// time inside the pull, so opening costs little however long it is; seeks
// are exact to the frame. The mixed sound goes to CurrentPlatform().audio,
// which pulls it on its own thread.
//
//   SoundSystem& s = Sound();
//   s.Init(44100, 16, 0);
//   SoundStream* m = s.StreamOpen(bytes, SoundFromMemory | SoundLoopOff, length);
//   s.StreamSetTime(m, 12345);  s.StreamPlay(SoundFreeChannel, m);
//   s.StreamStop(m);  s.StreamClose(m);  s.Close();
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioOutput.h"

struct SoundStream;

// Error codes, as GetError gives them.
enum SoundError {
  SoundErrNone = 0,
  SoundErrBusy = 1,            // Init while initialised
  SoundErrUninitialized = 2,   // a call that needs Init before it
  SoundErrInit = 3,            // the output could not be opened
  SoundErrPlay = 5,
  SoundErrFileFormat = 10,     // no MPEG audio in the data
  SoundErrFileBad = 11,        // the decoder failed
  SoundErrMemory = 12,
  SoundErrInvalidParam = 14,
  SoundErrChannelAlloc = 17,   // every channel busy
};

// Stream open modes. Memory is required; the sample-format bits describe
// raw sample data and are not applied to MPEG audio, which plays at its own
// channels and resolution.
enum SoundMode : unsigned {
  SoundLoopOff = 0x01,
  Sound8Bits = 0x08,
  SoundMono = 0x20,
  SoundFromMemory = 0x8000,  // the first argument is the data, the last its length
};

// Output codes, as GetOutput gives them.
enum SoundOutputKind {
  SoundOutputNoSound = 0,  // samples are timed and dropped
  SoundOutputDevice = 4,   // the platform's sound device
};

constexpr int SoundFreeChannel = -1;

class SoundSystem : public AudioSource {
 public:
  ~SoundSystem() override;

  // The layer's version, 3.33.
  float GetVersion() const;
  // Opens the platform's audio output at the mixing rate (16-bit stereo)
  // with up to maxChannels streams playing at once; flags are not used.
  bool Init(int mixRate, int maxChannels, unsigned flags);
  // Closes every stream and the output.
  void Close();
  bool IsInitialized() const { return m_output != nullptr; }
  // Streams open now.
  size_t StreamCount() const { return m_streams.size(); }

  int GetOutput() const;
  int GetMixer() const;   // 0: one integer mixer, none of the named kinds
  int GetDriver() const;  // 0: the output's driver
  const char* GetDriverName(int driver) const;
  // The code of the last failure, SoundErrNone after a success.
  int GetError() const { return m_error; }

  // Null on failure (see GetError).
  SoundStream* StreamOpen(const void* data, unsigned mode, int length);
  // Moves the stream to ms milliseconds from its start: negative gives the
  // start, past the end the end (silence).
  bool StreamSetTime(SoundStream* stream, int ms);
  // The stream's position in milliseconds, -1 for no stream.
  int StreamGetTime(SoundStream* stream);
  // Plays from the current position on channel (SoundFreeChannel: the
  // first free one); returns the channel or -1. A playing stream keeps its
  // channel. At its end a stream plays silence, without looping.
  int StreamPlay(int channel, SoundStream* stream);
  // Pauses, keeping the position.
  bool StreamStop(SoundStream* stream);
  bool StreamClose(SoundStream* stream);

  // The mixer: what the output pulls.
  void Mix(int16_t* out, int frames) override;
  // Moves the playing streams on as Mix would, decoding nothing: their
  // decoders jump when they are next heard.
  void Skip(int frames) override;

 private:
  bool Known(SoundStream* stream) const;
  bool Fail(int error);

  AudioOutput* m_output = nullptr;
  int m_mixRate = 44100;
  int m_error = SoundErrNone;
  std::vector<SoundStream*> m_streams;
  std::vector<SoundStream*> m_channels;  // the stream playing on each, or null
  std::vector<int32_t> m_accumulator;
};

// The process's sound layer.
SoundSystem& Sound();
