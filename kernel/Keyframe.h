#pragma once
#include "kernel/BasePlugin.h"
#include "kernel/SlabPool.h"

// Flag bits a key's evaluation reads; other bits are kept unchanged.
enum KeyFlags { KeyLinear = 2, KeyHold = 4 };

// One key of a channel.
class Keyframe : public BasePlugin {
 public:
  Keyframe();
  Keyframe(float time, float value);
  Keyframe(float time, float value, float tension, float continuity, float bias);

  ClassCode ClassId() override;

  float m_fTime;
  float m_fValue;
  float m_fTension;
  float m_fContinuity;
  float m_fBias;
  int m_iFlags;

  // Documents make keys by the tens of thousands.
  SLAB_POOLED_CLASS(Keyframe)
};
