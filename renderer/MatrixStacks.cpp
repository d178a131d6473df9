/*
 * Counts how deep GL's model-view and projection stacks are. Once a push would exceed GL's
 * capacity, the current matrix is read back into a vector instead, and pops take from that vector
 * first. Other matrix modes go straight to GL. Reset must run for each new context, and every mode
 * switch must go through SetMode.
 */
#include "renderer/MatrixStacks.h"

void MatrixStacks::Reset(int modelviewCapacity, int projectionCapacity) {
  m_modelview = Stack();
  m_projection = Stack();
  m_modelview.glCapacity = modelviewCapacity > 0 ? modelviewCapacity : 1;
  m_projection.glCapacity = projectionCapacity > 0 ? projectionCapacity : 1;
  m_mode = GL_MODELVIEW;
}

void MatrixStacks::SetMode(GLenum mode) {
  glMatrixMode(mode);
  m_mode = mode;
}

MatrixStacks::Stack* MatrixStacks::Current() {
  if (m_mode == GL_MODELVIEW) return &m_modelview;
  if (m_mode == GL_PROJECTION) return &m_projection;
  return nullptr;  // the texture stacks: the renderer never pushes them
}

void MatrixStacks::Push() {
  Stack* s = Current();
  if (!s) {
    glPushMatrix();
    return;
  }
  // Example with capacity 32: at depths 1 to 31 a push goes to GL; at depth 32 the matrix is read
  // back and spilled.
  if (s->glDepth < s->glCapacity) {
    glPushMatrix();
    ++s->glDepth;
    return;
  }
  std::array<GLfloat, 16> m;
  glGetFloatv(m_mode == GL_MODELVIEW ? GL_MODELVIEW_MATRIX : GL_PROJECTION_MATRIX, m.data());
  s->spilled.push_back(m);
}

void MatrixStacks::Pop() {
  Stack* s = Current();
  if (!s) {
    glPopMatrix();
    return;
  }
  // Spilled matrices are newer than anything on GL's stack, so they are restored first, by loading
  // them.
  if (!s->spilled.empty()) {
    glLoadMatrixf(s->spilled.back().data());
    s->spilled.pop_back();
  } else if (s->glDepth > 1) {
    glPopMatrix();
    --s->glDepth;
  }
  // An unmatched pop changes nothing, as in GL.
}

int MatrixStacks::Depth() const {
  const Stack& s = m_mode == GL_PROJECTION ? m_projection : m_modelview;
  return s.glDepth + static_cast<int>(s.spilled.size());
}
