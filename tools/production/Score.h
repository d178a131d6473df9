#pragma once
// The production's score: tempo, sections and what plays in each. The
// soundtrack synthesiser plays it and the production tool cuts scenes and
// places accents on it, so pictures and sound meet on the same beats.
namespace score {

constexpr double kBpm = 120.0;
constexpr double kBeat = 60.0 / kBpm;  // 0.5 s
constexpr double kBar = 4 * kBeat;     // 2 s
constexpr int kBarsPerSection = 4;
constexpr double kSection = kBarsPerSection * kBar;  // 8 s
constexpr int kSections = 8;
constexpr double kLength = kSections * kSection;  // 64 s

// What plays in a section.
struct Section {
  const char* name;
  bool kick, snare, hats, bass, arp, lead;
  bool crash;  // one crash cymbal on the section's first beat
  bool riser;  // a noise sweep over the section's last bar
};

// 0 title, 1-2 tunnel, 3 forest, 4 chrome breakdown, 5 chrome drop,
// 6 broadcast, 7 outro.
constexpr Section kArrangement[kSections] = {
    {"title", false, false, false, false, true, false, false, true},
    {"tunnel", true, false, false, true, false, false, true, false},
    {"tunnel lit", true, true, true, true, false, false, true, false},
    {"forest", true, true, true, true, true, false, true, true},
    {"breakdown", false, false, false, false, true, false, true, true},
    {"drop", true, true, true, true, true, false, true, false},
    {"broadcast", true, true, true, true, true, true, true, true},
    {"outro", false, false, false, false, true, false, true, false},
};

inline double SectionStart(int section) { return section * kSection; }
inline double BarStart(int bar) { return bar * kBar; }
inline double BeatTime(int beat) { return beat * kBeat; }
inline int SectionOfBeat(int beat) { return beat / (4 * kBarsPerSection); }

// Drums of one beat of the whole production (beat 0 starts at 0 s).
inline bool KickOn(int beat) { return beat >= 0 && beat < 128 && kArrangement[SectionOfBeat(beat)].kick; }
// Snares fall on the second and fourth beat of a bar.
inline bool SnareOn(int beat) {
  return beat >= 0 && beat < 128 && kArrangement[SectionOfBeat(beat)].snare && beat % 2 == 1;
}
// The last kick: the outro opens on one.
constexpr int kFinalKickBeat = 7 * 16;

// Chords, one a bar, as semitones above A2 (110 Hz) of root, third and fifth:
// A minor, F major, C major, G major.
constexpr int kChords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
inline const int* ChordOfBar(int bar) { return kChords[bar % 4]; }

}  // namespace score
