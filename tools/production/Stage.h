#pragma once
// The production on the real renderer without the player's loop: one
// 640 x 480 window per process (SDL's display, which the offscreen driver
// serves headless), a kernel with every built-in class that loaded a
// document, and frames rendered at chosen times and read back. Used by the
// picture tool, the end-to-end tests and the benchmark.
#include <cstdint>
#include <vector>

class Clock;
class Kernel;
class rOGL;

namespace production {

// Installs the SDL display with the clock (the machine's when null) and
// opens the window; false when there is no display.
bool OpenStage(Clock* clock = nullptr);
void CloseStage();
rOGL* StageRenderer();

class Stage {
 public:
  // Loads the zero-terminated document with the player's calls and makes
  // what the settings update makes, except the window (the stage's) and
  // the music (tests that want it make their own).
  explicit Stage(const char* document);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  bool Loaded() const { return m_loaded; }
  // Renders the frame of production time t into the back buffer.
  void Render(float t);
  // The back buffer, 640 x 480 words, red in the low byte, bottom row first.
  std::vector<uint32_t> Read() const;

  Kernel* kernel;

 private:
  bool m_loaded = false;
};

// The embedded document (zero-terminated).
const char* EmbeddedProduction();

}  // namespace production
