/*
 * Builds keys with default tension 1, zero continuity and bias, flags 1 and the fixed name
 * "Keyframe"; the instances come from the slab pool.
 */
#include "kernel/Keyframe.h"

#include <cstring>

Keyframe::Keyframe() : Keyframe(0.0f, 0.0f, 1.0f, 0.0f, 0.0f) {}

Keyframe::Keyframe(float time, float value) : Keyframe(time, value, 1.0f, 0.0f, 0.0f) {}

Keyframe::Keyframe(float time, float value, float tension, float continuity, float bias)
    : m_fTime(time), m_fValue(value), m_fTension(tension), m_fContinuity(continuity),
      m_fBias(bias), m_iFlags(1) {
  static constexpr char kName[] = "Keyframe";
  static_assert(sizeof kName <= sizeof m_szName, "the name fits");
  // The copy includes the terminator because sizeof counts it, nine bytes in all.
  std::memcpy(m_szName, kName, sizeof kName);
}

ClassCode Keyframe::ClassId() { return StringToId("keyf"); }

SLAB_POOLED_CLASS_DEFINITIONS(Keyframe)
