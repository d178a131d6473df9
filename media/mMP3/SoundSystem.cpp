#include "media/mMP3/SoundSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "media/mMP3/Mp3Decoder.h"
#include "platform/Platform.h"

struct SoundStream {
  // Decoded as it plays, only ever by the mixer or under the output's lock.
  Mp3Decoder decoder;
  // Position in the stream's frames, 32 fractional bits for rate conversion.
  uint64_t position = 0;
  uint64_t step = uint64_t{1} << 32;  // per output frame
  int channel = -1;         // -1 while stopped
};

namespace {
constexpr int kFraction = 32;
constexpr int kMixFrames = 1024;  // output frames mixed at a time

uint64_t EndOf(const SoundStream* s) { return s->decoder.Frames() << kFraction; }

// Stream frames one mix of kMixFrames output frames reads at most: those
// its positions fall on (one more than the whole steps they span, and one
// more again where the first position's fraction carries), and the next
// for the interpolation.
size_t WindowFrames(uint64_t step) {
  return static_cast<size_t>((static_cast<uint64_t>(kMixFrames - 1) * step) >> kFraction) + 3;
}

// Holds the output's pulls off for a scope.
class Locked {
 public:
  explicit Locked(AudioOutput* output) : m_output(output) { m_output->Lock(); }
  ~Locked() { m_output->Unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  AudioOutput* m_output;
};
}  // namespace

SoundSystem::~SoundSystem() { Close(); }

float SoundSystem::GetVersion() const { return 3.33f; }

bool SoundSystem::Fail(int error) {
  m_error = error;
  return false;
}

bool SoundSystem::Init(int mixRate, int maxChannels, unsigned) {
  if (m_output) return Fail(SoundErrBusy);
  if (mixRate < 8000 || mixRate > 192000 || maxChannels < 1) return Fail(SoundErrInvalidParam);
  AudioOutput* output = CurrentPlatform().audio;
  m_mixRate = mixRate;
  m_channels.assign(static_cast<size_t>(std::min(maxChannels, 64)), nullptr);
  m_accumulator.assign(2 * kMixFrames, 0);
  if (!output->Open(mixRate, this)) return Fail(SoundErrInit);
  m_output = output;
  m_error = SoundErrNone;
  return true;
}

void SoundSystem::Close() {
  if (!m_output) return;
  m_output->Close();  // no pull runs after this
  for (SoundStream* s : m_streams) delete s;
  m_streams.clear();
  m_channels.clear();
  m_output = nullptr;
}

int SoundSystem::GetOutput() const {
  return m_output && m_output->HasDevice() ? SoundOutputDevice : SoundOutputNoSound;
}
int SoundSystem::GetMixer() const { return 0; }
int SoundSystem::GetDriver() const { return 0; }
const char* SoundSystem::GetDriverName(int driver) const {
  if (driver != 0 || !m_output) return "nosound";
  return m_output->DriverName();
}

bool SoundSystem::Known(SoundStream* stream) const {
  return stream && std::find(m_streams.begin(), m_streams.end(), stream) != m_streams.end();
}

SoundStream* SoundSystem::StreamOpen(const void* data, unsigned mode, int length) {
  if (!m_output) {
    Fail(SoundErrUninitialized);
    return nullptr;
  }
  if (!data || length <= 0 || !(mode & SoundFromMemory)) {
    Fail(SoundErrInvalidParam);
    return nullptr;
  }
  SoundStream* stream = new (std::nothrow) SoundStream();
  if (!stream) {
    Fail(SoundErrMemory);
    return nullptr;
  }
  // Opened outside the lock: the output keeps playing meanwhile. Only the
  // frame headers are read now; the sound is decoded as it is pulled.
  Mp3Status status =
      stream->decoder.Open(static_cast<const uint8_t*>(data), static_cast<size_t>(length));
  if (status == Mp3Status::Ok) {
    stream->step = (static_cast<uint64_t>(stream->decoder.Rate()) << kFraction) / m_mixRate;
    if (!stream->decoder.SetWindow(WindowFrames(stream->step))) status = Mp3Status::OutOfMemory;
  }
  if (status != Mp3Status::Ok) {
    delete stream;
    Fail(status == Mp3Status::NotMpegAudio ? SoundErrFileFormat
         : status == Mp3Status::OutOfMemory ? SoundErrMemory
                                            : SoundErrFileBad);
    return nullptr;
  }
  try {
    Locked lock(m_output);
    m_streams.push_back(stream);
  } catch (const std::bad_alloc&) {
    delete stream;
    Fail(SoundErrMemory);
    return nullptr;
  }
  m_error = SoundErrNone;
  return stream;
}

bool SoundSystem::StreamSetTime(SoundStream* stream, int ms) {
  if (!m_output || !Known(stream)) return Fail(SoundErrInvalidParam);
  if (ms < 0) ms = 0;
  const uint64_t frame = static_cast<uint64_t>(ms) * static_cast<uint64_t>(stream->decoder.Rate()) / 1000;
  Locked lock(m_output);
  // Clamped before the shift, which a time far past the end would overflow.
  stream->position = std::min(frame, stream->decoder.Frames()) << kFraction;
  return true;
}

int SoundSystem::StreamGetTime(SoundStream* stream) {
  if (!m_output || !Known(stream)) return -1;
  Locked lock(m_output);
  // Rounded up, so a position set from whole milliseconds reads back as set.
  const uint64_t frame = stream->position >> kFraction;
  const uint64_t rate = static_cast<uint64_t>(stream->decoder.Rate());
  return static_cast<int>((frame * 1000 + rate - 1) / rate);
}

int SoundSystem::StreamPlay(int channel, SoundStream* stream) {
  if (!m_output || !Known(stream)) {
    Fail(SoundErrInvalidParam);
    return -1;
  }
  Locked lock(m_output);
  if (stream->channel >= 0) return stream->channel;
  if (channel == SoundFreeChannel) {
    for (size_t i = 0; i < m_channels.size() && channel < 0; ++i)
      if (!m_channels[i]) channel = static_cast<int>(i);
    if (channel < 0) {
      Fail(SoundErrChannelAlloc);
      return -1;
    }
  }
  if (channel < 0 || channel >= static_cast<int>(m_channels.size())) {
    Fail(SoundErrInvalidParam);
    return -1;
  }
  if (SoundStream* other = m_channels[channel]) other->channel = -1;  // taken over
  m_channels[channel] = stream;
  stream->channel = channel;
  return channel;
}

bool SoundSystem::StreamStop(SoundStream* stream) {
  if (!m_output || !Known(stream)) return Fail(SoundErrInvalidParam);
  Locked lock(m_output);
  if (stream->channel >= 0) m_channels[stream->channel] = nullptr;
  stream->channel = -1;
  return true;
}

bool SoundSystem::StreamClose(SoundStream* stream) {
  if (!m_output || !Known(stream)) return Fail(SoundErrInvalidParam);
  {
    Locked lock(m_output);
    if (stream->channel >= 0) m_channels[stream->channel] = nullptr;
    m_streams.erase(std::find(m_streams.begin(), m_streams.end(), stream));
  }
  delete stream;
  return true;
}

void SoundSystem::Mix(int16_t* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, static_cast<int>(m_accumulator.size() / 2));
    std::fill(m_accumulator.begin(), m_accumulator.begin() + 2 * n, 0);
    for (SoundStream* s : m_channels) {
      if (!s || s->position >= EndOf(s)) continue;
      // The frames this mix reads, decoded now: a window's worth at most.
      const uint64_t first = s->position >> kFraction;
      const uint64_t last = (s->position + static_cast<uint64_t>(n - 1) * s->step) >> kFraction;
      size_t available = 0;
      const int16_t* samples = s->decoder.Fetch(first, static_cast<size_t>(last - first) + 2, &available);
      // Short of what was asked only where the stream ends, so the stop
      // is the end, and a frame's next is missing only at the last.
      const uint64_t end = EndOf(s);
      const uint64_t stop = std::min(end, (first + available) << kFraction);
      int32_t* acc = m_accumulator.data();
      for (int i = 0; i < n && s->position < stop; ++i, s->position += s->step) {
        const uint64_t frame = (s->position >> kFraction) - first;
        const int64_t t = static_cast<int64_t>(s->position & ((uint64_t{1} << kFraction) - 1));
        const uint64_t next = frame + 1 < available ? frame + 1 : frame;
        for (int c = 0; c < 2; ++c) {
          const int32_t a = samples[frame * 2 + c];
          const int32_t b = samples[next * 2 + c];
          acc[i * 2 + c] += a + static_cast<int32_t>((static_cast<int64_t>(b - a) * t) >> kFraction);
        }
      }
      if (s->position > end) s->position = end;
    }
    for (int i = 0; i < 2 * n; ++i)
      out[i] = static_cast<int16_t>(std::clamp(m_accumulator[i], -32768, 32767));
    out += 2 * n;
    frames -= n;
  }
}

void SoundSystem::Skip(int frames) {
  if (frames <= 0) return;
  for (SoundStream* s : m_channels) {
    if (!s) continue;
    const uint64_t end = EndOf(s);
    if (s->position < end) s->position = std::min(end, s->position + static_cast<uint64_t>(frames) * s->step);
  }
}

SoundSystem& Sound() {
  // Never destroyed: the outputs it plays through may go first at exit.
  static SoundSystem* system = new SoundSystem();
  return *system;
}
