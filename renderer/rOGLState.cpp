// Passes, render state, colour and blending, matrices and lights.
#include <GL/glu.h>

#include "renderer/DisplayState.h"
#include "kernel/RenderContext.h"
#include "renderer/rOGL.h"

namespace {

MatrixStacks& Matrices() { return Display().matrices; }

// The library has lights 0 to 7 on every implementation; other numbers
// would name unrelated state.
bool ValidLight(int n) { return n >= 0 && n < 8; }

// i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal of a 4x4 matrix.
void SetIdentity(float out[16]) {
  for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

// glClear obeys the write masks, so depth and colour writes are switched back on first; otherwise
// a pass that turned depth writes off would leave the depth buffer uncleared.
void rOGL::ClearScreen(float r, float g, float b) {
  if (!LiveGL()) return;
  for (int unit = 0; unit < 4; ++unit) {
    SelectTextureUnit(unit);
    glDisable(GL_TEXTURE_2D);
  }
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(r, g, b, 1.0f);
  glClearDepth(2000.0);  // clamped to the far value
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

// Each pass starts with a 90 degree vertical field of view at the window's aspect, e.g. 640x480
// gives 1.333, and an identity modelview. Subpass 0 clears only depth, keeping colour from earlier
// passes; subpass 1 stops depth writes until EndPass. Any other subpass, or a null context,
// changes nothing further.
void rOGL::BeginPass(const RenderContext* ctx) {
  if (!LiveGL()) return;
  Matrices().SetMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, static_cast<float>(m_iWidth) / static_cast<float>(m_iHeight), 0.0001f,
                 2000.0);
  Matrices().SetMode(GL_MODELVIEW);
  glLoadIdentity();
  if (!ctx) return;
  if (ctx->m_iSubPass == 0)
    glClear(GL_DEPTH_BUFFER_BIT);
  else if (ctx->m_iSubPass == 1)
    glDepthMask(GL_FALSE);
}

// Depth writes come back on whatever the subpass was.
void rOGL::EndPass(const RenderContext*) {
  if (LiveGL()) glDepthMask(GL_TRUE);
}

// Blend types 1 to 3 mark the colour transparent, and DrawMeshBuffer draws such meshes only in
// subpass 1. Type 1 gives src*alpha + dst. The colour is stored even without a live context,
// because DrawSolid multiplies corner colours by it.
void rOGL::SetColor(float r, float g, float b, float a, int blendType) {
  GLenum source = GL_SRC_ALPHA, destination = GL_ONE_MINUS_SRC_ALPHA;
  m_bTransparent = 0;
  switch (blendType) {
    case 1:  // "Additive"
      destination = GL_ONE;
      m_bTransparent = 1;
      break;
    case 2:  // "Subtractive"
      source = GL_ONE_MINUS_SRC_ALPHA;
      destination = GL_SRC_COLOR;
      m_bTransparent = 1;
      break;
    case 3:  // "Multiplying"
      source = GL_ZERO;
      destination = GL_SRC_COLOR;
      m_bTransparent = 1;
      break;
    default:  // "Normal" and every other value
      break;
  }
  if (LiveGL()) {
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
  }
  m_fColor[0] = r;
  m_fColor[1] = g;
  m_fColor[2] = b;
  m_fColor[3] = a;
}

// The two arguments are not used; only the test is switched.
void rOGL::EnableStencil(int, int) {
  if (LiveGL()) glEnable(GL_STENCIL_TEST);
}

void rOGL::DisableStencil() {
  if (LiveGL()) glDisable(GL_STENCIL_TEST);
}

// Push and pop go through MatrixStacks, whose depths CreateDisplay sets from the library's limits.
void rOGL::PushMatrix() {
  if (LiveGL()) Matrices().Push();
}

void rOGL::PopMatrix() {
  if (LiveGL()) Matrices().Pop();
}

void rOGL::LoadIdentity() {
  if (LiveGL()) glLoadIdentity();
}

// The mode goes back to modelview so later translations and rotations do not land in the
// projection.
void rOGL::SetPerspective(float fovY, float aspect, float zNear, float zFar) {
  if (!LiveGL()) return;
  Matrices().SetMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovY, aspect, zNear, zFar);
  Matrices().SetMode(GL_MODELVIEW);
}

void rOGL::LookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY,
                  float centreZ, float upX, float upY, float upZ) {
  if (LiveGL()) gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

// GL multiplies each rotation on the right, so vertices are turned about Z first, then Y, then X.
void rOGL::RotateXYZ(float x, float y, float z) {
  if (!LiveGL()) return;
  glRotatef(x, 1.0f, 0.0f, 0.0f);
  glRotatef(y, 0.0f, 1.0f, 0.0f);
  glRotatef(z, 0.0f, 0.0f, 1.0f);
}

void rOGL::Rotate(float angle, float x, float y, float z) {
  if (LiveGL()) glRotatef(angle, x, y, z);
}

void rOGL::Translate(float x, float y, float z) {
  if (LiveGL()) glTranslatef(x, y, z);
}

void rOGL::Scale(float x, float y, float z) {
  if (LiveGL()) glScalef(x, y, z);
}

// Only light 0 switches GL_LIGHTING, so enabling light 3 alone lights nothing, and disabling light
// 0 turns all lighting off. Light 0 also gets a cutoff of 180 (no spot), constant attenuation 1
// (no falloff), and colour material for ambient and diffuse.
void rOGL::EnableLight(int n) {
  if (!LiveGL() || !ValidLight(n)) return;
  const GLenum light = GL_LIGHT0 + n;
  if (n == 0) glEnable(GL_LIGHTING);
  glEnable(light);
  if (n != 0) return;
  glLightf(light, GL_SPOT_CUTOFF, 180.0f);
  glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  glShadeModel(GL_SMOOTH);
}

void rOGL::DisableLight(int n) {
  if (!LiveGL() || !ValidLight(n)) return;
  if (n == 0) glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0 + n);
}

void rOGL::SetLightPosition(int n, float x, float y, float z) {
  if (!LiveGL() || !ValidLight(n)) return;
  Matrices().SetMode(GL_MODELVIEW);
  // GL transforms the position by the modelview matrix current at this call, so the direction is
  // taken in the coordinates the transforms applied so far define.
  const GLfloat position[4] = {x, y, z, 0.0f};  // directional
  glLightfv(GL_LIGHT0 + n, GL_POSITION, position);
}

void rOGL::SetLightDirection(int, float, float, float) {}

void rOGL::SetLightColor(int n, float r, float g, float b) {
  if (!LiveGL() || !ValidLight(n)) return;
  const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat colour[4] = {r, g, b, 1.0f};
  // Ambient is black; diffuse and specular both take the given colour.
  glLightfv(GL_LIGHT0 + n, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0 + n, GL_DIFFUSE, colour);
  glLightfv(GL_LIGHT0 + n, GL_SPECULAR, colour);
}

// Without a live context the caller still gets a usable matrix, the identity.
void rOGL::GetProjectionMatrix(float out[16]) {
  if (LiveGL())
    glGetFloatv(GL_PROJECTION_MATRIX, out);
  else
    SetIdentity(out);
}

void rOGL::GetModelviewMatrix(float out[16]) {
  if (LiveGL())
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
  else
    SetIdentity(out);
}
