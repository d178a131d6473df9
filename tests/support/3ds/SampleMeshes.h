#pragma once
// Meshes written by the tests, the fuzz seeds and the benchmark.
#include "tests/support/3ds/Writer3ds.h"

namespace writer3ds {

// Vertex i of the box sits at local (x, y, z) = (bit 0, bit 1, bit 2 of i,
// each 0 -> -1 and 1 -> +1).
Vec3 BoxLocalCorner(int i);
// The local axes of the box: X = (0, 1, 0), Y = (-1, 0, 0), Z = (0, 0, 1),
// origin (10, 20, 30); its file positions are the local corners times them.
Axes BoxAxes();
// "Box01": 8 vertices, 12 faces wound counter-clockwise seen from outside
// (faces 2j and 2j + 1 form side j: +z, -z, +x, -x, +y, -y); the first six
// faces flat (smoothing 0), the others in group 0x10; texture coordinates
// u = 0.25 + 0.5 * bit 0, v = 0.125 + 0.75 * bit 1; material "BoxMat".
Mesh BoxMesh();
// The box as a whole file.
Bytes BoxFile();

// A rippled grid of cols x rows quads (two faces each), all smoothed, with
// texture coordinates and local axes, named name.
Mesh GridMesh(int cols, int rows, const std::string& name);

}  // namespace writer3ds
