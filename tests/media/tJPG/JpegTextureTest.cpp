/*
 * Checks the plug_TJPG texture and the JPEG layer under it. A fixture sends debug log output into
 * a string so tests can look for the trace lines the loader writes. Pixels come out as 32-bit
 * words read byte by byte as R, G, B and 255, compared with the writer's source within a small
 * tolerance. The refused cases show that a failed load keeps the old pixel buffer and size. The
 * recording-renderer tests show that each load drops the renderer handle and the next
 * UpdateSettings creates a new one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "tests/support/KernelTeardown.h"
#include "media/tJPG/JpegLayer.h"
#include "media/tJPG/tJPG.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/jpeg/JpegWriter.h"

namespace {

// A function-local static, so the sink function can reach it without captured state.
std::string& Trace() {
  static std::string text;
  return text;
}
void Collect(const char* text) { Trace() += text; }

class JpegTexture : public ::testing::Test {
 protected:
  // Each test starts with an empty trace and its own sink.
  void SetUp() override {
    Trace().clear();
    SetDebugLogSink(&Collect);
  }
  // Removes the sink so later code stops writing into this test's trace.
  void TearDown() override { SetDebugLogSink(nullptr); }

  // LoadTexture is run while the resource data is alive, and the resource is released afterwards.
  bool Load(plug_TJPG& texture, const std::vector<uint8_t>& bytes) {
    BaseResource resource("image.jpg");
    resource.SetData(bytes.data(), static_cast<int>(bytes.size()));
    const bool ok = texture.LoadTexture(&resource);
    resource.Deinit();
    return ok;
  }
};

// The writer's test picture, encoded as an RGB JPEG of the given size.
std::vector<uint8_t> Rgb(int w, int h) {
  const std::vector<uint8_t> p = jpegw::TestPicture(w, h);
  return jpegw::WriteJpeg(p.data(), w, h, jpegw::Kind::Rgb);
}

// Channel c of pixel p is byte p * 4 + c in the word buffer, so channel 3 is alpha.
uint8_t Byte(const plug_TJPG& t, size_t pixel, int channel) {
  return reinterpret_cast<const uint8_t*>(t.m_pPixels)[pixel * 4 + channel];
}

TEST_F(JpegTexture, RedAndBluePixelBecomeRgbaWordsWithOpaqueAlpha) {
  const uint8_t pixels[] = {255, 0, 0, 0, 0, 255};
  plug_TJPG t;
  ASSERT_TRUE(Load(t, jpegw::WriteJpeg(pixels, 2, 1, jpegw::Kind::Rgb)));
  EXPECT_EQ(t.m_iWidth, 2);
  EXPECT_EQ(t.m_iHeight, 1);
  const int want[2][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  for (int p = 0; p < 2; ++p)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(Byte(t, p, c), want[p][c], 3) << p << " " << c;
  // A successful load leaves the end-of-load trace line.
  EXPECT_NE(Trace().find("plug_TJPG::at_end\n"), std::string::npos);
}

TEST_F(JpegTexture, RowsArriveTopDownAsTheFileHoldsThem) {
  const int w = 64, h = 48;
  const std::vector<uint8_t> source = jpegw::TestPicture(w, h);
  plug_TJPG t;
  ASSERT_TRUE(Load(t, jpegw::WriteJpeg(source.data(), w, h, jpegw::Kind::Rgb)));
  int worst = 0;
  for (int p = 0; p < w * h; ++p)
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(Byte(t, p, c) - source[p * 3 + c]));
  EXPECT_LE(worst, 8);
  for (int p = 0; p < w * h; ++p) ASSERT_EQ(Byte(t, p, 3), 255);
}

TEST_F(JpegTexture, LayerGivesThreeBytePixelsForTheRgbCode) {
  const std::vector<uint8_t> file = Rgb(16, 8);
  JpegRecord r = {};
  // Layer order: Init, set input bytes, read parameters, set up output to match, read the image,
  // then Free.
  ASSERT_EQ(JpegInit(&r), JpegOk);
  r.jpegBytes = file.data();
  r.jpegSize = file.size();
  ASSERT_EQ(JpegRead(&r, JpegReadParameters), JpegOk);
  EXPECT_EQ(r.imageWidth, 16);
  EXPECT_EQ(r.imageHeight, 8);
  EXPECT_EQ(r.imageChannels, 3);
  // Four spare 0xAB bytes past the image show whether the layer writes beyond width x height x 3.
  std::vector<uint8_t> rgb(16 * 8 * 3 + 4, 0xAB);
  r.outputBuffer = rgb.data();
  r.outputWidth = 16;
  r.outputHeight = 8;
  r.outputChannels = 3;
  r.outputColor = JpegColorRgb;
  ASSERT_EQ(JpegRead(&r, JpegReadImage), JpegOk);
  const std::vector<uint8_t> source = jpegw::TestPicture(16, 8);
  for (size_t i = 0; i < source.size(); ++i) ASSERT_NEAR(rgb[i], source[i], 8) << i;
  EXPECT_EQ(rgb[16 * 8 * 3], 0xAB);  // nothing past the buffer
  EXPECT_EQ(JpegFree(&r), JpegOk);
}

TEST_F(JpegTexture, LayerRefusesAnImageReadThatDoesNotMatchTheHeader) {
  const std::vector<uint8_t> file = Rgb(16, 8);
  // Large enough for any case, so each failure comes from the mismatch, not from buffer size.
  std::vector<uint8_t> buffer(17 * 9 * 4);
  struct Case {
    int width, height, channels, color;
    bool readHeader;
  } cases[] = {{17, 8, 3, JpegColorRgb, true}, {16, 9, 3, JpegColorRgb, true},
               {16, 8, 4, JpegColorRgb, true}, {16, 8, 3, 7, true},
               {16, 8, 3, JpegColorRgb, false}};
  // Each case breaks one thing: width, height, channel count, the colour code 7, or skipping the
  // parameter read. Free must still succeed after the refused read.
  for (const Case& c : cases) {
    JpegRecord r = {};
    ASSERT_EQ(JpegInit(&r), JpegOk);
    r.jpegBytes = file.data();
    r.jpegSize = file.size();
    if (c.readHeader) {
      ASSERT_EQ(JpegRead(&r, JpegReadParameters), JpegOk);
    }
    r.outputBuffer = buffer.data();
    r.outputWidth = c.width;
    r.outputHeight = c.height;
    r.outputChannels = c.channels;
    r.outputColor = c.color;
    EXPECT_EQ(JpegRead(&r, JpegReadImage), JpegFailed) << c.width << "x" << c.height;
    EXPECT_EQ(JpegFree(&r), JpegOk);
  }
}

// Files the texture refuses: LoadTexture fails with its trace line and the
// texture keeps the pixels it had.
struct Refused {
  // Shown as the test name suffix.
  const char* name;
  std::vector<uint8_t> bytes;
  // A substring the trace must contain after the failed load.
  const char* trace;
};
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

// Uses the trace fixture with parameters.
class JpegRefused : public JpegTexture, public ::testing::WithParamInterface<Refused> {};

// Besides size, the test checks that the pixel pointer and its first word are unchanged, so the
// buffer is neither freed nor replaced.
TEST_P(JpegRefused, KeepsThePixelsItHad) {
  plug_TJPG t;
  ASSERT_TRUE(Load(t, Rgb(8, 4)));
  const uint32_t* before = t.m_pPixels;
  const uint32_t first = before[0];
  Trace().clear();
  EXPECT_FALSE(Load(t, GetParam().bytes));
  EXPECT_EQ(t.m_pPixels, before);
  EXPECT_EQ(t.m_pPixels[0], first);
  EXPECT_EQ(t.m_iWidth, 8);
  EXPECT_EQ(t.m_iHeight, 4);
  EXPECT_NE(Trace().find(GetParam().trace), std::string::npos) << Trace();
}

std::vector<uint8_t> Grey() {
  std::vector<uint8_t> p(8 * 8, 128);
  return jpegw::WriteJpeg(p.data(), 8, 8, jpegw::Kind::Grey);
}
std::vector<uint8_t> Cmyk() {
  std::vector<uint8_t> p(8 * 8 * 4, 77);
  return jpegw::WriteJpeg(p.data(), 8, 8, jpegw::Kind::Cmyk);
}
std::vector<uint8_t> Sized(int w, int h) {
  // A valid 16 x 16 file whose frame header is rewritten to claim w x h.
  std::vector<uint8_t> f = Rgb(16, 16);
  jpegw::PatchFrameSize(f, w, h);
  return f;
}
std::vector<uint8_t> Noise() {
  std::vector<uint8_t> v(3000);
  uint32_t s = 5;
  // A linear congruential step gives each byte from its top bits.
  for (uint8_t& b : v) b = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  v[0] = 0xFF;
  v[1] = 0xD8;  // a start marker, then nonsense
  return v;
}

// The trace lines show the stage of refusal: 65535 x 65535 fails at the header, while side 16385
// and 16384 x 4097 fail on the later read.
const Refused kRefused[] = {
    {"empty", {}, "jpeg: Can't read jpeg header.\n"},
    {"not_a_jpeg", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "jpeg: Can't read jpeg header.\n"},
    {"noise_after_a_start_marker", Noise(), "jpeg: Can't read jpeg header.\n"},
    {"greyscale", Grey(), "jpeg: Grayscale, not supported, dying...\n"},
    {"cmyk", Cmyk(), "Can't read jpeg file\n"},
    {"width_65535_height_65535", Sized(65535, 65535), "jpeg: Can't read jpeg header.\n"},
    {"side_16385", Sized(16385, 16), "Can't read jpeg file\n"},
    {"pixels_above_2_to_26", Sized(16384, 4097), "Can't read jpeg file\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, JpegRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A 16384-pixel side with only 8 rows loads, so the side limit includes 16384.
TEST_F(JpegTexture, SideAtTheLimitIsAccepted) {
  std::vector<uint8_t> p(16384 * 8 * 3, 90);
  plug_TJPG t;
  ASSERT_TRUE(Load(t, jpegw::WriteJpeg(p.data(), 16384, 8, jpegw::Kind::Rgb)));
  EXPECT_EQ(t.m_iWidth, 16384);
  EXPECT_EQ(t.m_iHeight, 8);
}

// Half a 64 x 64 file keeps full size; its first 8 rows (64 x 8 pixels) must match the full decode
// and the last pixel is near mid-grey.
TEST_F(JpegTexture, TruncatedFileGivesItsDecodedRowsAndGreyBelow) {
  const int w = 64, h = 64;
  const std::vector<uint8_t> file = Rgb(w, h);
  plug_TJPG full, cut;
  ASSERT_TRUE(Load(full, file));
  ASSERT_TRUE(Load(cut, std::vector<uint8_t>(file.begin(), file.begin() + file.size() / 2)));
  ASSERT_EQ(cut.m_iWidth, w);
  ASSERT_EQ(cut.m_iHeight, h);
  for (int p = 0; p < w * 8; ++p) ASSERT_EQ(cut.m_pPixels[p], full.m_pPixels[p]) << p;
  const size_t last = size_t(w) * h - 1;
  EXPECT_NEAR(Byte(cut, last, 0), 128, 2);
  EXPECT_NEAR(Byte(cut, last, 1), 128, 2);
  EXPECT_NE(Trace().find("jpeg: "), std::string::npos);  // the warning goes to the trace
}

// Only the width and the red value at the top row's right end are checked, with a wide tolerance
// for the lossier encoding.
TEST_F(JpegTexture, ProgressiveAndSubsampledFilesDecode) {
  const std::vector<uint8_t> source = jpegw::TestPicture(40, 24);
  jpegw::Options o;
  o.progressive = true;
  o.subsample = true;
  o.quality = 90;
  plug_TJPG t;
  ASSERT_TRUE(Load(t, jpegw::WriteJpeg(source.data(), 40, 24, jpegw::Kind::Rgb, o)));
  EXPECT_EQ(t.m_iWidth, 40);
  EXPECT_NEAR(Byte(t, 39, 0), 255, 24);  // the red ramp's right end
}

// Before any load the handle is kNoTexture; after each load, good or failed, it is nullptr.
TEST_F(JpegTexture, EachLoadAbandonsTheRendererTextureAndTheNextUpdateMakesAnother) {
  ScopedTestKernel kernel;
  RecordingRenderer renderer;
  kernel->m_pRenderer = &renderer;
  CreateClass_tJPG(kernel.get());
  BasePlugin* object = kernel->CreateByExtension("photo.jpg");
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->Kind(), KindTexture);
  plug_TJPG* t = static_cast<plug_TJPG*>(object);
  EXPECT_EQ(t->GetTextureId(), kNoTexture);
  ASSERT_TRUE(Load(*t, Rgb(8, 4)));
  EXPECT_EQ(t->GetTextureId(), nullptr);
  t->UpdateSettings();
  GLTexture* first = t->GetTextureId();
  EXPECT_FALSE(Load(*t, Grey()));  // a failed load forgets the handle too
  EXPECT_EQ(t->GetTextureId(), nullptr);
  t->UpdateSettings();
  EXPECT_NE(t->GetTextureId(), first);
  EXPECT_EQ(renderer.CallsStartingWith("CreateTexture").size(), 2u);
  // The second upload is again 8 x 4 because the failed grey load kept the old pixels.
  EXPECT_EQ(renderer.CallsStartingWith("UploadTexture"),
            (std::vector<std::string>{"UploadTexture(8,4)", "UploadTexture(8,4)"}));
  delete t;
  kernel->m_pRenderer = nullptr;
}

// An empty first load leaves no pixels, yet UpdateSettings still creates a handle and uploads
// nothing.
TEST_F(JpegTexture, FailedFirstLoadStillGetsAnEmptyRendererTexture) {
  ScopedTestKernel kernel;
  RecordingRenderer renderer;
  kernel->m_pRenderer = &renderer;
  plug_TJPG t;
  t.m_pKernel = kernel.get();
  EXPECT_FALSE(Load(t, {}));
  EXPECT_TRUE(t.UpdateSettings());
  EXPECT_EQ(renderer.CallsStartingWith("CreateTexture").size(), 1u);
  EXPECT_TRUE(renderer.CallsStartingWith("UploadTexture").empty());
  kernel->m_pRenderer = nullptr;
}

// Fixed identity values; Load with null arguments returns false; Create ignores its argument and
// returns an unnamed object the caller deletes.
TEST_F(JpegTexture, ClassFacts) {
  plug_TJPG t;
  EXPECT_EQ(t.ClassId(), StringToId("tJPG"));
  EXPECT_EQ(t.Kind(), 4);
  EXPECT_STREQ(t.Description(), "JPEG Texture Loader");
  RenderContext ctx{};
  EXPECT_TRUE(t.Update(&ctx));
  EXPECT_FALSE(t.Load(nullptr, nullptr));
  BasePlugin* copy = t.Create("ignored");
  EXPECT_STREQ(copy->m_szName, "");
  delete copy;
}

}  // namespace
