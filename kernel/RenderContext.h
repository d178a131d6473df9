#pragma once
class BaseRenderer;

// Passed by pointer to every render operation, pass bracket, mesh draw and
// texture update.
struct RenderContext {
  float m_fTime;        // production time of the frame, seconds
  float m_fLocalTime;   // time within the node being rendered
  float m_fParentTime;  // local time of the rendering node's parent
  BaseRenderer* m_pRenderer;
  int m_iRenderFlags;   // mesh-draw view bits (see BaseMeshBuffer.h)
  int m_iPass;          // 1 to 3
  int m_iSubPass;       // 0 opaque, 1 transparent
};

// Passed by value to every jump in time.
struct TimeInfo {
  float m_fTime;
  float m_fLocalTime;
  float m_fParentTime;
};
