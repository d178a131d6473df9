#pragma once
#include "kernel/BasePlugin.h"
#include "kernel/SlabPool.h"

class Keyframe;

// Key-framed animation of one float value: a Kochanek-Bartels curve through
// its keys, clamped to [m_fMin, m_fMax].
class Channel : public BasePlugin {
 public:
  explicit Channel(const char* name);
  Channel(const char* name, float defaultValue, float min, float max);
  Channel(const char* name, float defaultValue, float min, float max, int keysInGroup);

  ClassCode ClassId() override;
  int Kind() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;

  virtual float GetValue(float time);
  virtual float GetLowestKeyValue();
  virtual float GetHighestKeyValue();
  virtual void SetKey(float time, float value, float tension, float continuity, float bias);

  // Index below 0 becomes 0, above 31 becomes 31; the text is cut to 63 characters.
  void SetOptionLabel(int index, const char* text);

  int KeyCount() const;
  Keyframe* Key(int n) const;  // n-th key, clamped to the list; null when there are none

  NamedList* m_pKeys;
  int m_iKeysInGroup;
  float m_fMin;
  float m_fMax;
  char m_szOptionLabels[32][64];

 private:
  float Clamp(float v) const;
  float KeyValueExtreme(bool highest) const;

  // Every scene node makes a score of channels.
  SLAB_POOLED_CLASS(Channel)
};
