#include "kernel/Keyframe.h"

#include "kernel/Text.h"

Keyframe::Keyframe() : Keyframe(0.0f, 0.0f, 1.0f, 0.0f, 0.0f) {}

Keyframe::Keyframe(float time, float value) : Keyframe(time, value, 1.0f, 0.0f, 0.0f) {}

Keyframe::Keyframe(float time, float value, float tension, float continuity, float bias)
    : m_fTime(time), m_fValue(value), m_fTension(tension), m_fContinuity(continuity),
      m_fBias(bias), m_iFlags(1) {
  SetName("Keyframe");
}

ClassCode Keyframe::ClassId() { return StringToId("keyf"); }

SLAB_POOLED_CLASS_DEFINITIONS(Keyframe)
