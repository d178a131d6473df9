// The renderer's pure parts: extension lines, captions, read-back scaling,
// texture-handle validity, stages and colour state.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/BaseTexture.h"
#include "renderer/DisplayState.h"
#include "renderer/Extensions.h"
#include "tests/renderer/FakeDisplayPlatform.h"
#include "renderer/FrameCaption.h"
#include "renderer/ScreenScale.h"
#include "renderer/TextureHandle.h"
#include "platform/Platform.h"
#include "renderer/rOGL.h"

namespace {

struct ExtensionCase {
  const char* list;
  const char* name;
  bool found;
};

class HasExtension : public ::testing::TestWithParam<ExtensionCase> {};

// A name matches only as a whole line of the newline-separated list. A longer or prefixed name
// fails, and so does one split across lines. A trailing newline is fine, and an empty or null list
// finds nothing.
TEST_P(HasExtension, MatchesWholeLinesOnly) {
  EXPECT_EQ(rOGL::HasExtension(GetParam().list, GetParam().name), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HasExtension,
    ::testing::Values(ExtensionCase{"GL_ARB_multitexture", "GL_ARB_multitexture", true},
                      ExtensionCase{"GL_A\nGL_ARB_multitexture\nGL_B", "GL_ARB_multitexture", true},
                      ExtensionCase{"GL_A\nGL_ARB_multitexture", "GL_ARB_multitexture", true},
                      ExtensionCase{"GL_ARB_multitexture\nGL_B", "GL_ARB_multitexture", true},
                      ExtensionCase{"GL_ARB_multitextureX", "GL_ARB_multitexture", false},
                      ExtensionCase{"XGL_ARB_multitexture", "GL_ARB_multitexture", false},
                      ExtensionCase{"GL_ARB_multi\ntexture", "GL_ARB_multitexture", false},
                      ExtensionCase{"GL_ARB_multitexture\n", "GL_ARB_multitexture", true},
                      ExtensionCase{"", "GL_ARB_multitexture", false},
                      ExtensionCase{nullptr, "GL_ARB_multitexture", false}));

TEST(ExtensionLines, OneNamePerLine) {
  // Each space becomes a newline, including the trailing one; a null list gives the empty string.
  EXPECT_EQ(ExtensionLines("GL_A GL_B GL_C "), "GL_A\nGL_B\nGL_C\n");
  EXPECT_EQ(ExtensionLines(nullptr), "");
}

struct CheckCase {
  const char* name;
  const char* extensions;
  bool fetched;
};

class CheckExtensions : public ::testing::TestWithParam<CheckCase> {};

// Whatever the list, the extensions are printed one per line after a prefix. In these cases
// glActiveTextureARB is fetched through the platform when both GL_ARB_multitexture and
// GL_EXT_texture_env_combine appear as whole names. Otherwise nothing is fetched, null is returned
// and one warning box shows the list.
TEST_P(CheckExtensions, FetchesTheEntryPointOrShowsTheList) {
  FakeDisplayPlatform fake;
  ::testing::internal::CaptureStdout();
  ActiveTextureFn fn = CheckExtensionList(GetParam().extensions, fake);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string lines = ExtensionLines(GetParam().extensions);
  EXPECT_EQ(printed, "OpenGL Extensions: " + lines + "\n");
  if (GetParam().fetched) {
    EXPECT_EQ(fn, &FakeDisplayPlatform::FakeActiveTexture);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"GetProcAddress glActiveTextureARB"});
    EXPECT_TRUE(fake.messages.empty());
  } else {
    EXPECT_EQ(fn, nullptr);
    EXPECT_TRUE(fake.calls.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, lines);
    EXPECT_EQ(fake.messages[0].caption,
              "Can you find a GL_ARB_multitexture in here? no, i guess not.");
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::Warning);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckExtensions,
    ::testing::Values(
        CheckCase{"Both", "GL_X GL_ARB_multitexture GL_EXT_texture_env_combine", true},
        CheckCase{"OnlyMultitexture", "GL_ARB_multitexture GL_EXT_texture_env_add", false},
        CheckCase{"LongerName", "GL_ARB_multitextureX GL_EXT_texture_env_combine", false},
        CheckCase{"None", nullptr, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(FrameCaption, NeverDividesByZero) {
  // The rate is 1000 divided by the value, truncated, with 0 treated as 1: 16 gives 62.5, shown as
  // 62, and the largest 32-bit value gives 0.
  EXPECT_EQ(FrameCaption(0), "~1000 fps");
  EXPECT_EQ(FrameCaption(1), "~1000 fps");
  EXPECT_EQ(FrameCaption(16), "~62 fps");
  EXPECT_EQ(FrameCaption(0xFFFFFFFFu), "~0 fps");
}

// Encodes the source coordinates into the pixel, with x in the low 16 bits and y above it, so an
// output value names the pixel it was taken from.
uint32_t Pixel(int x, int y) { return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16); }

struct ScaleCase {
  int srcW, srcH, w, h;
  int c, r;           // output pixel
  int srcC, srcR;     // the source pixel it must come from
};

class ScaleScreen : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleScreen, PicksTheNearestSourcePixelWithOpaqueAlpha) {
  const ScaleCase& k = GetParam();
  std::vector<uint32_t> src(static_cast<size_t>(k.srcW) * k.srcH);
  for (int y = 0; y < k.srcH; ++y)
    for (int x = 0; x < k.srcW; ++x) src[y * k.srcW + x] = Pixel(x, y) & 0x00FFFFFFu;
  std::vector<uint32_t> dst(static_cast<size_t>(k.w) * k.h, 0);
  ScaleScreenImage(src.data(), k.srcW, k.srcH, dst.data(), k.w, k.h);
  const uint32_t got = dst[k.r * k.w + k.c];
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&got);
  EXPECT_EQ(bytes[3], 255);
  const uint32_t expected = src[k.srcR * k.srcW + k.srcC];
  EXPECT_EQ(got & 0x00FFFFFFu, expected & 0x00FFFFFFu);
}

// Each case expects source column c * srcW / w and row r * srcH / h, rounded down. For example,
// 255 * 640 / 256 = 637.5 gives 637, and 255 * 480 / 256 = 478.1 gives 478. Up-scaling 3 to 7 maps
// column 6 to 18 / 7, which is 2.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleScreen,
                         ::testing::Values(ScaleCase{640, 480, 256, 256, 1, 1, 2, 1},
                                           ScaleCase{640, 480, 256, 256, 0, 0, 0, 0},
                                           ScaleCase{640, 480, 256, 256, 255, 255, 637, 478},
                                           ScaleCase{640, 480, 640, 480, 639, 479, 639, 479},
                                           ScaleCase{640, 480, 640, 480, 17, 301, 17, 301},
                                           // up-scaling repeats source pixels
                                           ScaleCase{2, 2, 4, 4, 1, 1, 0, 0},
                                           ScaleCase{2, 2, 4, 4, 2, 3, 1, 1},
                                           ScaleCase{3, 1, 7, 1, 6, 0, 2, 0}));

struct HandleCase {
  uintptr_t value;
  bool absent;
};

class AbsentHandle : public ::testing::TestWithParam<HandleCase> {};

// Absence is judged on the full pointer width. Zero, kNoTexture, all-ones and the other listed
// values count as absent. The addresses whose low 32 bits have the top bit set must not count as
// absent, so the check cannot work on a truncated 32-bit value.
TEST_P(AbsentHandle, TestsTheWholePointer) {
  EXPECT_EQ(IsAbsentHandle(reinterpret_cast<const void*>(GetParam().value)), GetParam().absent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbsentHandle,
    ::testing::Values(HandleCase{0, true},
                      // what texture objects hold until they own a renderer texture
                      HandleCase{reinterpret_cast<uintptr_t>(kNoTexture), true},
                      HandleCase{static_cast<uintptr_t>(-1), true},
                      HandleCase{uintptr_t(1) << 63, true}, HandleCase{0xCDCDCDCDu, true},
                      HandleCase{0xBAADF00Du, true},
                      // valid heap addresses whose low 32 bits read as negative
                      HandleCase{0x00005555C0001230u, false}, HandleCase{0x00007FFF80000010u, false},
                      HandleCase{0x0000000080000000u, false}, HandleCase{0x1000u, false}));


// Gives each test a renderer with no graphics context, whose platform display is a fake and whose
// other services are null. Display state is reset before and after each test so it does not carry
// over between tests.
class NoContextRenderer : public ::testing::Test {
 protected:
  void SetUp() override { ResetDisplayState(); }
  void TearDown() override { ResetDisplayState(); }
  // Declared before platform, so the fake outlives the scoped platform that points at it; the
  // renderer, declared last, is destroyed first.
  FakeDisplayPlatform fake;
  ScopedPlatform platform{Platform{&fake, nullptr, nullptr, nullptr}};
  rOGL renderer;
};

TEST_F(NoContextRenderer, TextureCallsAreSafeWithoutAGraphicsContext) {
  GLTexture* texture = renderer.CreateTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->m_uGLName, 0u);
  EXPECT_EQ(texture->m_iWidth, 0);
  const uint32_t pixels[4] = {};
  // Without a context the upload leaves the texture's width at 0, and the calls with kNoTexture
  // and null return without effect.
  renderer.UploadTexture(texture, pixels, 2, 2);
  EXPECT_EQ(texture->m_iWidth, 0);  // nothing reached a library
  renderer.UploadTexture(kNoTexture, pixels, 2, 2);
  renderer.UploadTexture(nullptr, pixels, 2, 2);
  EXPECT_FALSE(renderer.IsTexture(texture));
  EXPECT_FALSE(renderer.IsTexture(kNoTexture));
  uint32_t out[4] = {1, 2, 3, 4};
  // ReadScreen leaves the buffer as it was, and the modelview read gives the identity's first two
  // entries, 1 then 0.
  renderer.ReadScreen(out, 2, 2);
  EXPECT_EQ(out[0], 1u);
  renderer.GrabScreenToTexture(texture, 512, 512);
  float m[16];
  renderer.GetModelviewMatrix(m);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[1], 0.0f);
  // The caller owns the texture that CreateTexture returns.
  delete texture;
}

struct ColorCase {
  int blendType;
  int transparent;
};

class SetColorState : public NoContextRenderer, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(SetColorState, StoresTheColourAndItsTransparency) {
  renderer.SetColor(0.1f, 0.2f, 0.3f, 0.4f, GetParam().blendType);
  // Blend types 1 to 3 mark the colour transparent; 0, 4 and out-of-range values such as -1 and 99
  // do not.
  EXPECT_EQ(renderer.m_bTransparent, GetParam().transparent);
  EXPECT_EQ(renderer.m_fColor[0], 0.1f);
  EXPECT_EQ(renderer.m_fColor[3], 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetColorState,
                         ::testing::Values(ColorCase{0, 0}, ColorCase{1, 1}, ColorCase{2, 1},
                                           ColorCase{3, 1}, ColorCase{4, 0}, ColorCase{-1, 0},
                                           ColorCase{99, 0}));

TEST_F(NoContextRenderer, StagesCopyWholeRecordsAndClearOnlyTheTextureObject) {
  // These made-up addresses are only stored and compared by the test, never dereferenced.
  BaseTexture* object = reinterpret_cast<BaseTexture*>(uintptr_t(0x1000));
  GLTexture* handle = reinterpret_cast<GLTexture*>(uintptr_t(0x2000));
  const TextureStage stage = {0x102, 255, object, handle};
  // Setting a stage copies the whole record into unit 1. Passing null afterwards clears just its
  // texture object and keeps the flags and the renderer handle.
  renderer.SetTextureStage(1, &stage);
  EXPECT_EQ(renderer.m_Stages[1].m_iFlags, 0x102);
  EXPECT_EQ(renderer.m_Stages[1].m_pTexture, object);
  renderer.SetTextureStage(1, nullptr);
  EXPECT_EQ(renderer.m_Stages[1].m_pTexture, nullptr);
  EXPECT_EQ(renderer.m_Stages[1].m_uTextureId, handle);
  EXPECT_EQ(renderer.m_Stages[1].m_iFlags, 0x102);
  renderer.SetTextureStage(0, &stage);
  // ClearTextureStage has the same effect as passing null.
  renderer.ClearTextureStage(0);
  EXPECT_EQ(renderer.m_Stages[0].m_pTexture, nullptr);
  EXPECT_EQ(renderer.m_Stages[0].m_uTextureId, handle);
  // Units outside 0 to 3 change nothing.
  renderer.SetTextureStage(4, &stage);
  renderer.SetTextureStage(-1, &stage);
  renderer.ClearTextureStage(-1);
  renderer.ClearTextureStage(4);
  // Unit 2 still holds its initial null object and unit 3 its null handle, and unit 1 keeps its
  // handle, so none of the four out-of-range calls spilled into a real unit.
  EXPECT_EQ(renderer.m_Stages[2].m_pTexture, nullptr);
  EXPECT_EQ(renderer.m_Stages[3].m_uTextureId, nullptr);
  EXPECT_EQ(renderer.m_Stages[1].m_uTextureId, handle);
}

}  // namespace
