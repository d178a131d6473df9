/*
 * Builds the sample meshes declared in the header. The box is made by mapping each local ±1 corner
 * through its axes and splitting each side into two faces. The grid is made by sampling a
 * sine-cosine ripple over integer points and splitting each quad along one diagonal.
 */
#include "tests/support/3ds/SampleMeshes.h"

#include <cmath>

namespace writer3ds {

Vec3 BoxLocalCorner(int i) {
  return {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
}

Axes BoxAxes() { return {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30}}}; }

Mesh BoxMesh() {
  Mesh m;
  m.name = "Box01";
  const Axes axes = BoxAxes();
  for (int i = 0; i < 8; ++i) {
    const Vec3 l = BoxLocalCorner(i);
    Vec3 w;
    for (int k = 0; k < 3; ++k)
      w[k] = l[0] * axes[0][k] + l[1] * axes[1][k] + l[2] * axes[2][k] + axes[3][k];
    m.vertices.push_back(w);
    m.uv.push_back({0.25f + 0.5f * (i & 1), 0.125f + 0.75f * ((i >> 1) & 1)});
  }
  // Sides +z, -z, +x, -x, +y, -y, each counter-clockwise seen from outside.
  const int quads[6][4] = {{4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  for (const auto& q : quads) {
    m.faces.push_back({uint16_t(q[0]), uint16_t(q[1]), uint16_t(q[2])});
    // Splits quad (q0, q1, q2, q3) along q0-q2 and keeps its winding in both halves.
    m.faces.push_back({uint16_t(q[0]), uint16_t(q[2]), uint16_t(q[3])});
  }
  for (int j = 0; j < 12; ++j) m.smoothing.push_back(j < 6 ? 0u : 0x10u);
  m.axes = axes;
  m.material = "BoxMat";
  return m;
}

Bytes BoxFile() { return MeshFile({BoxMesh()}); }

Mesh GridMesh(int cols, int rows, const std::string& name) {
  Mesh m;
  m.name = name;
  for (int y = 0; y <= rows; ++y) {
    for (int x = 0; x <= cols; ++x) {
      const float z = 0.5f * std::sin(0.3f * x) * std::cos(0.2f * y);
      m.vertices.push_back({float(x), float(y), z});
      m.uv.push_back({float(x) / float(cols), float(y) / float(rows)});
    }
  }
  const int stride = cols + 1;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      // The grid is row-major, so a is the quad's first vertex, b its right neighbour, c the
      // vertex in the next row and d the diagonal one; both faces share the a-d diagonal.
      const uint16_t a = uint16_t(y * stride + x), b = uint16_t(a + 1);
      const uint16_t c = uint16_t(a + stride), d = uint16_t(c + 1);
      m.faces.push_back({a, b, d});
      m.faces.push_back({a, d, c});
    }
  }
  m.smoothing.assign(m.faces.size(), 1u);
  m.axes = Axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {float(cols) / 2, float(rows) / 2, 0}}};
  m.material = "Grid";
  return m;
}

}  // namespace writer3ds
