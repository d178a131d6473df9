/*
 * Runs the player on a small XML document written by the kernel's own fXML writer. The player
 * finds a fake renderer under the "rOGL" class id, fake "mMP3" music, and a display that only
 * records message boxes. SetUp resets the two globals that shape each renderer, clears the media
 * log and writes the document afresh. The renderer reports a key as down once g_framesUntilKey
 * presents have happened, which ends the playing loop. The tests cover a missing renderer, a
 * renderer class of the wrong kind, normal playback, a failed display mode and a document cut
 * short.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/BaseFile.h"
#include "kernel/BaseResource.h"
#include "kernel/DemoSettings.h"
#include "fileio/FXML_FileIO.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeMedia.h"
#include "kernel/Kernel.h"
#include "platform/null/NullDisplay.h"
#include "kernel/NamedList.h"
#include "player/Player.h"
#include "tests/support/KernelTeardown.h"
#include "tests/support/RecordingRenderer.h"

// This is called in SetUp with the test's kernel, before the document is written or played.
extern "C" void CreateClass_fXML(void* kernel);

namespace {

// A renderer class the player finds as "rOGL"; keys go down after a few frames.
int g_framesUntilKey = 3;
// Both globals are read only when the player creates its renderer. Tests set them before
// RunPlayer, and SetUp restores them.
bool g_setModeResult = true;

class FakeRenderer : public RecordingRenderer {
 public:
  ClassCode ClassId() override { return StringToId("rOGL"); }
  // The mode result is copied into each new instance, so changing the global after creation has no
  // effect on a running renderer.
  BasePlugin* Create(const char*) override {
    FakeRenderer* r = new FakeRenderer();
    r->setModeResult = g_setModeResult;
    return r;
  }
  // With the default of 3, the key goes down at the third present.
  void Present() override {
    RecordingRenderer::Present();
    if (presents >= g_framesUntilKey) keyDown = true;
  }
};

// A file that keeps what a document writer gives it.
class TextFile : public BaseFile {
 public:
  TextFile() : BaseFile(nullptr, "text") {}
  void WriteByte(uint32_t b) override { text += static_cast<char>(b); }
  void WriteString(const char* s) override { text += s; }
  // The whole buffer is appended, and n is returned to report that every byte was taken.
  int Write(const void* d, int n) override {
    text.append(static_cast<const char*>(d), n);
    return n;
  }
  std::string text;
};

// A small production: one child node, a soundtrack resource, 10 seconds long.
std::string MakeDocument() {
  // The document is built in its own platform and kernel, so the test's kernel stays empty until
  // RunPlayer loads the text. The music name and the resource name match so the music can find its
  // data.
  FakePlatform platform;
  ScopedKernel kernel;
  kernel.m_pSettings->m_fLength = 10.0f;
  std::strcpy(kernel.m_pSettings->m_szMusic, "song.mp3");
  BasePlugin* child = kernel.CreateObject("base", "child");
  child->m_fTo = 8.0f;
  kernel.m_pRootNode->m_pChildren->AddUnnamed(child);
  BaseResource* song = new BaseResource("song.mp3");
  song->SetData("ID3", 3);
  kernel.m_pResources->AddNamed(song, song->m_szName);
  FXML_FileIO writer;
  TextFile file;
  writer.SetStream(&file);
  writer.Save(&kernel, nullptr);
  return file.text;
}

struct Box {
  std::string text, caption;
  MessageButtons buttons;
};
// A machine without a display whose message boxes a test reads.
class RecordingBoxes : public NullDisplay {
 public:
  // Every box is recorded and answered with Ok.
  MessageAnswer ShowMessage(const char* text, const char* caption, MessageButtons buttons,
                            MessageIcon) override {
    boxes.push_back({text, caption, buttons});
    return MessageAnswer::Ok;
  }
  std::vector<Box> boxes;
};

struct PlayerRun : testing::Test {
  void SetUp() override {
    g_framesUntilKey = 3;
    g_setModeResult = true;
    FakeMediaLog().clear();
    CreateClass_fXML(&kernel);
    document = MakeDocument();
  }
  void RegisterRendererAndMusic() {
    kernel.RegisterPluginClass(new FakeRenderer());
    kernel.RegisterPluginClass(new FakeMusic("mMP3"));
  }
  RecordingRenderer* Renderer() { return static_cast<RecordingRenderer*>(kernel.m_pRenderer); }

  // Members are built in declaration order, so the display exists before the platform takes its
  // address, and the platform before the kernel.
  RecordingBoxes display;
  FakePlatform platform{0, &display, 20};  // 20 ms between readings
  ScopedKernel kernel;
  std::string document;
};

TEST_F(PlayerRun, WithoutARendererItSaysSoAndEndsWithZero) {
  // With no renderer, the loader tries the two plugin files in this order and the player returns
  // 0. An empty resource list shows that the document was never read.
  EXPECT_EQ(RunPlayer(&kernel, document.c_str()), 0);
  ASSERT_EQ(display.boxes.size(), 1u);
  EXPECT_EQ(display.boxes[0].text, "No renderer found.");
  EXPECT_EQ(display.boxes[0].caption, "Player");
  EXPECT_EQ(display.boxes[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(platform.loader.loads, (std::vector<std::string>{"plug_fsHD.dll", "plug_rOGL.dll"}));
  EXPECT_EQ(kernel.m_pResources->Count(), 0);  // nothing else was done
}

TEST_F(PlayerRun, ARendererClassOfAnotherKindIsNoRenderer) {
  kernel.RegisterPluginClass(new FakeTexture("rOGL"));
  EXPECT_EQ(RunPlayer(&kernel, document.c_str()), 0);
  ASSERT_EQ(display.boxes.size(), 1u);
  EXPECT_EQ(display.boxes[0].text, "No renderer found.");
  EXPECT_EQ(kernel.m_pRenderer, nullptr);
  EXPECT_TRUE(FakeMediaLog().empty());
}

TEST_F(PlayerRun, PlaysFromTimeZeroUntilTheFirstKey) {
  RegisterRendererAndMusic();
  EXPECT_EQ(RunPlayer(&kernel, document.c_str()), 1);
  EXPECT_TRUE(display.boxes.empty());
  RecordingRenderer* r = Renderer();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->calls.front(), "SetMode(640,480,1)");
  EXPECT_EQ(r->presents, 3);
  // Every frame: six brackets with flags 80, a present, then the key query.
  auto begins = r->CallsStartingWith("BeginPass");
  EXPECT_EQ(begins.size(), 18u);
  for (const std::string& b : begins) EXPECT_NE(b.find("flags=80"), std::string::npos) << b;
  // The first two frames query 27 and then 1. The third frame stops after 27 because the key is
  // already down.
  EXPECT_EQ(r->CallsStartingWith("IsKeyDown"),
            (std::vector<std::string>{"IsKeyDown(27)", "IsKeyDown(1)", "IsKeyDown(27)",
                                      "IsKeyDown(1)", "IsKeyDown(27)"}));
  EXPECT_EQ(r->calls.back(), "CloseDisplay()");
  // The document was loaded into the kernel; width and height are forced.
  DemoSettings& s = *kernel.m_pSettings;
  EXPECT_EQ(s.m_fLength, 10.0f);
  // The settings show the forced render flags 80 and full screen, whatever the document held.
  EXPECT_EQ(s.m_iRenderFlags, 80);
  EXPECT_EQ(s.m_bFullscreen, 1);
  EXPECT_EQ(kernel.m_pRootNode->m_pChildren->Count(), 1);
  EXPECT_EQ(kernel.m_pResources->Count(), 1);
  EXPECT_GT(s.m_fTime, 0.0f);
  EXPECT_EQ(s.m_fSpeed, 1.0f);
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"mMP3 init", "mMP3 loadmusic song.mp3",
                                                      "mMP3 stop", "mMP3 goto 0", "mMP3 play 1",
                                                      "mMP3 deinit"}));
}

// A failed SetMode skips every frame, yet CloseDisplay and the music's deinit still run. The speed
// stays 0, and play is never called.
TEST_F(PlayerRun, AFailedDisplaySkipsTheLoopButShutsDown) {
  g_setModeResult = false;
  RegisterRendererAndMusic();
  EXPECT_EQ(RunPlayer(&kernel, document.c_str()), 1);
  RecordingRenderer* r = Renderer();
  EXPECT_EQ(r->presents, 0);
  EXPECT_EQ(r->calls, (std::vector<std::string>{"SetMode(640,480,1)", "CloseDisplay()"}));
  EXPECT_EQ(kernel.m_pSettings->m_fSpeed, 0.0f);
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"mMP3 init", "mMP3 loadmusic song.mp3",
                                                      "mMP3 deinit"}));
}

TEST_F(PlayerRun, ADamagedDocumentLeavesWhatWasReadAndPlays) {
  RegisterRendererAndMusic();
  g_framesUntilKey = 1;
  // Cut where the resources begin: the record and the tree are read.
  const size_t cut = document.find("\t<resources>");
  ASSERT_NE(cut, std::string::npos);
  const std::string damaged = document.substr(0, cut);
  EXPECT_EQ(RunPlayer(&kernel, damaged.c_str()), 1);
  EXPECT_EQ(Renderer()->presents, 1);
  EXPECT_EQ(kernel.m_pSettings->m_fLength, 10.0f);
  EXPECT_STREQ(kernel.m_pSettings->m_szMusic, "song.mp3");
  ASSERT_EQ(kernel.m_pRootNode->m_pChildren->Count(), 1);
  BasePlugin* child = kernel.m_pRootNode->m_pChildren->Nth<BasePlugin>(0);
  EXPECT_STREQ(child->m_szName, "child");
  EXPECT_EQ(child->m_fTo, 8.0f);
  EXPECT_EQ(kernel.m_pResources->Count(), 0);
  // The music is made from the name, but finds no resource to load.
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"mMP3 init", "mMP3 stop", "mMP3 goto 0",
                                                      "mMP3 play 1", "mMP3 deinit"}));
}

}  // namespace
