#include "objects/o3DS/o3DS.h"

#include <cstring>
#include <new>

#include "kernel/BaseFile.h"
#include "kernel/BaseMeshBuffer.h"
#include "kernel/BaseParameter.h"
#include "kernel/BaseRenderer.h"
#include "kernel/BaseResource.h"
#include "kernel/BaseTexture.h"
#include "kernel/DebugLog.h"
#include "kernel/FaceRecord.h"
#include "kernel/Kernel.h"
#include "kernel/Text.h"

namespace {

struct MapSlot {
  int parameter;
  int stage;
  int flags;
};

// In the order the maps are loaded.
constexpr MapSlot kMaps[4] = {
    {ParamDiffuseMap, 0, StageModulate},
    {ParamReflectionMap, 1, StageAdd | StageSphereMap},
    {ParamBumpMap, 2, StageModulate2},
    {ParamOpacityMap, 3, StageModulate2},
};

void SetIdentity(float m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

}  // namespace

extern "C" void CreateClass_o3DS(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new o3DS("dummy"));
}

o3DS::o3DS(const char* name)
    : BasePlugin(name), m_pMeshBuffer(nullptr), m_Stages(), m_szMaterial(), m_pVertices(nullptr),
      m_pFaces(nullptr), m_iNumVertices(0), m_iNumFaces(0), m_fPivot(), m_fLocalMatrix(),
      m_pFile(nullptr), m_szObjectName() {
  DebugLog("plug_o3DS '%s' created.\n", name);
  SetIdentity(m_fLocalMatrix);
  m_pParameters[Param3dsFile] = new BaseParameter("Imported 3DS file", ParamResourceName, "");
  m_pParameters[Param3dsObjectName] = new BaseParameter("Imported 3DS object name", ParamText, "");
  m_pParameters[ParamDiffuseMap] = new BaseParameter("Diffusemap", ParamResourceName, "");
  m_pParameters[ParamReflectionMap] = new BaseParameter("Reflectionmap", ParamResourceName, "");
  m_pParameters[ParamOpacityMap] = new BaseParameter("Opacitymap", ParamResourceName, "");
  m_pParameters[ParamBumpMap] = new BaseParameter("Bumpmap", ParamResourceName, "");
}

// The object owns what it built; the player never destroys it, but tests
// and tools do.
o3DS::~o3DS() {
  delete m_pMeshBuffer;
  ReleaseArrays();
  delete m_pFile;
  ReleaseTextures();
}

ClassCode o3DS::ClassId() { return StringToId("o3DS"); }
const char* o3DS::Description() { return "3DS Mesh Object"; }
bool o3DS::Load(Kernel*, FileIO*) { return true; }
bool o3DS::Save(Kernel*, FileIO*) { return true; }
BasePlugin* o3DS::Create(const char* name) { return new (std::nothrow) o3DS(name); }

bool o3DS::Init() {
  DebugLog("plug_o3DS Init.\n");
  delete m_pMeshBuffer;
  m_pMeshBuffer = nullptr;
  ReleaseArrays();
  return true;
}

void o3DS::ReleaseArrays() {
  delete[] m_pVertices;
  delete[] m_pFaces;
  m_pVertices = nullptr;
  m_pFaces = nullptr;
  m_iNumVertices = 0;
  m_iNumFaces = 0;
}

void o3DS::ReleaseTextures() {
  for (TextureStage& stage : m_Stages) {
    if (!stage.m_pTexture) continue;
    stage.m_pTexture->Deinit();
    delete stage.m_pTexture;
    stage.m_pTexture = nullptr;
  }
}

const char* o3DS::ParameterText(int slot) const {
  const BaseParameter* p = m_pParameters[slot];
  const char* text = p ? p->Text() : nullptr;
  return text ? text : "";
}

bool o3DS::UpdateSettings() {
  DebugLog("o3DS::UpdateSettings()\n");
  // Whatever an earlier update built is dropped; the local matrix stays.
  delete m_pMeshBuffer;
  m_pMeshBuffer = nullptr;
  ReleaseArrays();
  delete m_pFile;
  m_pFile = nullptr;

  CopyText(m_szObjectName, sizeof m_szObjectName, ParameterText(Param3dsObjectName));
  DebugLog("\t'%s' / '%s'\n", ParameterText(Param3dsFile), m_szObjectName);
  BaseResource* resource = m_pKernel ? m_pKernel->FindResourceByName(ParameterText(Param3dsFile)) : nullptr;
  if (!resource) return false;
  m_pFile = resource->GetFileReader();
  if (!m_pFile) return false;
  ReadMesh3ds();

  BaseRenderer* renderer = m_pKernel->m_pRenderer;
  m_pMeshBuffer = renderer ? renderer->CreateMeshBuffer() : nullptr;
  DebugLog("o3DS: m_pMeshBuffer == NULL (%X)\n", AddressBits(m_pMeshBuffer));
  if (m_pMeshBuffer) BuildMesh(m_pMeshBuffer);
  LoadMaps();
  return true;
}

void o3DS::BuildMesh(BaseMeshBuffer* mesh) {
  mesh->BeginUpdate();
  DebugLog(">>> Pivot point [%f, %f, %f]\n", double{m_fPivot[0]}, double{m_fPivot[1]},
           double{m_fPivot[2]});
  const int v = m_iNumVertices;
  // A face that named no vertex when read, or whose vertices a later, shorter
  // list took away, draws nothing and is left out.
  auto drawn = [v](const MeshFace& f) { return f.m_bValid && f.m_a < v && f.m_b < v && f.m_c < v; };
  int faces = 0;
  for (int j = 0; j < m_iNumFaces; ++j) faces += drawn(m_pFaces[j]) ? 1 : 0;
  mesh->AllocVertices(v);
  mesh->AllocFaces(faces);
  mesh->SetNumVertices(v);
  mesh->SetNumFaces(faces);

  // Row vector times the matrix; its fourth column is not used. Formed in
  // double and rounded once when stored.
  const float(&l)[4][4] = m_fLocalMatrix;
  for (int i = 0; i < v; ++i) {
    const Vector3& p = m_pVertices[i].m_vPosition;
    const double x = p.x, y = p.y, z = p.z;
    mesh->SetVertex(i, static_cast<float>(x * l[0][0] + y * l[1][0] + z * l[2][0] + l[3][0]),
                    static_cast<float>(x * l[0][1] + y * l[1][1] + z * l[2][1] + l[3][1]),
                    static_cast<float>(x * l[0][2] + y * l[1][2] + z * l[2][2] + l[3][2]));
  }

  // Every corner white and opaque in layers 0 to 3, with the normals as
  // computed from the positions read (they are not transformed).
  FaceRecord record = {};
  for (int j = 0, k = 0; j < m_iNumFaces; ++j) {
    const MeshFace& f = m_pFaces[j];
    if (!drawn(f)) continue;
    const int corners[3] = {f.m_a, f.m_b, f.m_c};
    for (int c = 0; c < 3; ++c) {
      record.m_iVertex[c] = corners[c];
      const Vector3& uv = m_pVertices[corners[c]].m_vTexCoord;
      const Vector3& n = f.m_vCorner[c];
      for (int layer = 0; layer < 4; ++layer) {
        CornerLayer& out = record.m_Layers[c][layer];
        for (float& channel : out.m_fColor) channel = 1.0f;
        out.m_fUV[0] = uv.x;
        out.m_fUV[1] = uv.y;
        out.m_fNormal[0] = n.x;
        out.m_fNormal[1] = n.y;
        out.m_fNormal[2] = n.z;
      }
    }
    mesh->SetFace(k++, &record);
  }
  mesh->EndUpdate();
}

void o3DS::LoadMaps() {
  BaseResource* found[4] = {};
  for (int k = 0; k < 4; ++k) {
    const char* name = ParameterText(kMaps[k].parameter);
    // A single character (a lone space, say) names no map.
    if (std::strlen(name) > 1 && m_pKernel) found[k] = m_pKernel->FindResourceByName(name);
  }
  ReleaseTextures();
  for (int k = 0; k < 4; ++k) {
    BaseTexture* texture = nullptr;
    if (found[k]) {
      BasePlugin* object = m_pKernel->CreateByExtension(ParameterText(kMaps[k].parameter));
      // The fallback to a music class must not be taken for a texture.
      if (object && object->Kind() == KindTexture) {
        texture = static_cast<BaseTexture*>(object);
        texture->LoadTexture(found[k]);
        texture->UpdateSettings();
      } else {
        delete object;
      }
    }
    TextureStage& stage = m_Stages[kMaps[k].stage];
    stage.m_iFlags = kMaps[k].flags;
    stage.m_iValue = 255;
    stage.m_pTexture = texture;
    stage.m_uTextureId = nullptr;
  }
}

void o3DS::Render(const RenderContext* ctx) {
  ApplyTransform(ctx);
  if (!m_pMeshBuffer) {
    DebugLog("o3DS: m_pMeshBuffer == NULL\n");
  } else if (ctx && ctx->m_iPass == 1 && ctx->m_pRenderer) {
    // The renderer draws only in the subpass of the blend type, so the mesh
    // shows once although this runs in both subpasses.
    BaseRenderer* r = ctx->m_pRenderer;
    for (int unit = 0; unit < 4; ++unit) r->SetTextureStage(unit, &m_Stages[unit]);
    r->DrawMeshBuffer(ctx, m_pMeshBuffer);
    for (int unit = 3; unit >= 0; --unit) r->ClearTextureStage(unit);
  }
  RenderChildren(ctx);
}
