// The Flash texture over a recording renderer: its size from the movie
// frame, the frame a time selects, uploads only on a frame change, seeks
// that wrap, what only frame 0 may do, broken resources, the reseeded
// generator and a second load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "flash/movie/MovieInstance.h"
#include "flash/tSWF/tSWF.h"
#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "kernel/Random.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/flash/MovieKit.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::RectShape;

namespace {

// Keeps a copy of every upload.
class TextureRenderer : public RecordingRenderer {
 public:
  struct Upload {
    GLTexture* texture;
    int w, h;
    std::vector<uint32_t> pixels;
  };
  void UploadTexture(GLTexture* t, const uint32_t* px, int w, int h) override {
    RecordingRenderer::UploadTexture(t, px, w, h);
    uploads.push_back({t, w, h, std::vector<uint32_t>(px, px + static_cast<size_t>(w) * h)});
  }
  int Count(const std::string& call) const {
    return static_cast<int>(CallsStartingWith(call).size());
  }
  std::vector<Upload> uploads;
};

// RGBA bytes of an uploaded texel.
struct Texel {
  int r, g, b, a;
  bool operator==(const Texel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& os, const Texel& t) {
  return os << "(" << t.r << "," << t.g << "," << t.b << "," << t.a << ")";
}
Texel TexelOf(uint32_t word) {
  uint8_t b[4];
  std::memcpy(b, &word, 4);
  return {b[0], b[1], b[2], b[3]};
}
// What the 5-6-5 buffer widens a colour to.
Texel Widened(int r, int g, int b) { return {(r >> 3) << 3 | 3, (g >> 2) << 2 | 1, (b >> 3) << 3 | 3, 255}; }
const Texel kUnwritten = {3, 1, 3, 255};

class Texture : public ::testing::Test {
 protected:
  Texture() : platform(1234), kernel(NewTestKernel()) {
    kernel->m_pRenderer = &renderer;
    CreateClass_tSWF(kernel);
    texture = static_cast<plug_tSWF*>(kernel->CreateObject("tSWF", "movie"));
  }
  ~Texture() override {
    delete texture;
    DiscardKernel(kernel);
    SetDebugLogSink(nullptr);
  }

  // Loads bytes the way the kernel does: the texture from the resource,
  // then its settings.
  void Load(const Bytes& bytes) {
    BaseResource* r = kernel->FindResourceByName("movie.swf");
    if (r)
      r->SetData(bytes.data(), static_cast<int>(bytes.size()));
    else
      AddResource(kernel, "movie.swf", bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(texture->LoadTexture(kernel->FindResourceByName("movie.swf")));
    EXPECT_TRUE(texture->UpdateSettings());
  }
  bool At(float time) {
    RenderContext ctx = {};
    ctx.m_fLocalTime = time;
    ctx.m_fTime = 99.0f;  // only the local time counts
    return texture->Update(&ctx);
  }
  int Uploads() const { return static_cast<int>(renderer.uploads.size()); }
  Texel Last(int x, int y) const {
    const TextureRenderer::Upload& u = renderer.uploads.back();
    return TexelOf(u.pixels[static_cast<size_t>(y) * u.w + x]);
  }
  // Whether every texel of the last upload in the rectangle is t.
  bool LastAll(int x0, int y0, int x1, int y1, Texel t) const {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (!(Last(x, y) == t)) return false;
    return true;
  }

  FakePlatform platform;
  TextureRenderer renderer;
  Kernel* kernel;
  plug_tSWF* texture;
};

// Three frames of 64 x 64 pixels at 12 a second: red, green, blue.
Bytes ThreeColours(int rate = 0x0C00) {
  SwfMovie m(3, {0, 1280, 0, 1280}, rate);
  m.add(SetBackgroundColor(0, 0, 0));
  const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (int k = 0; k < 3; ++k) {
    m.add(RectShape(k + 1, 0, 0, 1280, 1280, colours[k]));
    Place2 p;
    p.flags = k == 0 ? 0x02 : 0x03;
    p.id = k + 1;
    m.add(PlaceObject2(p)).add(ShowFrame());
  }
  m.add(End());
  return m.bytes();
}

TEST(TextureSide, FromTwips) {
  const struct {
    int twips, side;
  } cases[] = {{12800, 512}, {9600, 480}, {11000, 512}, {10880, 512}, {10000, 496}, {8000, 400}, {20000, 512}, {10560, 512},
               {10559, 512}, {10239, 496}, {200, 32}, {940, 32}, {959, 32}, {960, 48}, {0, 32},
               {-400, 32}, {std::numeric_limits<int>::max(), 512}};
  for (const auto& c : cases) EXPECT_EQ(TextureSideFromTwips(c.twips), c.side) << c.twips;
}

// Every 5-6-5 word, with a count that leaves a tail past whole groups.
TEST(TextureWiden, EveryWord) {
  std::vector<uint16_t> screen(65536 + 5);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint16_t>(i * 40503u);
  std::vector<uint32_t> pixels(screen.size(), 0);
  WidenScreen(screen.data(), pixels.data(), screen.size());
  for (size_t i = 0; i < screen.size(); ++i) {
    const int p = screen[i];
    ASSERT_EQ(TexelOf(pixels[i]), (Texel{(p >> 11) << 3 | 3, ((p >> 5) & 63) << 2 | 1, (p & 31) << 3 | 3, 255}))
        << p;
  }
  EXPECT_EQ(TexelOf(pixels[0]), (Texel{3, 1, 3, 255}));
}

TEST_F(Texture, ClassSlotsAndFreshState) {
  EXPECT_EQ(texture->ClassId(), StringToId("tSWF"));
  EXPECT_EQ(texture->Kind(), KindTexture);
  EXPECT_STREQ(texture->Description(), "Flash texture");
  EXPECT_TRUE(texture->Init());
  EXPECT_TRUE(texture->Deinit());
  EXPECT_FALSE(texture->Load(kernel, nullptr));
  EXPECT_FALSE(texture->Save(kernel, nullptr));
  EXPECT_EQ(texture->GetTextureId(), kNoTexture);
  EXPECT_EQ(texture->m_iWidth, 0);
  EXPECT_EQ(texture->m_pPixels, nullptr);
  EXPECT_EQ(texture->m_pScreen16, nullptr);
  EXPECT_EQ(texture->m_hMovie, nullptr);
  EXPECT_TRUE(At(1.0f));  // nothing loaded: nothing uploaded
  EXPECT_EQ(Uploads(), 0);
  // A movie resource finds the class by its extension, as planes ask.
  BasePlugin* made = kernel->CreateByExtension("intro.swf");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassId(), StringToId("tSWF"));
  delete made;
}

TEST_F(Texture, LoadSizesTracesAndDrawsFrameZero) {
  std::vector<std::string> traces;
  static std::vector<std::string>* sink;
  sink = &traces;
  SetDebugLogSink([](const char* t) { sink->push_back(t); });
  SwfMovie m(2, {0, 11000, 0, 8000}, 0x0C00, 5);
  m.add(SetBackgroundColor(0, 128, 255)).add(ShowFrame()).add(ShowFrame()).add(End());
  const Bytes bytes = m.bytes();
  Load(bytes);
  SetDebugLogSink(nullptr);
  EXPECT_EQ(texture->m_iWidth, 512);
  EXPECT_EQ(texture->m_iHeight, 400);
  EXPECT_EQ(texture->m_iLastFrame, plug_tSWF::kNoFrame);
  EXPECT_EQ(texture->m_MovieInfo.frameRate, 12);
  EXPECT_EQ(texture->flashDisplay.bytesPerLine, 2 * 512);
  EXPECT_EQ(texture->flashDisplay.bytesPerPixel, 2);
  EXPECT_EQ(texture->flashDisplay.depth, 16);
  EXPECT_EQ(Uploads(), 0);  // loading draws into the buffer, uploads nothing
  const std::string size = "tSWF::LoadTexture > file is " + std::to_string(bytes.size()) + " bytes\n";
  auto has = [&](const std::string& t) {
    for (const std::string& s : traces)
      if (s == t) return true;
    return false;
  };
  EXPECT_TRUE(has(size));
  EXPECT_TRUE(has("plug_tSWF: Parsing done.\n"));
  EXPECT_TRUE(has("plug_tSWF: Deleting done.\n"));
  EXPECT_TRUE(has("tSWF: Flash 5 - 2 frames (550 x 400) - 12 fps \n"));
  EXPECT_TRUE(has("plug_tSWF: flashDisplay set up.\n"));
  EXPECT_TRUE(has("plug_tSWF::UpdateSettings()\n"));

  // 550 x 400 pixels in 512 x 400: scaled by 512 / 550, rows 13 to 386
  // hold the frame, the rest is letterbox. The frame reaches the last
  // column.
  At(0.0f);
  ASSERT_EQ(Uploads(), 1);
  const Texel bg = Widened(0, 128, 255);
  EXPECT_TRUE(LastAll(0, 13, 511, 386, bg));
  EXPECT_TRUE(LastAll(0, 0, 511, 12, kUnwritten));
  EXPECT_TRUE(LastAll(0, 387, 511, 399, kUnwritten));
}

TEST_F(Texture, RedrawsAndUploadsOnlyWhenTheFrameChanges) {
  Load(ThreeColours());
  const struct {
    float time;
    int uploads;
  } steps[] = {{0.0f, 1}, {0.05f, 1}, {0.08f, 1}, {0.1f, 2}, {0.1f, 2}, {0.16f, 2}, {0.17f, 3}, {0.0f, 4}};
  for (const auto& s : steps) {
    EXPECT_TRUE(At(s.time));
    EXPECT_EQ(Uploads(), s.uploads) << s.time;
  }
  for (const auto& u : renderer.uploads) {
    EXPECT_EQ(u.texture, texture->GetTextureId());
    EXPECT_EQ(u.w, 64);
    EXPECT_EQ(u.h, 64);
  }
}

TEST_F(Texture, TimeSelectsTheFrameAndWraps) {
  Load(ThreeColours());
  const Texel red = Widened(255, 0, 0), green = Widened(0, 255, 0), blue = Widened(0, 0, 255);
  EXPECT_EQ(red, (Texel{251, 1, 3, 255}));
  const struct {
    float time;
    Texel colour;
  } cases[] = {{0.0f, red},    {0.1f, green},  {0.2f, blue}, {0.3f, red},  {-0.1f, red},
               {0.45f, blue},  {-7.0f, red},   {100.0f, red}, {1e9f, green}};
  for (const auto& c : cases) {
    const int before = Uploads();
    At(c.time);
    if (Uploads() == before) continue;  // the same frame as before
    EXPECT_TRUE(LastAll(0, 0, 63, 63, c.colour)) << c.time << " " << Last(0, 0);
  }
  // A time below zero is frame 0, and the first draw after loading always
  // uploads, even then.
  Load(ThreeColours());
  At(-0.1f);
  EXPECT_EQ(texture->m_iLastFrame, 0);
  EXPECT_TRUE(LastAll(0, 0, 63, 63, red));
  const int before = Uploads();
  At(std::nanf(""));
  EXPECT_EQ(Uploads(), before);  // no number: frame 0 again
}

TEST_F(Texture, BelowOneFrameASecondShowsFrameZero) {
  Load(ThreeColours(0x0080));
  At(0.0f);
  At(5.0f);
  At(1000.0f);
  EXPECT_EQ(Uploads(), 1);
  EXPECT_EQ(Last(10, 10), Widened(255, 0, 0));
}

// Only the wake-up runs actions: frame 0's. Seeking replays the rest
// without them, sprites keep what frame 0 played, and only frame 0's
// background colour is ever set.
TEST_F(Texture, OnlyFrameZeroActs) {
  Bytes sprite = PlaceObject(4, 1, Matrix());
  for (const Bytes& t : {ShowFrame(), RemoveObject2(1), ShowFrame(), End()})
    sprite.insert(sprite.end(), t.begin(), t.end());
  SwfMovie m(3, {0, 1280, 0, 1280});
  m.add(SetBackgroundColor(0, 0, 255)).add(RectShape(1, 0, 0, 640, 640, {255, 0, 0, 255}));
  m.add(RectShape(4, 640, 640, 1280, 1280, {0, 255, 0, 255})).add(DefineSprite(5, 2, sprite));
  m.add(PlaceObject(1, 1, Matrix())).add(PlaceObject(5, 2, Matrix()));
  m.add(DoAction(Actions().op(0x07))).add(ShowFrame());
  m.add(SetBackgroundColor(255, 0, 0)).add(DoAction(Actions().gotoFrame(0))).add(ShowFrame());
  m.add(RemoveObject2(1)).add(ShowFrame()).add(End());
  Load(m.bytes());
  At(0.0f);
  const Texel blue = Widened(0, 0, 255);
  EXPECT_EQ(Last(10, 10), Widened(255, 0, 0));
  EXPECT_EQ(Last(50, 50), Widened(0, 255, 0));  // the sprite's frame 0, from the wake-up
  EXPECT_EQ(Last(50, 10), blue);
  At(1.0f / 12 + 0.01f);  // frame 1: its colour and its jump do nothing
  EXPECT_EQ(Last(50, 10), blue);
  EXPECT_EQ(Last(10, 10), Widened(255, 0, 0));
  EXPECT_EQ(Last(50, 50), Widened(0, 255, 0));  // the sprite does not move on
  At(2.0f / 12 + 0.01f);  // frame 2, past frame 0's stop
  EXPECT_EQ(Last(10, 10), blue);
}

// Without a background colour nothing is cleared: what a seek removes
// stays in the buffer.
TEST_F(Texture, NoBackgroundNoClear) {
  SwfMovie m(2, {0, 1280, 0, 1280});
  m.add(RectShape(1, 0, 0, 640, 640, {255, 0, 0, 255})).add(PlaceObject(1, 1, Matrix()));
  m.add(ShowFrame()).add(RemoveObject2(1)).add(ShowFrame()).add(End());
  Load(m.bytes());
  At(0.0f);
  EXPECT_EQ(Last(10, 10), Widened(255, 0, 0));
  EXPECT_EQ(Last(50, 50), kUnwritten);
  At(0.1f);
  EXPECT_EQ(Uploads(), 2);
  EXPECT_EQ(Last(10, 10), Widened(255, 0, 0));
}

TEST_F(Texture, BrokenResourcesShowNothing) {
  SwfMovie good(2, {0, 1280, 0, 1280});
  good.add(SetBackgroundColor(0, 255, 0)).add(ShowFrame()).add(ShowFrame()).add(End());
  const Bytes whole = good.bytes();
  // Header (19 bytes), the background tag (5), two ShowFrames and End.
  SwfMovie compressed(2, {0, 1280, 0, 1280});
  compressed.setSignature('C');
  compressed.add(ShowFrame()).add(End());
  SwfMovie empty(0, {0, 1280, 0, 1280});
  empty.add(End());
  Bytes huge = Bytes(whole.begin(), whole.begin() + 28);  // two frames, no End
  for (uint8_t b : {0xFF, 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3}) huge.push_back(b);
  const struct {
    const char* name;
    Bytes bytes;
    int side;
    bool drawn;
  } cases[] = {
      {"ten bytes", Bytes(whole.begin(), whole.begin() + 10), 32, false},
      {"compressed", compressed.bytes(), 32, false},
      {"no frames", empty.bytes(), 32, false},
      {"cut in frame 0's tag", Bytes(whole.begin(), whole.begin() + 22), 64, false},
      {"one frame, no End", Bytes(whole.begin(), whole.begin() + 26), 64, false},
      {"two frames, no End", Bytes(whole.begin(), whole.begin() + 28), 64, true},
      {"a tag longer than everything", huge, 64, true},
      {"whole", whole, 64, true},
  };
  for (const auto& c : cases) {
    Load(c.bytes);
    EXPECT_EQ(texture->m_iWidth, c.side) << c.name;
    EXPECT_EQ(texture->m_iHeight, c.side) << c.name;
    At(0.0f);
    ASSERT_FALSE(renderer.uploads.empty()) << c.name;
    EXPECT_EQ(renderer.uploads.back().w, c.side) << c.name;
    EXPECT_TRUE(LastAll(0, 0, c.side - 1, c.side - 1, c.drawn ? Widened(0, 255, 0) : kUnwritten)) << c.name;
    At(0.5f);  // seeking a movie without frames does nothing either
  }
}

TEST_F(Texture, WithoutAResourceKeepsTheBuffers) {
  EXPECT_TRUE(texture->LoadTexture(nullptr));  // nothing loaded yet: nothing shown
  At(0.0f);
  EXPECT_EQ(Uploads(), 0);
  Load(ThreeColours());
  At(0.0f);
  EXPECT_TRUE(texture->LoadTexture(nullptr));
  EXPECT_EQ(texture->m_iWidth, 64);
  EXPECT_NE(texture->m_hMovie, nullptr);  // a new, empty movie
  At(0.0f);  // the last frame was reset: the unchanged buffer goes up again
  EXPECT_EQ(Uploads(), 2);
  EXPECT_TRUE(LastAll(0, 0, 63, 63, Widened(255, 0, 0)));
}

int FirstAfterSeed(unsigned seed) {
  RuntimeSrand(seed);
  return RuntimeRand();
}

TEST_F(Texture, FrameChangesReseedTheRuntimeGenerator) {
  Load(ThreeColours());
  const int first1234 = FirstAfterSeed(1234), first99 = FirstAfterSeed(99);
  const int first50000 = FirstAfterSeed(50000);
  RuntimeSrand(77);
  At(0.0f);
  EXPECT_EQ(RuntimeRand(), first1234);  // seeded with the tick count
  RuntimeSrand(99);
  At(0.05f);  // the same frame: the sequence is left alone
  EXPECT_EQ(RuntimeRand(), first99);
  platform.clock.ms = 50000;
  At(0.1f);
  EXPECT_EQ(RuntimeRand(), first50000);
}

TEST_F(Texture, SecondLoadReplacesMovieAndBuffersNotTheTexture) {
  Load(ThreeColours());
  GLTexture* id = texture->GetTextureId();
  EXPECT_EQ(renderer.Count("CreateTexture"), 1);
  At(0.1f);
  SwfMovie bigger(1, {0, 2560, 0, 640});
  bigger.add(SetBackgroundColor(255, 255, 255)).add(ShowFrame()).add(End());
  Load(bigger.bytes());
  EXPECT_EQ(renderer.Count("CreateTexture"), 1);
  EXPECT_EQ(texture->GetTextureId(), id);
  EXPECT_EQ(texture->m_iWidth, 128);
  EXPECT_EQ(texture->m_iHeight, 32);
  At(0.1f);  // the same time: the new movie still uploads once
  ASSERT_EQ(Uploads(), 2);
  EXPECT_EQ(renderer.uploads.back().w, 128);
  EXPECT_EQ(renderer.uploads.back().texture, id);
  EXPECT_TRUE(LastAll(0, 0, 127, 31, Widened(255, 255, 255)));
  EXPECT_EQ(Last(127, 31), (Texel{251, 253, 251, 255}));
}

// The settings update made first, as the document's load does it later.
TEST_F(Texture, SettingsUpdateBeforeLoadMakesTheTexture) {
  EXPECT_TRUE(texture->UpdateSettings());
  EXPECT_EQ(renderer.Count("CreateTexture"), 1);
  EXPECT_NE(texture->GetTextureId(), kNoTexture);
  Load(ThreeColours());
  EXPECT_EQ(renderer.Count("CreateTexture"), 1);
}

// Like the graphics library, this renderer knows a texture only once an
// image went up: the texture still makes one renderer texture, not one per
// call that asks.
class StrictRenderer : public TextureRenderer {
 public:
  bool IsTexture(GLTexture* t) override {
    RecordingRenderer::IsTexture(t);
    for (const Upload& u : uploads)
      if (u.texture == t) return true;
    return false;
  }
};

TEST(TextureHandle, OneRendererTexturePerObjectBeforeAnyUpload) {
  FakePlatform platform;
  StrictRenderer renderer;
  Kernel* kernel = NewTestKernel();
  kernel->m_pRenderer = &renderer;
  CreateClass_tSWF(kernel);
  auto* texture = static_cast<plug_tSWF*>(kernel->CreateObject("tSWF", "movie"));
  const Bytes movie = ThreeColours();
  AddResource(kernel, "movie.swf", movie.data(), static_cast<int>(movie.size()));
  texture->UpdateSettings();
  texture->LoadTexture(kernel->FindResourceByName("movie.swf"));
  texture->UpdateSettings();
  texture->LoadTexture(kernel->FindResourceByName("movie.swf"));
  EXPECT_EQ(renderer.Count("CreateTexture"), 1);
  RenderContext ctx = {};
  texture->Update(&ctx);
  ASSERT_EQ(renderer.uploads.size(), 1u);
  EXPECT_EQ(renderer.uploads[0].texture, texture->GetTextureId());
  delete texture;
  DiscardKernel(kernel);
}

}  // namespace
