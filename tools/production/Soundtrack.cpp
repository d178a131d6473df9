// soundtrack_synth <out.wav>: plays the score (Score.h) into a 44100 Hz
// 16-bit stereo WAV file. Drums, bass, pads and arpeggios are synthesised
// here from oscillators, noise and envelopes; make-soundtrack.sh adds the
// room with sox and encodes the MP3 with lame.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/production/Score.h"

namespace {

// Samples per second of each channel; every time in seconds becomes a frame index through At
// below.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// 64 s of score plus one second, 2,866,500 frames, so the tails of notes that start near the end
// can ring out; Add drops anything past the last frame.
const size_t kFrames = static_cast<size_t>(score::kLength * kRate) + kRate;  // one second of tail

struct Stereo {
  std::vector<double> left, right;
  Stereo() : left(kFrames, 0.0), right(kFrames, 0.0) {}
  // Equal-power panning: pan 0 gives each side about 0.707 of v, pan 1 gives nothing left and all
  // of v right, and the squared gains always sum to 1.
  void Add(size_t i, double v, double pan) {  // pan -1 left .. 1 right
    if (i >= kFrames) return;
    left[i] += v * std::sqrt(0.5 * (1.0 - pan));
    right[i] += v * std::sqrt(0.5 * (1.0 + pan));
  }
};

// A small generator of our own, so the noise is the same on every machine.
struct Noise {
  // A fixed seed, and one Noise is passed by reference to every noisy instrument, so the order of
  // calls in Play decides which stretch of the stream each hit gets.
  uint32_t state = 22222;
  double Next() {
    // A linear congruential step that wraps modulo 2^32.
    state = state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 lie in [0, 2), so the result lies in [-1, 1).
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Note(0) is 110 Hz, Note(12) is 220 Hz, Note(-12) is 55 Hz.
double Note(double semitonesAboveA2) { return 110.0 * std::pow(2.0, semitonesAboveA2 / 12.0); }
size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

// A band-limited-enough sawtooth from a phase in [0, 1).
double Saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }

void Kick(Stereo& mix, double t0, double gain) {
  double phase = 0.0;
  for (size_t i = 0; i < At(0.45); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch falls from 164 Hz toward 44 Hz with a 30 ms time constant; the phase is
    // accumulated rather than computed as f * t so the sweep has no jumps.
    const double f = 44.0 + 120.0 * std::exp(-t / 0.03);
    phase += f / kRate;
    const double v = std::sin(2 * kPi * phase) * std::exp(-t / 0.22) +
                     0.3 * std::exp(-t / 0.004);  // the click of the beater
    mix.Add(At(t0) + i, gain * v, 0.0);
  }
}

void Snare(Stereo& mix, Noise& noise, double t0, double gain) {
  double low = 0.0;
  for (size_t i = 0; i < At(0.3); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.Next();
    // A one-pole low-pass of the noise; subtracting it leaves the bright part.
    low += 0.25 * (n - low);
    const double bright = n - low;  // the noise above its low part
    const double v = 0.8 * bright * std::exp(-t / 0.09) +
                     0.5 * std::sin(2 * kPi * 185.0 * t) * std::exp(-t / 0.05);
    mix.Add(At(t0) + i, gain * v, 0.1);
  }
}

void Hat(Stereo& mix, Noise& noise, double t0, double gain, double decay, double pan) {
  double low = 0.0;
  // Six time constants, where about 0.25% of the level is left: a 0.03 s decay lasts 0.18 s.
  for (size_t i = 0; i < At(decay * 6); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.Next();
    low += 0.6 * (n - low);
    mix.Add(At(t0) + i, gain * (n - low) * std::exp(-t / decay), pan);
  }
}

void Crash(Stereo& mix, Noise& noise, double t0, double gain) {
  double low = 0.0;
  for (size_t i = 0; i < At(2.5); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.Next();
    low += 0.5 * (n - low);
    const double v = (n - low) * std::exp(-t / 0.7);
    // Alternating the pan sample by sample spreads the crash across the stereo field.
    mix.Add(At(t0) + i, gain * v, (i % 2) ? 0.4 : -0.4);
  }
}

// Filtered noise rising over one bar into the next section.
void Riser(Stereo& mix, Noise& noise, double t0, double length, double gain) {
  double low = 0.0;
  for (size_t i = 0; i < At(length); ++i) {
    // x runs from 0 to just under 1 over the riser.
    const double x = static_cast<double>(i) / At(length);
    const double n = noise.Next();
    // The filter coefficient grows from 0.02 to 0.52, opening the noise while the x² gain swells
    // it.
    low += (0.02 + 0.5 * x * x) * (n - low);
    mix.Add(At(t0) + i, gain * x * x * low, std::sin(x * 12.0) * 0.5);
  }
}

// A plucked saw through a closing low-pass: bass and arpeggio notes.
void Pluck(Stereo& mix, double t0, double freq, double length, double gain, double cutoff,
           double pan) {
  double phase = 0.0, low = 0.0, low2 = 0.0;
  for (size_t i = 0; i < At(length); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += freq / kRate;
    // A 3 ms linear attack, then a decay whose time constant is 35% of the note's length.
    const double env = std::exp(-t / (length * 0.35)) * std::fmin(1.0, t / 0.003);
    // The cutoff falls to 20% of its value with an 80 ms time constant, converted to a one-pole
    // coefficient of about 2π fc / rate and capped at 0.9; 900 Hz gives about 0.128 at the start.
    const double k = std::fmin(0.9, cutoff * (0.2 + 0.8 * std::exp(-t / 0.08)) / kRate * 2 * kPi);
    const double square = Saw(phase) + 0.5 * Saw(phase * 2.0 + 0.25);
    low += k * (square - low);
    // Two one-pole stages in series give a steeper slope than one.
    low2 += k * (low - low2);
    mix.Add(At(t0) + i, gain * env * low2, pan);
  }
}

// A slow chord of detuned saws, swelling over its bar.
void Pad(Stereo& mix, double t0, const int* chord, double length, double gain) {
  for (int n = 0; n < 3; ++n) {
    for (int voice = 0; voice < 2; ++voice) {
      // Each chord tone an octave up, as two voices detuned by 0.4% either way and panned apart:
      // the A minor root gives 219.12 and 220.88 Hz.
      const double freq = Note(chord[n] + 12) * (voice ? 1.004 : 0.996);
      double phase = 0.25 * n + 0.5 * voice, low = 0.0;
      for (size_t i = 0; i < At(length + 0.6); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += freq / kRate;
        // A 0.6 s swell, then after the bar a release with a 0.2 s time constant over the extra
        // 0.6 s.
        const double env = std::fmin(1.0, t / 0.6) * (t > length ? std::exp(-(t - length) / 0.2) : 1.0);
        low += 0.06 * (Saw(phase) - low);
        mix.Add(At(t0) + i, gain * env * low, voice ? 0.6 : -0.6);
      }
    }
  }
}

// A soft triangle melody for the broadcast section.
void Lead(Stereo& mix, double t0, double freq, double length, double gain) {
  double phase = 0.0;
  for (size_t i = 0; i < At(length); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A 5.5 Hz vibrato of 0.4% depth, faded in over 0.3 s.
    const double vibrato = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::fmin(1.0, t / 0.3);
    phase += freq * vibrato / kRate;
    const double p = phase - std::floor(phase);
    // The phase becomes a triangle: 1 at p = 0, -1 at p = 0.5.
    const double tri = 4.0 * std::fabs(p - 0.5) - 1.0;
    const double env = std::fmin(1.0, t / 0.02) * std::exp(-t / (length * 0.9));
    mix.Add(At(t0) + i, gain * env * tri, 0.2);
  }
}

void Play(Stereo& mix) {
  using namespace score;
  Noise noise;
  for (int section = 0; section < kSections; ++section) {
    const Section& s = kArrangement[section];
    const double start = SectionStart(section);
    if (s.crash) Crash(mix, noise, start, 0.25);
    // The last bar of the section: in section 0 it runs from 6 s to 8 s.
    if (s.riser) Riser(mix, noise, start + kSection - kBar, kBar, 0.5);
    for (int b = 0; b < kBarsPerSection; ++b) {
      const int bar = section * kBarsPerSection + b;
      const double barStart = BarStart(bar);
      const int* chord = ChordOfBar(bar);
      // The outro's pads fade away; the title's swell in.
      double padGain = 0.05;
      // The title's pads go 0.55, 0.7, 0.85, 1.0 of padGain over bars 0 to 3; the outro's go 1.0,
      // 0.78, 0.56, 0.34.
      if (section == 0) padGain *= 0.4 + 0.6 * (b + 1) / kBarsPerSection;
      if (section == 7) padGain *= 1.0 - 0.22 * b;
      Pad(mix, barStart, chord, kBar, padGain);
      for (int eighth = 0; eighth < 8; ++eighth) {
        const double t = barStart + eighth * kBeat / 2;
        if (s.bass) {
          // Root on the beat, the octave off it.
          const double f = Note(chord[0] - 12 + ((eighth % 2) ? 12 : 0));
          // Each bass note lasts 0.225 s, just short of the 0.25 s between eighths.
          Pluck(mix, t, f, kBeat / 2 * 0.9, 0.35, 900.0, 0.0);
        }
        // Off-beat hats are louder, longer and panned right; on-beat ones quieter and left.
        if (s.hats && eighth % 2 == 1) Hat(mix, noise, t, 0.18, 0.03, 0.3);
        if (s.hats && eighth % 2 == 0) Hat(mix, noise, t, 0.06, 0.015, -0.3);
      }
      if (s.arp) {
        static const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
          const double t = barStart + sixteenth * kBeat / 4;
          const int n = order[sixteenth % 8];
          // Two octaves above the chord; from section 5 on, the bar's second half goes one octave
          // higher (the bool multiplies as 0 or 1): section 5, sixteenth 9, A minor third gives 39
          // semitones, about 1046.5 Hz.
          const double f = Note(chord[n] + 24 + (sixteenth >= 8 ? 12 : 0) * (section >= 5));
          // The title's arpeggio opens bar by bar: 1200, 1900, 2600, 3300 Hz.
          const double cutoff = section == 0 ? 1200.0 + 700.0 * b : 3200.0;
          const double pan = (sixteenth % 2) ? 0.5 : -0.5;
          Pluck(mix, t, f, kBeat / 4 * 1.6, 0.12, cutoff, pan);
          // A dotted-eighth echo.
          Pluck(mix, t + kBeat * 0.75, f, kBeat / 4 * 1.6, 0.05, cutoff * 0.6, -pan);
        }
      }
      if (s.lead) {
        // Rows are chosen by bar % 4 like the chords, so each bar's melody fits its chord.
        static const int melody[4][4] = {{12, 15, 19, 17}, {12, 8, 10, 12}, {15, 19, 22, 19},
                                         {17, 14, 10, 14}};
        for (int q = 0; q < 4; ++q)
          Lead(mix, barStart + q * kBeat, Note(melody[bar % 4][q] + 12), kBeat * 0.95, 0.11);
      }
    }
  }
  // Drums come after everything else, so their snares draw noise after all the hats, crashes and
  // risers; 128 beats cover the 64 s.
  for (int beat = 0; beat < 128; ++beat) {
    if (KickOn(beat)) Kick(mix, BeatTime(beat), 0.9);
    if (SnareOn(beat)) Snare(mix, noise, BeatTime(beat), 0.45);
  }
  // Beat 112 is 56 s, the outro's first beat; section 7 has no kicks, so this single one is added
  // by hand.
  Kick(mix, BeatTime(kFinalKickBeat), 0.9);
}

// Little-endian, as WAV requires.
void PutU16(std::FILE* f, unsigned v) {
  std::fputc(static_cast<int>(v & 0xFF), f);
  std::fputc(static_cast<int>((v >> 8) & 0xFF), f);
}
void PutU32(std::FILE* f, uint32_t v) {
  PutU16(f, v & 0xFFFF);
  PutU16(f, v >> 16);
}

bool WriteWav(const char* path, const Stereo& mix) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  // Starting above zero keeps the scale finite when the mix is silent; the peak is taken after
  // tanh, on the saturated signal.
  double peak = 1e-9;
  for (size_t i = 0; i < kFrames; ++i)
    peak = std::fmax(peak, std::fmax(std::fabs(std::tanh(mix.left[i])), std::fabs(std::tanh(mix.right[i]))));
  // Four bytes a frame: two 16-bit channels.
  const uint32_t bytes = static_cast<uint32_t>(kFrames * 4);
  std::fputs("RIFF", f);
  // The RIFF size counts the 36 header bytes after this field plus the data.
  PutU32(f, 36 + bytes);
  std::fputs("WAVEfmt ", f);
  PutU32(f, 16);
  // PCM, 2 channels, 44100 Hz, 176400 bytes a second, 4-byte frames, 16 bits a sample.
  PutU16(f, 1);
  PutU16(f, 2);
  PutU32(f, kRate);
  PutU32(f, kRate * 4);
  PutU16(f, 4);
  PutU16(f, 16);
  std::fputs("data", f);
  PutU32(f, bytes);
  for (size_t i = 0; i < kFrames; ++i) {
    // A gentle saturation, then the peak at -1 dB.
    const double scale = 0.89 / peak * 32767.0;
    PutU16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::tanh(mix.left[i]) * scale))));
    PutU16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::tanh(mix.right[i]) * scale))));
  }
  // Closing flushes, so a failed close means the file may be incomplete.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.wav>\n", argv[0]);
    return 2;
  }
  Stereo mix;
  Play(mix);
  if (!WriteWav(argv[1], mix)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
