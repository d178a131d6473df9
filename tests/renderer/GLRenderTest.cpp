// The renderer drawing into a real context; pixels compared with values
// computed from the blend and texture formulas.
#include <GL/gl.h>

#include <string>

#include "kernel/BaseTexture.h"
#include "tests/renderer/GLFixture.h"

using namespace gltest;

namespace {

::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

constexpr float kClear = 0.5f;
// Alpha other than 0.5, so that a and 1 - a cannot stand in for each other.
const float kColor[4] = {0.6f, 0.4f, 0.2f, 0.25f};

// One colour channel of a pixel after a mesh of colour s, alpha a was
// blended over d with the blend type's factors.
float Blended(int type, float s, float a, float d) {
  // Types 1 to 3 have their own factors; 0, 4 and any other type use plain alpha blending. Example
  // for type 0 with s 0.6, a 0.25, d 128/255: 0.15 + 0.3765 = 0.5265, which gives byte 134. For
  // type 1 it is 0.15 + 0.502 = 0.652, which gives 166.
  switch (type) {
    case 1: return s * a + d;
    case 2: return s * (1 - a) + d * s;
    case 3: return d * s;
    default: return s * a + d * (1 - a);
  }
}

struct GateCase {
  int blendType, pass, subpass;
};

class BlendAndGating : public ::testing::TestWithParam<GateCase> {};

// Clears to grey, draws one full-window quad in kColor with the case's blend type, and checks
// whether and how it landed.
TEST_P(BlendAndGating, DrawsOnlyInItsPassAndSubpassWithItsBlendFactors) {
  rOGL& r = *Renderer();
  const GateCase& c = GetParam();
  RenderContext ctx = Context(c.pass, c.subpass);
  BaseMeshBuffer* quad = FullQuad();
  r.BeginPass(&ctx);
  r.ClearScreen(kClear, kClear, kClear);
  r.SetColor(kColor[0], kColor[1], kColor[2], kColor[3], c.blendType);
  r.DrawMeshBuffer(&ctx, quad);
  r.EndPass(&ctx);
  // The expectation: types 1 to 3 draw only in subpass 1, the others only in subpass 0, and
  // nothing draws outside pass 1. An undrawn case must still show the clear value.
  const bool transparent = c.blendType >= 1 && c.blendType <= 3;
  const bool drawn = c.pass == 1 && c.subpass == (transparent ? 1 : 0);
  const float d = 128.0f / 255.0f;  // the clear value as stored
  float v[3];
  for (int k = 0; k < 3; ++k) v[k] = drawn ? Blended(c.blendType, kColor[k], kColor[3], d) : d;
  const Rgb want = Bytes(v[0], v[1], v[2]);
  const std::vector<uint32_t> px = ReadWindow();
  // The centre and two opposite corners together show that the quad covered the whole window
  // evenly.
  EXPECT_TRUE(Near(At(px, 320, 240), want));
  EXPECT_TRUE(Near(At(px, 0, 0), want));
  EXPECT_TRUE(Near(At(px, 639, 479), want));
  delete quad;
}

// 5 types × 3 passes × 2 subpasses gives 30 cases, including passes and a type (4) expected to
// leave the screen untouched.
std::vector<GateCase> AllGates() {
  std::vector<GateCase> cases;
  for (int type = 0; type <= 4; ++type)
    for (int pass = 1; pass <= 3; ++pass)
      for (int sub = 0; sub <= 1; ++sub) cases.push_back(GateCase{type, pass, sub});
  return cases;
}

// Names each case like "type1_pass1_sub1" so a failure points straight at its combination.
INSTANTIATE_TEST_SUITE_P(Cases, BlendAndGating, ::testing::ValuesIn(AllGates()),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                           return "type" + std::to_string(info.param.blendType) + "_pass" +
                                  std::to_string(info.param.pass) + "_sub" +
                                  std::to_string(info.param.subpass);
                         });

// The opaque quad at depth 1 covers the left half and writes depth. In the transparent subpass,
// the additive quads at depths 2 and 3 fail the depth test there. On the right half both pass,
// because neither writes depth, even though the farther one is drawn second.
TEST(Depth, TransparentMeshesTestAgainstOpaqueDepthButWriteNone) {
  rOGL& r = *Renderer();
  RenderContext opaque = Context(1, 0), transparent = Context(1, 1);
  // FullQuad(-1) spans x from -4 to 4, so ending at 0 covers exactly the left half.
  BaseMeshBuffer* nearLeft = Quad(-4, -2, 0, 2, -1);  // left half of the window
  BaseMeshBuffer* middle = FullQuad(-2);
  BaseMeshBuffer* far = FullQuad(-3);
  r.BeginPass(&opaque);
  r.ClearScreen(0, 0, 0);
  r.SetColor(0.2f, 0.2f, 0.2f, 1.0f, 0);
  r.DrawMeshBuffer(&opaque, nearLeft);
  r.EndPass(&opaque);
  r.BeginPass(&transparent);
  r.SetColor(0.3f, 0.0f, 0.0f, 1.0f, 1);  // additive
  r.DrawMeshBuffer(&transparent, middle);
  r.SetColor(0.0f, 0.4f, 0.0f, 1.0f, 1);  // behind the previous one, drawn after it
  r.DrawMeshBuffer(&transparent, far);
  r.EndPass(&transparent);
  const std::vector<uint32_t> px = ReadWindow();
  EXPECT_TRUE(Near(At(px, 100, 240), Bytes(0.2f, 0.2f, 0.2f)));  // hidden by the opaque quad
  // Over the black clear with alpha 1, additive gives 0 + 0.3 red, then + 0.4 green.
  EXPECT_TRUE(Near(At(px, 540, 240), Bytes(0.3f, 0.4f, 0.0f)));  // both added
  delete nearLeft;
  delete middle;
  delete far;
}

float DepthAt(int x, int y) {
  // Starts outside the depth range [0, 1], so a failed read cannot pass for a real value.
  float depth = -1.0f;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return depth;
}

bool DepthWrites() {
  GLboolean on = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &on);
  return on == GL_TRUE;
}

struct PassDepthCase {
  const char* name;
  int subpass;
  bool writesBefore;
  float depthAfter;  // at the window's centre, after BeginPass
  bool writesAfter;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const PassDepthCase& c, std::ostream* os) { *os << c.name; }

class PassDepth : public ::testing::TestWithParam<PassDepthCase> {};

// Observed on the depth buffer and the write mask themselves: no clear and
// no mesh draw in between, as both set depth state of their own.
TEST_P(PassDepth, BeginPassClearsOrStopsDepthWritesAndEndPassRestoresThem) {
  rOGL& r = *Renderer();
  const PassDepthCase& c = GetParam();
  glDepthMask(GL_TRUE);
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);  // the far value, as the clear screen leaves it
  // The write mask BeginPass will find, off only in the last case.
  glDepthMask(c.writesBefore ? GL_TRUE : GL_FALSE);
  RenderContext ctx = Context(2, c.subpass);
  r.BeginPass(&ctx);
  EXPECT_NEAR(DepthAt(320, 240), c.depthAfter, 1e-3);
  // The top-left corner shows that a clear, if any, reached the whole buffer and not only the
  // centre.
  EXPECT_NEAR(DepthAt(0, 479), c.depthAfter, 1e-3);
  EXPECT_EQ(DepthWrites(), c.writesAfter);
  r.EndPass(&ctx);
  // In every case, even when writes were off before BeginPass.
  EXPECT_TRUE(DepthWrites());
  EXPECT_NEAR(DepthAt(320, 240), c.depthAfter, 1e-3);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Subpass 0 clears depth to 1.0 and writes. Subpass 1 keeps 0.25 and stops writes. Subpass 2
// changes neither the buffer nor the mask.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassDepth,
    ::testing::Values(PassDepthCase{"OpaqueClearsDepth", 0, true, 1.0f, true},
                      PassDepthCase{"TransparentStopsWrites", 1, true, 0.25f, false},
                      PassDepthCase{"OtherSubpassTouchesNeither", 2, true, 0.25f, true},
                      PassDepthCase{"OtherSubpassKeepsWritesOff", 2, false, 0.25f, false}),
    [](const ::testing::TestParamInfo<PassDepthCase>& info) { return std::string(info.param.name); });

// A texture object that counts its updates and names a renderer texture.
class CountingTexture : public BaseTexture {
 public:
  bool Init() override { return true; }
  bool Deinit() override { return true; }
  bool UpdateSettings() override { return true; }
  ClassCode ClassId() override { return 0; }
  int Kind() override { return KindTexture; }
  BasePlugin* Create(const char*) override { return nullptr; }
  // Returns whatever the test stores in `m_uTextureId`, letting the test choose which renderer
  // texture the object names.
  GLTexture* GetTextureId() override { return m_uTextureId; }
  bool LoadTexture(BaseResource*) override { return false; }
  // Counts the calls, so the test can check how often the renderer updates a stage's object.
  bool Update(const RenderContext*) override {
    ++updates;
    return true;
  }
  int updates = 0;
};

GLTexture* OneTexel(int r, int g, int b) {
  GLTexture* t = Renderer()->CreateTexture();
  // Red in the lowest byte, then green, then blue, with alpha 255 on top: the byte order At reads
  // back.
  const uint32_t texel = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
  SelectTextureUnit(0);
  Renderer()->UploadTexture(t, &texel, 1, 1);
  return t;
}

// Opaque subpass, black clear, alpha 1 and blend type 0, so the centre pixel is just the colour
// after the texture stages.
void DrawOpaqueQuad(const float color[3]) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0);
  BaseMeshBuffer* quad = FullQuad();
  r.BeginPass(&ctx);
  r.ClearScreen(0, 0, 0);
  r.SetColor(color[0], color[1], color[2], 1.0f, 0);
  r.DrawMeshBuffer(&ctx, quad);
  r.EndPass(&ctx);
  delete quad;
}

struct StageCase {
  const char* name;
  int flags0;  // -1: no stage 0
  Rgb texel0;
  int flags1;  // -1: no stage 1
  Rgb texel1;
  float color[3];
  Rgb expected;
};

class TextureStages : public ::testing::TestWithParam<StageCase> {
 protected:
  // Empties all four units after every case, so a stage pointing at a texture deleted at the end
  // of a test is not used by the next test.
  void TearDown() override {
    for (int u = 0; u < 4; ++u) {
      const TextureStage none = {0, 255, nullptr, nullptr};
      Renderer()->SetTextureStage(u, &none);
    }
  }
};

TEST_P(TextureStages, CombineTexelsWithTheCurrentColour) {
  const StageCase& c = GetParam();
  rOGL& r = *Renderer();
  GLTexture* t0 = OneTexel(c.texel0.r, c.texel0.g, c.texel0.b);
  GLTexture* t1 = OneTexel(c.texel1.r, c.texel1.g, c.texel1.b);
  // A flags value of -1 leaves the unit untouched, as the previous TearDown left it.
  if (c.flags0 >= 0) {
    const TextureStage s = {c.flags0, 255, nullptr, t0};
    r.SetTextureStage(0, &s);
  }
  if (c.flags1 >= 0) {
    const TextureStage s = {c.flags1, 255, nullptr, t1};
    r.SetTextureStage(1, &s);
  }
  DrawOpaqueQuad(c.color);
  EXPECT_TRUE(Near(At(ReadWindow(), 320, 240), c.expected));
  delete t0;
  delete t1;
}

// Worked values: 0.8×255 gives 204. Modulate gives 200×0.5 = 100, 100×1, 50×1. Add gives 100 +
// 0.2×255 = 151. Flags 0x00A must match Modulate's result. Unit 1 with 0x102 adds 50 to unit 0's
// 200, 100, 50 under a white colour, giving 250, 150, 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureStages,
    ::testing::Values(
        StageCase{"Untextured", -1, {0, 0, 0}, -1, {0, 0, 0}, {0.8f, 0.4f, 0.2f}, {204, 102, 51}},
        StageCase{"Modulate", 0x001, {200, 100, 50}, -1, {0, 0, 0}, {0.5f, 1, 1}, {100, 100, 50}},
        StageCase{"Add", 0x002, {100, 100, 100}, -1, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, {151, 151, 151}},
        StageCase{"ModulateWins", 0x00A, {200, 100, 50}, -1, {0, 0, 0}, {0.5f, 1, 1}, {100, 100, 50}},
        StageCase{"ReflectionOnUnit1", 0x001, {200, 100, 50}, 0x102, {50, 50, 50}, {1, 1, 1},
                  {250, 150, 100}}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// While the stage holds an object, its texture is drawn instead of the stage's own, and it is
// updated once per draw. Once the object is cleared, the stage's own texture is drawn and updates
// stop.
TEST(TextureStageObjects, ObjectsAreUpdatedAtEveryDrawAndTheHandleOutlivesThem) {
  rOGL& r = *Renderer();
  GLTexture* fromObject = OneTexel(10, 200, 30);
  GLTexture* own = OneTexel(250, 20, 0);
  CountingTexture object;
  object.m_uTextureId = fromObject;
  const TextureStage stage = {0x001, 255, &object, own};
  r.SetTextureStage(0, &stage);
  const float white[3] = {1, 1, 1};
  DrawOpaqueQuad(white);
  // The object's texel, not the stage's own red texel.
  EXPECT_TRUE(Near(At(ReadWindow(), 320, 240), Rgb{10, 200, 30}));
  DrawOpaqueQuad(white);
  EXPECT_EQ(object.updates, 2);
  // Clearing the object leaves the stage's own renderer texture in use.
  r.SetTextureStage(0, nullptr);
  DrawOpaqueQuad(white);
  EXPECT_TRUE(Near(At(ReadWindow(), 320, 240), Rgb{250, 20, 0}));
  EXPECT_EQ(object.updates, 2);
  // Leaves unit 0 empty so later tests do not draw with the textures deleted below.
  r.ClearTextureStage(0);
  const TextureStage none = {0, 255, nullptr, nullptr};
  r.SetTextureStage(0, &none);
  delete fromObject;
  delete own;
}

std::vector<uint32_t> CoordinateImage() {
  std::vector<uint32_t> image(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Each pixel encodes its own position. Red holds the low byte of x, green the low byte of y,
      // and blue holds x's high bits in the upper nibble and y's in the lower. Example: (300, 260)
      // gives red 44, green 4, blue 0x11.
      const uint32_t b = uint32_t((x >> 8) << 4 | (y >> 8));
      image[y * 640 + x] = uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | b << 16 | 0xFF000000u;
    }
  return image;
}

void DrawCoordinates(const std::vector<uint32_t>& image) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0, 0, 0);
  r.DrawScreenImage(image.data(), 640, 480);
  r.EndPass(&ctx);
}

::testing::AssertionResult SameImage(const std::vector<uint32_t>& got, const uint32_t* want,
                                     int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* a = reinterpret_cast<const uint8_t*>(&got[y * w + x]);
      const uint8_t* b = reinterpret_cast<const uint8_t*>(&want[y * w + x]);
      for (int k = 0; k < 4; ++k)
        if (std::abs(a[k] - b[k]) > 1)
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") byte " << k
                                               << ": " << int(a[k]) << " vs " << int(b[k]);
    }
  return ::testing::AssertionSuccess();
}

// Row 0 of the image and of the read-back are both the bottom row, so a correct round trip is the
// identity.
TEST(ScreenImage, FirstRowIsDrawnAtTheBottomAndReadBackFirst) {
  const std::vector<uint32_t> image = CoordinateImage();
  DrawCoordinates(image);
  EXPECT_TRUE(SameImage(ReadWindow(), image.data(), 640, 480));
}

TEST(ScreenImage, ReadBackScalesByNearestPixel) {
  const std::vector<uint32_t> image = CoordinateImage();
  DrawCoordinates(image);
  std::vector<uint32_t> small(256 * 256), expected(256 * 256);
  Renderer()->ReadScreenImage(small.data(), 256, 256);
  const int stepX = 640 * 1024 / 256, stepY = 480 * 1024 / 256;
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c)
      expected[r * 256 + c] = image[((r * stepY) >> 10) * 640 + ((c * stepX) >> 10)];
  EXPECT_TRUE(SameImage(small, expected.data(), 256, 256));
  EXPECT_TRUE(Near(At(small, 1, 1, 256), At(image, 2, 1)));
}

TEST(ScreenImage, GrabFillsATextureWithTheScaledScreen) {
  rOGL& r = *Renderer();
  const std::vector<uint32_t> image = CoordinateImage();
  DrawCoordinates(image);
  std::vector<uint32_t> expected(256 * 256);
  // The scaled read-back serves as the reference for what the grab should hold.
  r.ReadScreen(expected.data(), 256, 256);
  GLTexture* t = r.CreateTexture();
  r.GrabScreenToTexture(t, 256, 256);
  EXPECT_EQ(t->m_iWidth, 256);
  EXPECT_EQ(t->m_iHeight, 256);
  EXPECT_TRUE(r.IsTexture(t));
  std::vector<uint32_t> texels(256 * 256);
  glBindTexture(GL_TEXTURE_2D, t->m_uGLName);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_TRUE(SameImage(texels, expected.data(), 256, 256));
  // Larger than the fixed buffer: refused, nothing changes.
  r.GrabScreenToTexture(t, 512, 512);
  // The refused grab leaves the recorded size as it was.
  EXPECT_EQ(t->m_iWidth, 256);
  delete t;
}

GLint MinFilter(GLTexture* t) {
  GLint v = 0;
  // Leaves `t` bound on the active unit, which the upload test relies on for glTexParameteri and
  // glGetTexImage.
  glBindTexture(GL_TEXTURE_2D, t->m_uGLName);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
  return v;
}

// A same-size upload replaces only the texels: the filter set by hand survives. A new size
// redefines the texture, restoring GL_LINEAR and the recorded size.
TEST(Upload, SameSizeReplacesTexelsOnlyAndNewSizeDefinesAnew) {
  rOGL& r = *Renderer();
  SelectTextureUnit(0);
  GLTexture* t = r.CreateTexture();
  const uint32_t a[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
  const uint32_t b[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
  r.UploadTexture(t, a, 2, 2);
  EXPECT_EQ(MinFilter(t), GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  r.UploadTexture(t, b, 2, 2);
  EXPECT_EQ(MinFilter(t), GL_NEAREST);
  uint32_t texels[4] = {};
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  EXPECT_EQ(texels[3], b[3]);
  r.UploadTexture(t, b, 1, 4);
  EXPECT_EQ(MinFilter(t), GL_LINEAR);
  EXPECT_EQ(t->m_iWidth, 1);
  EXPECT_EQ(t->m_iHeight, 4);
  delete t;
}

// Uploading to either absent handle must raise no GL error, and neither counts as a texture. The
// screen texture does.
TEST(Upload, AbsentHandlesAreNoTexture) {
  rOGL& r = *Renderer();
  const uint32_t texel = 0xFFFFFFFFu;
  r.UploadTexture(kNoTexture, &texel, 1, 1);
  r.UploadTexture(nullptr, &texel, 1, 1);
  EXPECT_FALSE(r.IsTexture(kNoTexture));
  EXPECT_FALSE(r.IsTexture(nullptr));
  EXPECT_TRUE(r.IsTexture(r.m_pScreenTexture.get()));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(Opening, FetchesTheMultitextureEntryPoint) {
  // Opening must have looked up the active-texture entry point and obtained a depth buffer of at
  // least 16 bits.
  EXPECT_NE(Display().activeTexture, nullptr);
  GLint depth = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  EXPECT_GE(depth, 16);
}

TEST(Matrices, PushAndPopRestoreAtAnyDepth) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0);
  r.BeginPass(&ctx);
  // Each level adds 1 to the x translation, so m[12] (column-major) equals the current depth.
  const int depth = 200;  // far beyond GL's own stack
  for (int i = 0; i < depth; ++i) {
    r.PushMatrix();
    r.Translate(1, 0, 0);
  }
  float m[16];
  r.GetModelviewMatrix(m);
  EXPECT_EQ(m[12], float(depth));
  for (int i = depth - 1; i >= 0; --i) {
    r.PopMatrix();
    r.GetModelviewMatrix(m);
    ASSERT_EQ(m[12], float(i)) << "after popping to level " << i;
  }
  // With the stack back at level 0, an extra pop keeps the identity and raises no GL error.
  r.PopMatrix();  // one too many changes nothing
  r.GetModelviewMatrix(m);
  EXPECT_EQ(m[12], 0.0f);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  r.EndPass(&ctx);
}

// One call with X and Z angles must differ from two calls. In the combined call X's rotation comes
// first in the product.
TEST(Matrices, RotateXYZAppliesXFirst) {
  rOGL& r = *Renderer();
  float combined[16], split[16];
  r.LoadIdentity();
  r.RotateXYZ(90, 0, 90);
  r.GetModelviewMatrix(combined);
  r.LoadIdentity();
  r.RotateXYZ(0, 0, 90);
  r.RotateXYZ(90, 0, 0);
  r.GetModelviewMatrix(split);
  bool differ = false;
  for (int i = 0; i < 16; ++i) differ |= std::fabs(combined[i] - split[i]) > 1e-5f;
  EXPECT_TRUE(differ);
  // X first in the product: the Z rotation turns X into Y, the X rotation
  // then Y into Z.
  EXPECT_NEAR(combined[2], 1.0f, 1e-6f);
  EXPECT_NEAR(split[1], 1.0f, 1e-6f);
}

TEST(Matrices, PerspectiveReplacesTheProjectionAndLeavesModelViewCurrent) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0);
  r.BeginPass(&ctx);
  float p[16];
  r.GetProjectionMatrix(p);
  // For a 90-degree vertical field, cot 45° = 1. p[0] is that value divided by 640/480, giving
  // 0.75.
  EXPECT_NEAR(p[5], 1.0f, 1e-6f);   // 90 degrees vertically
  EXPECT_NEAR(p[0], 0.75f, 1e-6f);  // aspect 640 / 480
  r.Translate(1, 2, 3);
  r.SetPerspective(60, 1, 1, 100);
  r.Translate(1, 0, 0);
  float m[16], q[16];
  r.GetModelviewMatrix(m);
  r.GetProjectionMatrix(q);
  // Both translations reached the modelview: x 1 + 1 = 2 and y 2. So SetPerspective left the
  // modelview current and kept its contents.
  EXPECT_EQ(m[12], 2.0f);
  EXPECT_EQ(m[13], 2.0f);
  // With aspect 1 this is cot 30°, about 1.732. q[12] stays 0, so no translation leaked into the
  // projection.
  EXPECT_NEAR(q[0], 1.0f / std::tan(30.0 * M_PI / 180.0), 1e-5);
  EXPECT_EQ(q[12], 0.0f);
  r.EndPass(&ctx);
}

// Cameras pass a zero field of view or aspect and half turns on as they
// are: the projection stays the identity the renderer loads first for a
// zero, and finite for the rest.
TEST(Matrices, PerspectiveOfAZeroOrAHalfTurnStaysFinite) {
  struct {
    float fov, aspect;
    bool identity;
  } cases[] = {{0, 4.0f / 3, true}, {90, 0, true}, {0, 0, true}, {180, 4.0f / 3, false},
               {250, 4.0f / 3, false}};
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fov) + " degrees, aspect " + std::to_string(c.aspect));
    // BeginPass reloads the projection for each case, so each result comes from SetPerspective
    // alone.
    r.BeginPass(&ctx);
    r.SetPerspective(c.fov, c.aspect, 1, 5000);
    float q[16];
    r.GetProjectionMatrix(q);
    bool identity = true;
    for (int i = 0; i < 16; ++i) {
      EXPECT_TRUE(std::isfinite(q[i])) << i;
      // Indices 0, 5, 10 and 15 are the diagonal of a 4×4 matrix.
      identity &= q[i] == (i % 5 == 0 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(identity, c.identity);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    r.EndPass(&ctx);
  }
}

TEST(Lights, NumbersOutsideZeroToSevenAreIgnored) {
  rOGL& r = *Renderer();
  // Just past each end and far outside, in both signs. None may raise a GL error or turn lighting
  // on.
  for (int n : {-1, 8, 0x4000, -0x4000}) {
    r.EnableLight(n);
    r.SetLightColor(n, 1, 1, 1);
    r.SetLightPosition(n, 1, 1, 1);
    r.DisableLight(n);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  r.EnableLight(0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  r.EnableLight(7);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT7));
  // Once lights 7 and 0 are disabled again, lighting as a whole must be off.
  r.DisableLight(7);
  r.DisableLight(0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST(MeshDraw, FacesWithOutsideVertexIndicesDrawNothing) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0, 0x10 | 0x08 | 0x20);
  // Index 1000 replaces corner 0 of face 0 and corner 1 of face 1, so both triangles reference a
  // vertex that does not exist.
  BaseMeshBuffer* bad = Quad(-4, -2, 4, 2, -1, 1000);
  r.BeginPass(&ctx);
  r.ClearScreen(0, 0, 1);
  r.SetColor(1, 1, 1, 1, 0);
  r.DrawMeshBuffer(&ctx, bad);
  r.EndPass(&ctx);
  // The blue clear must survive below the centre, where the quad would otherwise have drawn white.
  EXPECT_TRUE(Near(At(ReadWindow(), 320, 100), Rgb{0, 0, 255}));
  delete bad;
}

TEST(MeshDraw, CountsBeyondShrunkenCapacitiesDrawOnlyWhatExists) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0, 0x10 | 0x02 | 0x08 | 0x20);
  BaseMeshBuffer* mesh = FullQuad();
  mesh->AllocFaces(1);     // count stays 2, the flattened faces are gone
  mesh->AllocVertices(3);  // count stays 4
  r.BeginPass(&ctx);
  r.ClearScreen(0, 0, 0);
  r.SetColor(1, 1, 1, 1, 0);
  r.DrawMeshBuffer(&ctx, mesh);
  r.EndPass(&ctx);
  // The draw must stay within what was allocated and raise no GL error, even though the counts
  // claim more.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  delete mesh;
}

TEST(MeshDraw, NullMeshDrawsNothing) {
  rOGL& r = *Renderer();
  RenderContext ctx = Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0, 1, 0);
  r.DrawMeshBuffer(&ctx, nullptr);
  r.EndPass(&ctx);
  // The green clear is untouched.
  EXPECT_TRUE(Near(At(ReadWindow(), 320, 240), Rgb{0, 255, 0}));
}

}  // namespace
