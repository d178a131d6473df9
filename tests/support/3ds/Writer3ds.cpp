/*
 * Builds 3DS test files as trees of Chunk values and serializes them depth first as little-endian
 * bytes. The chunk factories fill each chunk's own data with the Put helpers. MeshObjectChunk
 * nests those chunks under a named object, and MeshFile wraps every object in the main and editor
 * chunks before Serialize writes the tree. Each length field comes from TrueLength unless the
 * chunk carries its own value.
 */
#include "tests/support/3ds/Writer3ds.h"

#include <cstring>
#include <utility>

namespace writer3ds {

// Adds the 6-byte header, the chunk's own data and, recursively, the full size of each child. A
// child's override is ignored here, so the parent's length stays the real byte count even when a
// child writes a false one. Example: 4 data bytes and one empty child give 6 + 4 + 6 = 16.
uint32_t TrueLength(const Chunk& chunk) {
  uint32_t n = 6 + static_cast<uint32_t>(chunk.data.size());
  for (const Chunk& c : chunk.children) n += TrueLength(c);
  return n;
}

void Append(Bytes& out, const Chunk& chunk) {
  PutU16(out, chunk.id);
  // The optional is tested for presence, not for its value, so an override of 0 is still written.
  PutU32(out, chunk.length ? *chunk.length : TrueLength(chunk));
  out.insert(out.end(), chunk.data.begin(), chunk.data.end());
  for (const Chunk& c : chunk.children) Append(out, c);
}

Bytes Serialize(const Chunk& chunk) {
  Bytes out;
  Append(out, chunk);
  return out;
}

void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(Bytes& out, uint32_t v) {
  // The lowest byte comes first, so 0x11223344 comes out as 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutF32(Bytes& out, float v) {
  uint32_t bits;
  // memcpy takes the float's bit pattern without breaking aliasing rules, and the bytes then
  // follow the u32 byte order.
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, bits);
}

void PutText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

namespace {

Chunk Make(uint16_t id, Bytes data, std::vector<Chunk> children = {}) {
  Chunk c;
  c.id = id;
  c.data = std::move(data);
  c.children = std::move(children);
  return c;
}

}  // namespace

Chunk MainChunk(std::vector<Chunk> children) { return Make(0x4D4D, {}, std::move(children)); }
Chunk EditorChunk(std::vector<Chunk> children) { return Make(0x3D3D, {}, std::move(children)); }
Chunk TriMeshChunk(std::vector<Chunk> children) { return Make(0x4100, {}, std::move(children)); }

Chunk NamedObjectChunk(const std::string& name, std::vector<Chunk> children) {
  Bytes data;
  PutText(data, name);
  return Make(0x4000, std::move(data), std::move(children));
}

Chunk VertexListChunk(const std::vector<Vec3>& vertices) {
  Bytes data;
  // Each vertex then adds three floats, so n vertices make 2 + 12n bytes of data.
  PutU16(data, static_cast<uint16_t>(vertices.size()));
  for (const Vec3& v : vertices)
    for (float c : v) PutF32(data, c);
  return Make(0x4110, std::move(data));
}

Chunk FaceListChunk(const std::vector<Tri>& faces, std::vector<Chunk> children) {
  Bytes data;
  PutU16(data, static_cast<uint16_t>(faces.size()));
  for (const Tri& f : faces) {
    // Each face takes four u16 values, its three vertex indices and then the flags, so a face list
    // is 2 + 8n bytes.
    for (uint16_t i : f) PutU16(data, i);
    PutU16(data, 7);
  }
  return Make(0x4120, std::move(data), std::move(children));
}

Chunk FaceMaterialChunk(const std::string& name) {
  Bytes data;
  PutText(data, name);
  PutU16(data, 0);  // no faces listed: the player reads the name only
  return Make(0x4130, std::move(data));
}

Chunk TexCoordChunk(const std::vector<Uv>& uv) {
  Bytes data;
  PutU16(data, static_cast<uint16_t>(uv.size()));
  for (const Uv& p : uv) {
    PutF32(data, p[0]);
    PutF32(data, p[1]);
  }
  return Make(0x4140, std::move(data));
}

Chunk SmoothingChunk(const std::vector<uint32_t>& groups) {
  Bytes data;
  // No count is written before the entries: the data is just one u32 per entry.
  for (uint32_t g : groups) PutU32(data, g);
  return Make(0x4150, std::move(data));
}

Chunk LocalAxesChunk(const Axes& axes) {
  Bytes data;
  for (const Vec3& row : axes)
    for (float c : row) PutF32(data, c);
  return Make(0x4160, std::move(data));
}

Chunk OpaqueChunk(uint16_t id, const Bytes& data) { return Make(id, data); }

Chunk MeshObjectChunk(const Mesh& mesh) {
  std::vector<Chunk> faceChildren;
  // Material and smoothing become sub-chunks of the face list, so they are written after the face
  // data rather than beside it.
  if (!mesh.material.empty()) faceChildren.push_back(FaceMaterialChunk(mesh.material));
  if (!mesh.smoothing.empty()) faceChildren.push_back(SmoothingChunk(mesh.smoothing));
  std::vector<Chunk> parts;
  parts.push_back(VertexListChunk(mesh.vertices));
  parts.push_back(FaceListChunk(mesh.faces, std::move(faceChildren)));
  if (!mesh.uv.empty()) parts.push_back(TexCoordChunk(mesh.uv));
  if (mesh.axes) parts.push_back(LocalAxesChunk(*mesh.axes));
  return NamedObjectChunk(mesh.name, {TriMeshChunk(std::move(parts))});
}

Bytes MeshFile(const std::vector<Mesh>& meshes) {
  std::vector<Chunk> objects;
  for (const Mesh& m : meshes) objects.push_back(MeshObjectChunk(m));
  // One main chunk holds one editor chunk, which holds the objects in the order of meshes.
  return Serialize(MainChunk({EditorChunk(std::move(objects))}));
}

}  // namespace writer3ds
