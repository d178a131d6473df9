#pragma once
// Writes 3DS files: a tree of chunks, each a 6-byte header (u16 id, u32
// length including the header), its own data and its sub-chunks, all
// little-endian. Lengths are computed unless a chunk overrides its length
// field, which is how damaged files are made.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writer3ds {

using Bytes = std::vector<uint8_t>;

struct Chunk {
  uint16_t id = 0;
  Bytes data;                      // the chunk's own data, before its sub-chunks
  std::vector<Chunk> children;
  std::optional<uint32_t> length;  // written in place of the true length
};

// Appends the chunk, its data and its sub-chunks to out.
void Append(Bytes& out, const Chunk& chunk);
Bytes Serialize(const Chunk& chunk);
// Size of the chunk as written: header, data and sub-chunks.
uint32_t TrueLength(const Chunk& chunk);

// Little-endian values appended to a byte string.
void PutU16(Bytes& out, uint16_t v);
void PutU32(Bytes& out, uint32_t v);
void PutF32(Bytes& out, float v);
// The text and its terminating zero byte.
void PutText(Bytes& out, const std::string& text);

using Vec3 = std::array<float, 3>;
using Tri = std::array<uint16_t, 3>;
using Uv = std::array<float, 2>;
// X axis, Y axis, Z axis, origin.
using Axes = std::array<Vec3, 4>;

// The chunks the player reads.
Chunk MainChunk(std::vector<Chunk> children);                          // 0x4D4D
Chunk EditorChunk(std::vector<Chunk> children);                        // 0x3D3D
Chunk NamedObjectChunk(const std::string& name, std::vector<Chunk> children);  // 0x4000
Chunk TriMeshChunk(std::vector<Chunk> children);                       // 0x4100
Chunk VertexListChunk(const std::vector<Vec3>& vertices);              // 0x4110
// Face flags are written as 7.
Chunk FaceListChunk(const std::vector<Tri>& faces, std::vector<Chunk> children = {});  // 0x4120
Chunk FaceMaterialChunk(const std::string& name);                      // 0x4130
Chunk TexCoordChunk(const std::vector<Uv>& uv);                        // 0x4140
Chunk SmoothingChunk(const std::vector<uint32_t>& groups);             // 0x4150
Chunk LocalAxesChunk(const Axes& axes);                                // 0x4160
// Any other chunk: an id the player skips, with some data.
Chunk OpaqueChunk(uint16_t id, const Bytes& data);

// One triangle mesh of a named object.
struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Tri> faces;
  std::vector<uint32_t> smoothing;   // none written when empty
  std::vector<Uv> uv;                // none written when empty
  std::optional<Axes> axes;          // none written when absent
  std::string material;              // none written when empty
};

// The named object's chunk: vertices, faces (material, smoothing), mapping
// coordinates, local axes, in that order.
Chunk MeshObjectChunk(const Mesh& mesh);
// A whole file: main, editor, then one named object per mesh.
Bytes MeshFile(const std::vector<Mesh>& meshes);

}  // namespace writer3ds
