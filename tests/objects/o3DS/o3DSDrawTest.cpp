// The box drawn lit by the real renderer (Mesa's software renderer behind
// SDL's offscreen driver), pixels read back.
#include <GL/gl.h>

#include <cstdlib>

#include "tests/objects/o3DS/MeshKit.h"
#include "tests/renderer/GLFixture.h"
#include "tests/support/3ds/SampleMeshes.h"

using namespace gltest;

namespace {

::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

class Draw : public ::testing::Test {
 protected:
  Draw() {
    kit.kernel->m_pRenderer = Renderer();
    EXPECT_TRUE(kit.Load(writer3ds::BoxFile()));
  }
  ~Draw() override { Renderer()->DisableLight(0); }

  // The box five units in front of the camera, turned by angle degrees
  // about axis, lit by a directional light from (lx, ly, lz) in eye space.
  std::vector<uint32_t> Frame(float angle, float ax, float ay, float az, float lx, float ly,
                              float lz) {
    rOGL& r = *Renderer();
    RenderContext ctx = Context(1, 0);
    r.BeginPass(&ctx);
    r.ClearScreen(0, 0, 1);
    r.EnableLight(0);
    r.SetLightColor(0, 1, 1, 1);
    r.SetLightPosition(0, lx, ly, lz);
    r.Translate(0, 0, -5);
    r.Rotate(angle, ax, ay, az);
    kit.mesh->Render(&ctx);
    r.EndPass(&ctx);
    return ReadWindow();
  }

  MeshKit kit;
};

int Grey(const Rgb& c) { return (c.r + c.g + c.b) / 3; }

TEST_F(Draw, TheFrontFaceIsLitByItsStoredNormal) {
  // The front is the box's local +z side, flat; its normal as read points
  // away from the viewer, so a light from behind the box lights it fully.
  const std::vector<uint32_t> lit = Frame(0, 0, 0, 1, 0, 0, -1);
  EXPECT_GE(Grey(At(lit, 320, 240)), 250);
  EXPECT_TRUE(Near(At(lit, 320, 240), Rgb{At(lit, 320, 240).r, At(lit, 320, 240).r, At(lit, 320, 240).r}));
  // Outside the box the clear colour stays.
  EXPECT_TRUE(Near(At(lit, 100, 240), Rgb{0, 0, 255}));
  // The face spans 60 pixels each way from the centre at its distance of 4.
  EXPECT_TRUE(Near(At(lit, 320 + 70, 240), Rgb{0, 0, 255}));
  EXPECT_GE(Grey(At(lit, 320 + 50, 240 + 50)), 250);
  // Lit from the viewer's side, only the ambient term remains.
  const std::vector<uint32_t> dark = Frame(0, 0, 0, 1, 0, 0, 1);
  EXPECT_LT(Grey(At(dark, 320, 240)), 90);
  EXPECT_GT(Grey(At(dark, 320, 240)), 0);
}

TEST_F(Draw, SmoothedSidesShadeAcrossAndFlatSidesDoNot) {
  // Turned so that the local +y side (smoothed) faces the viewer. Lit from
  // above, its corner normals as read and turned with it give about 0 at
  // the upper left corner and 0.58 at the lower right.
  const std::vector<uint32_t> smooth = Frame(90, 1, 0, 0, 0, 1, 0);
  const int a = Grey(At(smooth, 320 - 50, 240 + 50));
  const int b = Grey(At(smooth, 320 + 50, 240 - 50));
  EXPECT_GT(b - a, 60) << a << " " << b;
  // The flat front side under the same light is one shade.
  const std::vector<uint32_t> flat = Frame(0, 0, 0, 1, 0.3f, 0.5f, -0.8f);
  const int c = Grey(At(flat, 320 - 50, 240 - 50));
  const int d = Grey(At(flat, 320 + 50, 240 + 50));
  EXPECT_LE(std::abs(c - d), 2) << c << " " << d;
  EXPECT_GT(c, 100);
}

}  // namespace
