#pragma once
// Push and pop at any depth. GL's matrix stacks are shallow (32 model-view
// entries on Mesa) and drop pushes beyond that with only an error flag, so
// a deep scene (the L-system tree) would pop into the wrong matrices. Once
// GL's stack is full, the saved matrices are kept here instead.
#include <GL/gl.h>

#include <array>
#include <vector>

class MatrixStacks {
 public:
  // A new context: GL's stacks hold one entry each, with these capacities.
  void Reset(int modelviewCapacity, int projectionCapacity);
  // Every matrix-mode switch of the renderer goes through here.
  void SetMode(GLenum mode);
  GLenum Mode() const { return m_mode; }
  void Push();
  void Pop();
  // Entries saved for the current mode, GL's and ours (1 = nothing pushed).
  int Depth() const;

 private:
  struct Stack {
    int glDepth = 1;
    int glCapacity = 32;
    std::vector<std::array<GLfloat, 16>> spilled;
  };
  Stack* Current();

  Stack m_modelview;
  Stack m_projection;
  GLenum m_mode = GL_MODELVIEW;
};
