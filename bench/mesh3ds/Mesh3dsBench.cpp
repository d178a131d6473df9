// Loading a 3DS file of 100,000 faces (two grids of 50,000, the most a
// 16-bit face count allows being 65,535), reported as faces per second:
// our walk with its normals, the walk plus the mesh build, and lib3ds
// reading the same bytes from memory as the reference.
#include <benchmark/benchmark.h>

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/mesh.h>

#include <cstring>
#include <vector>

#include "kernel/BaseFile.h"
#include "objects/o3DS/o3DS.h"
#include "renderer/MeshBuffer.h"
#include "tests/support/3ds/SampleMeshes.h"

using namespace writer3ds;

namespace {

constexpr int kCols = 250;
constexpr int kRows = 100;
constexpr int kFacesPerGrid = 2 * kCols * kRows;
constexpr int kFaces = 2 * kFacesPerGrid;

const Bytes& File() {
  static const Bytes bytes = MeshFile({GridMesh(kCols, kRows, "Grid"), GridMesh(kCols, kRows, "Grid")});
  return bytes;
}

void Report(benchmark::State& state) {
  state.counters["faces_per_second"] = benchmark::Counter(
      static_cast<double>(kFaces) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["file_KB"] = static_cast<double>(File().size()) / 1024.0;
}

o3DS* Reader() {
  static o3DS* object = [] {
    o3DS* o = new o3DS("bench");
    std::strcpy(o->m_szObjectName, "Grid");
    return o;
  }();
  return object;
}

// Both grids read, each with its normals; the second one stays.
void BM_Read(benchmark::State& state) {
  const Bytes& bytes = File();
  o3DS* o = Reader();
  for (auto _ : state) {
    BaseFile file(bytes.data(), static_cast<int>(bytes.size()));
    o->m_pFile = &file;
    o->ReadMesh3ds();
    o->m_pFile = nullptr;
    benchmark::DoNotOptimize(o->m_pFaces);
  }
  if (o->m_iNumFaces != kFacesPerGrid) state.SkipWithError("mesh not read");
  Report(state);
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

// The settings update's work: the walk, then the renderer's mesh buffer
// filled from the last grid.
void BM_ReadAndBuild(benchmark::State& state) {
  const Bytes& bytes = File();
  o3DS* o = Reader();
  for (auto _ : state) {
    BaseFile file(bytes.data(), static_cast<int>(bytes.size()));
    o->m_pFile = &file;
    o->ReadMesh3ds();
    o->m_pFile = nullptr;
    MeshBuffer mesh;
    o->BuildMesh(&mesh);
    benchmark::DoNotOptimize(mesh.m_pFaceNormals.get());
  }
  Report(state);
}
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond);

// lib3ds over the same bytes in memory.
struct MemoryStream {
  const Bytes* bytes;
  long position;
};

Lib3dsBool StreamError(void*) { return LIB3DS_FALSE; }
long StreamSeek(void* self, long offset, Lib3dsIoSeek origin) {
  MemoryStream* s = static_cast<MemoryStream*>(self);
  const long size = static_cast<long>(s->bytes->size());
  long to = origin == LIB3DS_SEEK_SET ? offset : origin == LIB3DS_SEEK_CUR ? s->position + offset : size + offset;
  if (to < 0 || to > size) return -1;
  s->position = to;
  return 0;
}
long StreamTell(void* self) { return static_cast<MemoryStream*>(self)->position; }
size_t StreamRead(void* self, void* buffer, size_t size) {
  MemoryStream* s = static_cast<MemoryStream*>(self);
  const size_t left = s->bytes->size() - static_cast<size_t>(s->position);
  const size_t n = size < left ? size : left;
  std::memcpy(buffer, s->bytes->data() + s->position, n);
  s->position += static_cast<long>(n);
  return n;
}
size_t StreamWrite(void*, const void*, size_t) { return 0; }

Lib3dsFile* Lib3dsRead(const Bytes& bytes) {
  MemoryStream stream{&bytes, 0};
  Lib3dsIo* io = lib3ds_io_new(&stream, StreamError, StreamSeek, StreamTell, StreamRead, StreamWrite);
  Lib3dsFile* file = lib3ds_file_new();
  if (!lib3ds_file_read(file, io)) {
    lib3ds_file_free(file);
    file = nullptr;
  }
  lib3ds_io_free(io);
  return file;
}

int Lib3dsFaces(Lib3dsFile* file) {
  int faces = 0;
  for (Lib3dsMesh* m = file->meshes; m; m = m->next) faces += static_cast<int>(m->faces);
  return faces;
}

void BM_Lib3dsRead(benchmark::State& state) {
  const Bytes& bytes = File();
  int faces = 0;
  for (auto _ : state) {
    Lib3dsFile* file = Lib3dsRead(bytes);
    if (!file) {
      state.SkipWithError("lib3ds did not read the file");
      break;
    }
    faces = Lib3dsFaces(file);
    lib3ds_file_free(file);
  }
  if (faces != kFaces) state.SkipWithError("lib3ds read another face count");
  Report(state);
}
BENCHMARK(BM_Lib3dsRead)->Unit(benchmark::kMillisecond);

// lib3ds reading and computing its own normals, for comparison with ours.
void BM_Lib3dsReadAndNormals(benchmark::State& state) {
  const Bytes& bytes = File();
  std::vector<Lib3dsVector> normals(3 * kFacesPerGrid);
  for (auto _ : state) {
    Lib3dsFile* file = Lib3dsRead(bytes);
    if (!file) {
      state.SkipWithError("lib3ds did not read the file");
      break;
    }
    for (Lib3dsMesh* m = file->meshes; m; m = m->next) lib3ds_mesh_calculate_normals(m, normals.data());
    benchmark::DoNotOptimize(normals.data());
    lib3ds_file_free(file);
  }
  Report(state);
}
BENCHMARK(BM_Lib3dsReadAndNormals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
