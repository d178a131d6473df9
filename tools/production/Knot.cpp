// The chrome scene's mesh: a (2, 3) torus knot as a tube, written by our
// 3DS writer.
#include <cmath>

#include "tests/support/3ds/Writer3ds.h"
#include "tools/production/Assets.h"

namespace production {

namespace {

using writer3ds::Vec3;

// The distance from the z axis swings between 0.7 and 1.7 three times while the angle goes round
// twice, and the height follows the same three swings. t = 0 gives (1.7, 0, 0), and the curve
// closes at t = 2π.
Vec3 KnotPoint(double t) {
  // p = 2 turns around the axis, q = 3 through the hole.
  const double r = 1.2 + 0.5 * std::cos(3 * t);
  return {static_cast<float>(r * std::cos(2 * t)), static_cast<float>(r * std::sin(2 * t)),
          static_cast<float>(0.5 * std::sin(3 * t))};
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 Unit(const Vec3& a) {
  const float n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
}

}  // namespace

Bytes KnotMesh() {
  constexpr int kAlong = 128, kAround = 10;
  constexpr double kTube = 0.28, kTwoPi = 6.283185307179586;
  writer3ds::Mesh mesh;
  mesh.name = "Knot";
  mesh.material = "Chrome";
  // One extra ring and column repeat the first, so mapping coordinates run
  // on across the seams.
  for (int i = 0; i <= kAlong; ++i) {
    const double t = kTwoPi * i / kAlong;
    const Vec3 p = KnotPoint(t);
    // The tangent is a central difference over ±0.001 in t. side and up complete a frame around
    // it, with side kept level by crossing with world z.
    const Vec3 tangent = Unit(Sub(KnotPoint(t + 0.001), KnotPoint(t - 0.001)));
    const Vec3 side = Unit(Cross(tangent, Vec3{0, 0, 1}));
    const Vec3 up = Cross(side, tangent);
    for (int j = 0; j <= kAround; ++j) {
      const double a = kTwoPi * j / kAround;
      const float c = static_cast<float>(std::cos(a) * kTube), s = static_cast<float>(std::sin(a) * kTube);
      // Each tube vertex sits kTube = 0.28 from the curve point, at angle a in the side-up plane.
      mesh.vertices.push_back({p[0] + side[0] * c + up[0] * s, p[1] + side[1] * c + up[1] * s,
                               p[2] + side[2] * c + up[2] * s});
      // u runs from 0 to 8 along the knot, so the texture repeats eight times along it; v runs
      // from 0 to 1 around the tube.
      mesh.uv.push_back({static_cast<float>(8.0 * i / kAlong), static_cast<float>(1.0 * j / kAround)});
    }
  }
  const int row = kAround + 1;
  for (int i = 0; i < kAlong; ++i)
    for (int j = 0; j < kAround; ++j) {
      // Vertex (i, j) is at index i * 11 + j. The 129 rings of 11 vertices give 1419 in all, which
      // fits in uint16_t. Each quad to the next ring becomes two triangles, 2560 faces in total.
      const uint16_t a = static_cast<uint16_t>(i * row + j), b = static_cast<uint16_t>(a + row);
      mesh.faces.push_back({a, b, static_cast<uint16_t>(b + 1)});
      mesh.faces.push_back({a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1)});
      // One smoothing entry is pushed per face, all with the same value.
      mesh.smoothing.push_back(1);
      mesh.smoothing.push_back(1);
    }
  return writer3ds::MeshFile({mesh});
}

}  // namespace production
