// The player binary itself, as a user starts it: under a virtual X server
// (xvfb-run) it opens its window, plays the production and shows frames
// (the caption "~N fps"), and one key sent after a few seconds (xdotool)
// ends it with the exit code 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(PlayerProcess, ShowsFramesAndEndsWithOneAtTheFirstKey) {
  ASSERT_TRUE(Have("xvfb-run")) << "xvfb is in tools/packages.txt";
  ASSERT_TRUE(Have("xdotool")) << "xdotool is in tools/packages.txt";
  char dir[] = "/tmp/player-process-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out = dir;
  // Inside the server: start the player (the real X11 driver, software GL,
  // no sound device), wait, note its caption, press a key on its window,
  // and note its exit code. A watchdog ends a player that ignores the key.
  // The player keeps its objects to the end by design (shutdown destroys
  // none), so a sanitizer build's leak check at its exit stays off.
  const std::string script =
      "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "
      "'" PLAYER_BINARY "' "
      ">'" + out + "/stdout' 2>&1 & pid=$!\n"
      "( sleep 90; kill $pid 2>/dev/null ) & watchdog=$!\n"
      // The first frame replaces the window's title with the caption; a
      // loaded machine may take a while to get there.
      "for i in $(seq 120); do\n"
      "  window=$(xdotool search --name 'fps$' 2>/dev/null | head -n 1)\n"
      "  [ -n \"$window\" ] && break\n"
      "  sleep 0.5\n"
      "done\n"
      "sleep 3\n"
      "[ -n \"$window\" ] && xdotool getwindowname $window >'" + out + "/caption'\n"
      "xdotool key --window \"${window:-0}\" space 2>/dev/null || xdotool key space\n"
      "wait $pid; echo $? >'" + out + "/rc'\n"
      "kill $watchdog 2>/dev/null\n";
  std::ofstream(out + "/run.sh") << script;
  const std::string command =
      "xvfb-run -a -s '-screen 0 640x480x24' sh '" + out + "/run.sh' >'" + out + "/xvfb.log' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << Read(out + "/xvfb.log");

  const std::string caption = Read(out + "/caption");
  EXPECT_EQ(caption.rfind("~", 0), 0u) << "caption: '" << caption << "'\n" << Read(out + "/stdout");
  EXPECT_NE(caption.find(" fps"), std::string::npos) << caption;
  if (caption.size() > 1) {
    EXPECT_GT(std::atoi(caption.c_str() + 1), 0) << "frames a second";
  }
  EXPECT_EQ(Read(out + "/rc"), "1\n") << "exit code; player output:\n" << Read(out + "/stdout");
  EXPECT_NE(Read(out + "/stdout").find("OpenGL Extensions: "), std::string::npos);
  std::system(("rm -rf '" + out + "'").c_str());
}

}  // namespace
