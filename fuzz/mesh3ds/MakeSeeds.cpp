// Writes the seed files of the 3DS fuzz target into the folder given: the
// box, a small grid, the box with a mesh straight in the editor chunk and
// with unknown chunks between the known ones.
#include <cstdio>
#include <string>

#include "fuzz/SeedFile.h"
#include "tests/support/3ds/SampleMeshes.h"

using namespace writer3ds;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const Mesh box = BoxMesh();
  Mesh grid = GridMesh(6, 4, "Box01");
  const Chunk boxObject = MeshObjectChunk(box);
  const Chunk direct = boxObject.children[0];
  const Bytes junk = {1, 2, 3, 4, 5, 6, 7};
  Chunk mixed = boxObject;
  mixed.children.insert(mixed.children.begin(), OpaqueChunk(0x4010, junk));
  const bool ok =
      WriteSeed(dir, "box.3ds", BoxFile()) && WriteSeed(dir, "grid.3ds", MeshFile({grid})) &&
      WriteSeed(dir, "two.3ds", MeshFile({grid, box})) &&
      WriteSeed(dir, "direct.3ds", Serialize(MainChunk({EditorChunk({direct})}))) &&
      WriteSeed(dir, "mixed.3ds",
                Serialize(MainChunk({OpaqueChunk(0x0002, junk), EditorChunk({mixed})})));
  return ok ? 0 : 1;
}
