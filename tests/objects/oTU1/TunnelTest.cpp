// The tunnel: counts, vertices, faces, texture coordinates and depth-cue
// alphas of the tube, and what it draws in which pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/BaseParameter.h"
#include "kernel/BaseTexture.h"
#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "objects/oTU1/plug_oTU1.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/FakeMedia.h"
#include "tests/support/RecordingMeshBuffer.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

// Renders plug_oTU1 into a RecordingRenderer and inspects the RecordingMeshBuffer it fills. The
// tests cover vertex and face counts per segment value, vertex positions on a lobed ellipse over
// eleven rings, faces joining neighbouring rings and wrapping round, texture coordinates,
// depth-cue alphas, and what is drawn in passes 1 to 3. TunnelFixture owns one tube. Render builds
// a context for a pass, subpass and time and renders once, after which Mesh and RingAlphas read
// that buffer. The mesh is rebuilt on each render, so every read follows the test's own render
// call.
struct TunnelFixture : ::testing::Test {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oTU1* tube = k.Make<plug_oTU1>("oTU1");

  // The defaults are pass 1, subpass 0 and time 0; pass 1 is the one in which the tube draws.
  void Render(int pass = 1, int subpass = 0, float t = 0.0f) {
    const RenderContext ctx = Context(&r, pass, subpass, t);
    tube->Render(&ctx);
  }
  // The cast relies on the RecordingRenderer handing out RecordingMeshBuffers, and it is used only
  // after a render that received one.
  const RecordingMeshBuffer& Mesh() const {
    return *static_cast<RecordingMeshBuffer*>(tube->m_pMeshBuffer);
  }
  // The alpha of each ring, read from the faces of segment 0.
  std::vector<float> RingAlphas() const {
    std::vector<float> alphas;
    // Face 2j is the first of ring j's pair in segment 0, and its corner 2 lies on ring j. Ring 10
    // appears only as corner 0 of face 18, the first face of ring 9. Layer 0's alpha is read.
    for (int j = 0; j < 10; ++j) alphas.push_back(Mesh().faces[2 * j].m_Layers[2][0].m_fColor[3]);
    alphas.push_back(Mesh().faces[18].m_Layers[0][0].m_fColor[3]);
    return alphas;
  }
};

// A segment-channel value and the vertex and face counts it must give.
struct CountCase {
  const char* what;
  float segments;
  int vertices, faces;
};

class TunnelCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(TunnelCounts, CountsElevenRingsPerSegmentAndTwentyFacesPerSegment) {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oTU1* tube = k.Make<plug_oTU1>("oTU1");
  Channel* segments = tube->m_pChannels[plug_oTU1::kSegments];
  segments->m_fMin = -1e8f;  // as a document may widen the range
  segments->m_fMax = 1e8f;
  // Vertices are 11 per segment plus 11 more, and faces are 20 per segment, with the count
  // truncated and held to 0 to 100. So 3 gives 44 and 60, 7.9 acts as 7 with 88 and 140, and 1e7
  // acts as 100 with 1111 and 2000. A negative or keyless value leaves 11 vertices and no faces.
  SetConstant(tube, plug_oTU1::kSegments, GetParam().segments);
  // For the NaN case the channel is emptied of keys after the constant is set.
  if (std::isnan(GetParam().segments)) MakeKeyless(tube, plug_oTU1::kSegments);
  const RenderContext ctx = Context(&r, 1, 0);
  tube->Render(&ctx);
  const auto& m = *static_cast<RecordingMeshBuffer*>(tube->m_pMeshBuffer);
  EXPECT_EQ(m.numVertices, GetParam().vertices);
  EXPECT_EQ(m.numFaces, GetParam().faces);
  // Every face must be written exactly once, and no write may fall beyond the counts set.
  EXPECT_EQ(m.writesOutsideCount, 0);
  EXPECT_EQ(m.faceWrites, GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TunnelCounts,
    ::testing::Values(CountCase{"three", 3, 44, 60}, CountCase{"fraction", 7.9f, 88, 140},
                      CountCase{"hundred", 100, 1111, 2000},
                      CountCase{"widened_beyond_the_channel", 1e7f, 1111, 2000},
                      CountCase{"negative", -5, 11, 0}, CountCase{"keyless", NAN, 11, 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.what; });

TEST_F(TunnelFixture, TheBufferStartsWithRoomForAThousandOfEach) {
  Render();
  // Before the first fill, the buffer is opened, given room for 1000 vertices and 1000 faces, set
  // to zero counts and closed. The default 20 segments then give 231 vertices and 400 faces.
  const std::vector<std::string> first(Mesh().calls.begin(), Mesh().calls.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::string>{"BeginUpdate()", "AllocVertices(1000)",
                                             "AllocFaces(1000)", "SetNumVertices(0)",
                                             "SetNumFaces(0)", "EndUpdate()"}));
  EXPECT_EQ(Mesh().numVertices, 231);
  EXPECT_EQ(Mesh().numFaces, 400);
}

TEST_F(TunnelFixture, VerticesFollowTheLobedEllipseAndTheRings) {
  // Vertex (s, j) lies at angle a = s / 8 * 6.28 on an ellipse of half-widths w and h, scaled by 1
  // + A sin(aR), at depth j / 11 * L - L / 2. For s = 2, a = 1.57 and sin(4.71) is close to -1, so
  // the scale is about 0.75 and x is about 1.5.
  const double w = 2.0, h = 1.5, L = 11.0, R = 3.0, A = 0.25;
  const int S = 8;
  SetConstant(tube, plug_oTU1::kWidth, w);
  SetConstant(tube, plug_oTU1::kHeight, h);
  SetConstant(tube, plug_oTU1::kLength, L);
  SetConstant(tube, plug_oTU1::kSegments, S);
  SetConstant(tube, plug_oTU1::kRings, R);
  SetConstant(tube, plug_oTU1::kAmplitude, A);
  Render();
  for (int s = 0; s < S; ++s)
    for (int j = 0; j < 11; ++j) {
      const double a = s / 8.0 * 6.28f;  // 6.28, not 2 pi
      const double k = std::sin(a * R) * A + 1.0;
      const auto& v = Mesh().vertices[s * 11 + j];
      EXPECT_NEAR(v[0], std::sin(a) * w * k, 1e-5) << s << "," << j;
      EXPECT_NEAR(v[1], std::cos(a) * h * k, 1e-5) << s << "," << j;
      EXPECT_NEAR(v[2], j / 11.0 * L - L / 2.0, 1e-5) << s << "," << j;
    }
  // Ring 10 sits at 9L/22, not at L/2.
  EXPECT_FLOAT_EQ(Mesh().vertices[10][2], 4.5f);
  EXPECT_FLOAT_EQ(Mesh().vertices[0][2], -5.5f);
}

// With 4 segments, a vertex index is segment * 11 + ring. Quad (s, j) is faces 2(10s + j) and the
// one after it: the first joins (s, j+1), (n, j+1), (n, j), and the second joins (s, j+1), (n, j),
// (s, j). For s = 3 the neighbour n wraps to segment 0.
TEST_F(TunnelFixture, FacesJoinNeighbouringRingsAndWrapAroundTheTube) {
  SetConstant(tube, plug_oTU1::kSegments, 4.0f);
  Render();
  for (int s = 0; s < 4; ++s) {
    const int n = (s + 1) % 4;
    for (int j = 0; j < 10; ++j) {
      const FaceRecord& a = Mesh().faces[2 * (s * 10 + j)];
      const FaceRecord& b = Mesh().faces[2 * (s * 10 + j) + 1];
      EXPECT_EQ(a.m_iVertex[0], s * 11 + j + 1);
      EXPECT_EQ(a.m_iVertex[1], n * 11 + j + 1);
      EXPECT_EQ(a.m_iVertex[2], n * 11 + j);
      EXPECT_EQ(b.m_iVertex[0], s * 11 + j + 1);
      EXPECT_EQ(b.m_iVertex[1], n * 11 + j);
      EXPECT_EQ(b.m_iVertex[2], s * 11 + j);
    }
  }
}

TEST_F(TunnelFixture, TextureCoordinatesRunAroundWithVAndAlongWithU) {
  // Defaults: 20 segments, tiling 1 and offsets 1.
  Render();
  // Face 0's corners are segment 0 ring 1, segment 1 ring 1, and segment 1 ring 0. The first
  // coordinate grows by 1/20 per segment and the second by 1/11 per ring, each from its offset of
  // 1.
  const FaceRecord& f = Mesh().faces[0];
  const float uv[3][2] = {{1.0f, 1.0f + 1.0f / 11}, {1.05f, 1.0f + 1.0f / 11}, {1.05f, 1.0f}};
  for (int c = 0; c < 3; ++c)
    for (int layer = 0; layer < 4; ++layer) {
      EXPECT_FLOAT_EQ(f.m_Layers[c][layer].m_fUV[0], uv[c][0]);
      EXPECT_FLOAT_EQ(f.m_Layers[c][layer].m_fUV[1], uv[c][1]);
    }
  EXPECT_EQ(f.m_Layers[0][4].m_fUV[0], 0.0f);  // layers 4 to 7 stay empty
  // Tiling and offsets, each read from its own channel; the last segment
  // ends at tiling + offset.
  SetConstant(tube, plug_oTU1::kUTiling, 2.0f);
  SetConstant(tube, plug_oTU1::kVTiling, 3.0f);
  SetConstant(tube, plug_oTU1::kUOffset, 0.25f);
  SetConstant(tube, plug_oTU1::kVOffset, -0.5f);
  Render();
  // Index 399 is the second face of segment 19's ring-9 quad, the last face written.
  const FaceRecord& last = Mesh().faces[2 * (19 * 10 + 9) + 1];
  EXPECT_FLOAT_EQ(last.m_Layers[0][0].m_fUV[0], 19.0f / 20 * 3 - 0.5f);  // uA
  EXPECT_FLOAT_EQ(last.m_Layers[1][0].m_fUV[0], 3.0f - 0.5f);            // uB
  EXPECT_FLOAT_EQ(last.m_Layers[0][0].m_fUV[1], 10.0f / 11 * 2 + 0.25f); // vB
  EXPECT_FLOAT_EQ(last.m_Layers[2][0].m_fUV[1], 9.0f / 11 * 2 + 0.25f);  // vA
}

// A depth-curve value and the alpha expected on rings 0 to 10.
struct CueCase {
  const char* what;
  float curve;
  std::vector<float> alphas;
};

class TunnelDepthCue : public ::testing::TestWithParam<CueCase> {};

TEST_P(TunnelDepthCue, FadesTheRingsAwayFromTheMiddle) {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oTU1* tube = k.Make<plug_oTU1>("oTU1");
  SetConstant(tube, plug_oTU1::kDepthCurve, GetParam().curve);
  const RenderContext ctx = Context(&r, 1, 0);
  tube->Render(&ctx);
  const auto& m = *static_cast<RecordingMeshBuffer*>(tube->m_pMeshBuffer);
  for (int j = 0; j < 11; ++j) {
    // Rings 0 to 9 are read from corner 2 of face 2j, and ring 10 from corner 0 of face 18, here
    // on texture layer 3; the red component must stay 1.
    const FaceRecord& f = m.faces[2 * std::min(j, 9)];
    const CornerLayer& l = j < 10 ? f.m_Layers[2][3] : f.m_Layers[0][3];
    EXPECT_FLOAT_EQ(l.m_fColor[3], GetParam().alphas[j]) << "ring " << j;
    EXPECT_EQ(l.m_fColor[0], 1.0f);
  }
}

const float kThird = 1.0f / 3.0f;
// Alpha is the size of the curve divided by a ring's distance from ring 5, and 1 on ring 5 itself.
// Curve 1 gives 1/5 = 0.2 on ring 0 and 1/2 on ring 3, curve -2 gives 2/5 = 0.4 and 1, and curve 0
// leaves only ring 5 visible.
INSTANTIATE_TEST_SUITE_P(
    Curves, TunnelDepthCue,
    ::testing::Values(
        CueCase{"one", 1.0f, {0.2f, 0.25f, kThird, 0.5f, 1, 1, 1, 0.5f, kThird, 0.25f, 0.2f}},
        CueCase{"zero", 0.0f, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        CueCase{"minus_two", -2.0f, {0.4f, 0.5f, 2 * kThird, 1, 2, 1, 2, 1, 2 * kThird, 0.5f, 0.4f}}),
    [](const ::testing::TestParamInfo<CueCase>& info) { return info.param.what; });

TEST(TunnelDepthCueValue, IsTheCurveOverTheDistance) {
  // The first argument acts as the distance and the second as the curve: distance 0 gives 1 for
  // any curve, |1 / -4| = 0.25, and |-6 / 3| = 2.
  EXPECT_EQ(plug_oTU1::DepthCue(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(plug_oTU1::DepthCue(-4.0f, 1.0f), 0.25f);
  EXPECT_EQ(plug_oTU1::DepthCue(3.0f, -6.0f), 2.0f);
}

TEST_F(TunnelFixture, DrawsOnlyInPassOneAndRendersItsChildrenThere) {
  // A loadable image makes UpdateSettings succeed, and keyed widths make each rebuild visible
  // through the vertices.
  k.AddResource("wall.gif");
  SetText(tube, plug_oTU1::kTextureParameter, "wall.gif");
  ASSERT_TRUE(tube->UpdateSettings());
  k.Add("oREC", "inside", tube);
  SetKeys(tube, plug_oTU1::kWidth, {Key{0.0f, 1.0f}, Key{1.0f, 3.0f}, Key{3.0f, 2.0f}});
  // Pass 3, subpass 1 builds the mesh once before the loop.
  Render(3, 1);  // makes the mesh
  for (int pass = 1; pass <= 3; ++pass)
    for (int sub = 0; sub <= 1; ++sub) {
      RenderLog().clear();
      r.Clear();
      // At t = 1.5 in every pass and subpass, vertex 55 is segment 5 ring 0, and its x must be
      // sin(5 / 20 * 6.28) times the width at 1.5. So the mesh is rebuilt even in passes that draw
      // nothing.
      Render(pass, sub, 1.5f);
      // Rebuilt in every pass, at the local time.
      EXPECT_FLOAT_EQ(Mesh().vertices[5 * 11][0],
                      static_cast<float>(std::sin(5 / 20.0 * 6.28f) *
                                         tube->m_pChannels[plug_oTU1::kWidth]->GetValue(1.5f)));
      if (pass != 1) {
        EXPECT_TRUE(r.draws.empty());
        EXPECT_TRUE(RenderLog().empty());
        EXPECT_EQ(r.calls.size(), 4u);  // its own transform only
        continue;
      }
      // In pass 1, after the four transform calls: stage 0 is set, stages 1 to 3 are cleared, the
      // mesh is drawn with the current subpass, stage 0 is cleared, and then come the child's push
      // and pop.
      const std::vector<std::string> tail(r.calls.begin() + 4, r.calls.end());
      EXPECT_EQ(tail, (std::vector<std::string>{
                          "SetTextureStage(0,flags=0)", "ClearTextureStage(1)",
                          "ClearTextureStage(2)", "ClearTextureStage(3)",
                          "DrawMeshBuffer(1," + std::to_string(sub) + ")",
                          "ClearTextureStage(0)", "PushMatrix()", "PopMatrix()"}));
      // The context as it came, the tunnel's texture object on unit 0.
      EXPECT_EQ(r.draws[0].ctx.m_fLocalTime, 1.5f);
      EXPECT_EQ(r.draws[0].ctx.m_iRenderFlags, 0x50);
      EXPECT_EQ(r.draws[0].stages[0].m_pTexture, tube->m_pTexture);
      EXPECT_EQ(r.draws[0].stages[0].m_uTextureId, nullptr);
      EXPECT_EQ(r.draws[0].stages[0].m_iValue, 255);
      EXPECT_EQ(RenderLog().size(), 1u);
    }
}

TEST_F(TunnelFixture, WithoutAMeshBufferItStillRendersItsChildrenInPassOne) {
  // With no mesh buffer handed out, nothing is drawn. Pass 1 still renders the child once, and
  // pass 2 does not render it.
  r.giveMeshBuffers = false;
  k.Add("oREC", "inside", tube);
  Render(1, 1);
  Render(2, 0);
  EXPECT_TRUE(r.draws.empty());
  EXPECT_EQ(RenderLog().size(), 1u);
}

TEST_F(TunnelFixture, TakesItsTextureAsThePlaneDoes) {
  // A sound resource is refused and leaves no texture object. A missing image is refused too, but
  // it leaves a texture object whose id is kNoTexture.
  k.AddResource("song.mp3");
  SetText(tube, plug_oTU1::kTextureParameter, "song.mp3");
  EXPECT_FALSE(tube->UpdateSettings());
  EXPECT_EQ(tube->m_pTexture, nullptr);
  SetText(tube, plug_oTU1::kTextureParameter, "gone.gif");
  EXPECT_FALSE(tube->UpdateSettings());
  ASSERT_NE(tube->m_pTexture, nullptr);
  EXPECT_EQ(tube->m_pTexture->GetTextureId(), kNoTexture);
}

// Slot 52 holds no channel, the U offset defaults to 1, and parameter 32 is named 'Plane Texture'.
TEST(Tunnel, DescribesItself) {
  ObjectKernel k;
  BasePlugin* tube = k.Add("oTU1", "tube");
  EXPECT_STREQ(tube->Description(), "Tunnel: Type 1");
  EXPECT_EQ(tube->m_pChannels[52], nullptr);
  EXPECT_STREQ(tube->m_pChannels[plug_oTU1::kSharpness]->m_szName, "Rings sharpness");
  EXPECT_EQ(tube->m_pChannels[plug_oTU1::kUOffset]->GetValue(0.0f), 1.0f);
  EXPECT_STREQ(tube->m_pParameters[32]->m_szName, "Plane Texture");
}

}  // namespace
