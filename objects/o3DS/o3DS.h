#pragma once
// The 3DS mesh object: one triangle mesh read from a 3DS file held as a
// resource, drawn in pass 1 with up to four texture maps.
#include <cstdint>

#include "kernel/BasePlugin.h"
#include "kernel/TextureStage.h"
#include "objects/o3DS/MeshRecords.h"

class BaseFile;
class BaseMeshBuffer;

// Parameter slots.
enum o3DSParameter {
  Param3dsFile = 48,        // "Imported 3DS file"
  Param3dsObjectName = 49,  // "Imported 3DS object name"
  ParamDiffuseMap = 50,     // "Diffusemap", stage 0
  ParamReflectionMap = 51,  // "Reflectionmap", stage 1
  ParamOpacityMap = 52,     // "Opacitymap", stage 3
  ParamBumpMap = 53,        // "Bumpmap", stage 2
};

class o3DS : public BasePlugin {
 public:
  explicit o3DS(const char* name);
  ~o3DS() override;
  o3DS(const o3DS&) = delete;
  o3DS& operator=(const o3DS&) = delete;

  bool Init() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  const char* Description() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  // The walk over m_pFile: vertex and face arrays, normals, material name
  // and local matrix of the triangle meshes it reads.
  void ReadMesh3ds();
  // Fills mesh with the arrays read, positions transformed by the local
  // matrix; faces that name no vertex are left out.
  void BuildMesh(BaseMeshBuffer* mesh);
  // Frees the vertex and face arrays; both counts become 0.
  void ReleaseArrays();

  // Reading operations, each entered right behind its chunk's header; the
  // limits are the ends of the chunks they parse.
  void ParseMain(int64_t limit);
  void ParseEditor(int64_t limit);
  void ParseNamedObject(int64_t limit);
  void ParseTriMesh(int64_t limit);
  void ReadVertices();
  void ReadFaces(int64_t limit);
  void ReadTexCoords();
  void ReadLocalMatrix();

  BaseMeshBuffer* m_pMeshBuffer;
  TextureStage m_Stages[4];
  char m_szMaterial[64];
  MeshVertex* m_pVertices;
  MeshFace* m_pFaces;
  int m_iNumVertices;
  int m_iNumFaces;
  float m_fPivot[3];
  float m_fLocalMatrix[4][4];
  BaseFile* m_pFile;
  char m_szObjectName[64];

 private:
  const char* ParameterText(int slot) const;
  // Records of recordBytes each that lie whole between the stream's
  // position and the end of the data, at most wanted.
  int RecordsInData(int wanted, int recordBytes);
  void LoadMaps();
  void ReleaseTextures();
};
