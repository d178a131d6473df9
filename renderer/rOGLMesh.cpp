// Mesh buffers and their draw.
#include <new>

#include "kernel/BaseTexture.h"
#include "renderer/DisplayState.h"
#include "renderer/MeshBuffer.h"
#include "kernel/RenderContext.h"
#include "renderer/TextureHandle.h"
#include "renderer/rOGL.h"

namespace {

// Three arrows along the axes, red X, green Y, blue Z.
void DrawAxes() {
  // Each axis is drawn as three segments: a shaft from the origin to 100 on that axis, and two
  // head strokes from the tip back to 90, offset by +10 and -10 on the next axis.
  struct Segment { float a[3], b[3]; };
  static const Segment kArrows[3][3] = {
      {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {90, 10, 0}}, {{100, 0, 0}, {90, -10, 0}}},
      {{{0, 0, 0}, {0, 100, 0}}, {{0, 100, 0}, {0, 90, 10}}, {{0, 100, 0}, {0, 90, -10}}},
      {{{0, 0, 0}, {0, 0, 100}}, {{0, 0, 100}, {0, 10, 90}}, {{0, 0, 100}, {0, -10, 90}}},
  };
  // Only the selected unit's texturing is switched off, so the lines take the plain colours set
  // below rather than a bound texture.
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_LINES);
  for (int axis = 0; axis < 3; ++axis) {
    glColor3f(axis == 0 ? 0.5f : 0.0f, axis == 1 ? 0.5f : 0.0f, axis == 2 ? 0.5f : 0.0f);
    for (const Segment& s : kArrows[axis]) {
      glVertex3fv(s.a);
      glVertex3fv(s.b);
    }
  }
  glEnd();
  // GL keeps the current colour after glEnd, so without this reset later geometry drawn with no
  // colour array of its own would stay the Z axis's half blue.
  glColor3f(1.0f, 1.0f, 1.0f);
}

// Binds one stage to the selected unit for the solid view.
void ApplyStage(const TextureStage& stage, const RenderContext* ctx) {
  // A stage's texture object wins over its raw handle m_uTextureId; with neither present,
  // texturing is switched off on this unit and the environment and generation state below are left
  // untouched.
  const bool hasObject = !IsAbsentHandle(stage.m_pTexture);
  if (!hasObject && stage.m_uTextureId == nullptr) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  GLTexture* handle = stage.m_uTextureId;
  if (hasObject) {
    // The object is updated with the context on every draw, before its handle is read, so the
    // bound name reflects that update.
    stage.m_pTexture->Update(ctx);
    handle = stage.m_pTexture->GetTextureId();
  }
  glEnable(GL_TEXTURE_2D);
  // A handle that names nothing leaves the unit's earlier texture bound.
  if (!IsAbsentHandle(handle)) glBindTexture(GL_TEXTURE_2D, handle->m_uGLName);
  // The flags are tested in this order and each call replaces the last, so a stage with both
  // StageModulate and StageAdd ends up in GL_ADD; with no mode flag the unit keeps whatever mode
  // it last had.
  if (stage.m_iFlags & StageModulate) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (stage.m_iFlags & StageAdd) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  if (stage.m_iFlags & StageModulate2) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Sphere mapping makes s and t from the eye-space normals, so the mesh's own coordinates no
  // longer count on this unit; the else branch stops an earlier sphere-mapped stage from carrying
  // over.
  if (stage.m_iFlags & StageSphereMap) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
}

// Texturing is switched off on units 0 to 3, which leaves unit 3 selected; blending and alpha test
// are enabled so the half-alpha normals mix by the blend function SetColor last set.
void LineSetUp() {
  for (int unit = 0; unit < 4; ++unit) {
    SelectTextureUnit(unit);
    glDisable(GL_TEXTURE_2D);
  }
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace

// Allocation failure gives null instead of an exception.
BaseMeshBuffer* rOGL::CreateMeshBuffer() { return new (std::nothrow) MeshBuffer(); }

// Only pass 1 draws. A mesh is drawn when the subpass equals m_bTransparent from SetColor, so
// normal blending draws in subpass 0 and the other blend types in subpass 1. The axes go out in
// every subpass of pass 1, even when the mesh is not a MeshBuffer.
void rOGL::DrawMeshBuffer(const RenderContext* ctx, BaseMeshBuffer* mesh) {
  if (!ctx || ctx->m_iPass != 1 || !LiveGL()) return;
  MeshBuffer* buffer = dynamic_cast<MeshBuffer*>(mesh);
  if (buffer && ctx->m_iSubPass == m_bTransparent) {
    glColor3f(1.0f, 1.0f, 1.0f);
    buffer->DrawMesh(ctx, *this);
  }
  if (ctx->m_iRenderFlags & RenderPoints) DrawAxes();
}

// The flags are independent, so one mesh can be drawn several ways, in the order points, solid,
// edges, normals, each later one over the earlier.
void MeshBuffer::DrawMesh(const RenderContext* ctx, rOGL& renderer) {
  const int flags = ctx->m_iRenderFlags;
  if (flags & RenderPoints) DrawPoints();
  if (flags & RenderSolid) DrawSolid(ctx, renderer);
  if (flags & RenderEdges) DrawLines(false);
  if (flags & RenderNormals) DrawLines(true);
}

void MeshBuffer::DrawPoints() {
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_POINTS);
  glColor3f(1.0f, 1.0f, 1.0f);
  // m_pVertices is packed x, y, z, so vertex i starts at float i*3.
  for (int i = 0, n = DrawnVertices(); i < n; ++i) glVertex3fv(&m_pVertices[i * 3]);
  glEnd();
}

// Colour material makes the diffuse term follow the colour array. Only the culled face is chosen
// here; culling itself is not enabled in this method.
void MeshBuffer::DrawSolid(const RenderContext* ctx, rOGL& renderer) {
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glCullFace(GL_BACK);
  // Only stages 0 and 1 are applied; stages 2 and 3 play no part in the solid view.
  for (int unit = 0; unit < 2; ++unit) {
    SelectTextureUnit(unit);
    ApplyStage(renderer.m_Stages[unit], ctx);
  }
  const int flags = ctx->m_iRenderFlags;
  // The transparent subpass never writes depth, so transparent surfaces do not hide each other;
  // the mask and depth function are restored after the draw only when they were changed.
  const bool noDepthWrites = (flags & RenderNoDepthWrite) || ctx->m_iSubPass == 1;
  if (noDepthWrites) glDepthMask(GL_FALSE);
  if (flags & RenderDepthAlways) glDepthFunc(GL_ALWAYS);

  // Each face is a separate triangle with its own three corners, not indexed. Every corner's RGBA
  // is scaled by the SetColor colour on each draw, e.g. face colour (1, 0.5, 0, 1) times (0.5, 1,
  // 1, 0.8) gives (0.5, 0.5, 0, 0.8).
  const int faces = DrawnFaces();
  const int corners = faces * 3;
  for (int c = 0; c < corners; ++c)
    for (int k = 0; k < 4; ++k) m_pDrawColors[c * 4 + k] = m_pFaceColors[c * 4 + k] * renderer.m_fColor[k];
  if (corners > 0) {
    glVertexPointer(3, GL_FLOAT, 0, m_pFacePositions.get());
    glColorPointer(4, GL_FLOAT, 0, m_pDrawColors.get());
    glNormalPointer(GL_FLOAT, 0, m_pFaceNormals.get());
    SelectTextureUnit(0);
    glTexCoordPointer(2, GL_FLOAT, 0, m_pFaceUV.get());
    // The arrays are enabled only around this one draw, so later array draws never read pointers
    // into this buffer.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, corners);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (flags & RenderDepthAlways) glDepthFunc(GL_LEQUAL);
  if (noDepthWrites) glDepthMask(GL_TRUE);
  // Both units are left untextured, so the edges, normals and axes drawn next come out in plain
  // colour.
  for (int unit = 0; unit < 2; ++unit) {
    SelectTextureUnit(unit);
    glDisable(GL_TEXTURE_2D);
  }
}

// Edges join each face's corners 0-1, 1-2 and 2-0, coloured by the first layer's UV (u/10+0.5,
// v/10+0.5, 0), so uv (1, -2) gives (0.6, 0.3, 0). Normals run 33 units out from each corner.
// Edges shared by two faces are drawn twice.
void MeshBuffer::DrawLines(bool normals) {
  LineSetUp();
  glBegin(GL_LINES);
  if (normals) glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
  for (int f = 0, n = DrawnFaces(); f < n; ++f) {
    const FaceRecord& face = m_pFaces[f];
    if (!normals) {
      glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
      for (int e = 0; e < 3; ++e) {
        // For e = 2 the pair is {2, 0}, which closes the triangle.
        const int ends[2] = {e, (e + 1) % 3};
        if (!ValidVertex(face.m_iVertex[ends[0]]) || !ValidVertex(face.m_iVertex[ends[1]])) continue;
        for (int corner : ends) {
          const float* uv = face.m_Layers[corner][0].m_fUV;
          glColor3f(uv[0] / 10.0f + 0.5f, uv[1] / 10.0f + 0.5f, 0.0f);
          glVertex3fv(&m_pVertices[face.m_iVertex[corner] * 3]);
        }
      }
      continue;
    }
    for (int corner = 0; corner < 3; ++corner) {
      if (!ValidVertex(face.m_iVertex[corner])) continue;
      const float* v = &m_pVertices[face.m_iVertex[corner] * 3];
      const float* normal = face.m_Layers[corner][0].m_fNormal;
      glVertex3fv(v);
      glVertex3f(v[0] + 33.0f * normal[0], v[1] + 33.0f * normal[1], v[2] + 33.0f * normal[2]);
    }
  }
  glEnd();
}
