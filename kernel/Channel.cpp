#include "kernel/Channel.h"

#include <cstring>
#include <new>
#include <typeinfo>

#include "kernel/FileIO.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "kernel/Text.h"

namespace {
// "channel keys '<name>'", cut to the list's 63 characters.
NamedList* NewKeyList(const char* channelName) {
  static const char kHead[] = "channel keys '";
  constexpr size_t kHeadLength = sizeof kHead - 1;
  char listName[64];
  std::memcpy(listName, kHead, kHeadLength);
  size_t n = kHeadLength;
  for (const char* p = channelName; p && *p && n < sizeof listName - 1; ++p) listName[n++] = *p;
  if (n < sizeof listName - 1) listName[n++] = '\'';
  listName[n] = '\0';
  return new NamedList(listName);
}

// Keys a load makes room for at once; more still load, growing the list.
constexpr int kReserveKeys = 256;
}  // namespace

Channel::Channel(const char* name) : Channel(name, 0.0f, -1e8f, 1e8f, 1) {}

Channel::Channel(const char* name, float defaultValue, float min, float max)
    : Channel(name, defaultValue, min, max, 1) {}

Channel::Channel(const char* name, float defaultValue, float min, float max, int keysInGroup)
    : BasePlugin(), m_pKeys(NewKeyList(name)) {
  SetName(name);
  m_pKeys->AddUnnamed(new Keyframe(0.0f, defaultValue));
  m_iKeysInGroup = keysInGroup;
  m_fMin = min;
  m_fMax = max;
  // Empty texts: a terminator each. Nothing reads a label past its
  // terminator, and a scene node makes a score of channels.
  for (char* label : m_szOptionLabels) label[0] = '\0';
}

SLAB_POOLED_CLASS_DEFINITIONS(Channel)

ClassCode Channel::ClassId() { return StringToId("chan"); }
int Channel::Kind() { return KindChannel; }
BasePlugin* Channel::Create(const char* name) { return new (std::nothrow) Channel(name); }

int Channel::KeyCount() const { return m_pKeys->Count(); }
Keyframe* Channel::Key(int n) const { return m_pKeys->NthClamped<Keyframe>(n); }

float Channel::Clamp(float v) const {
  if (v < m_fMin) v = m_fMin;
  if (v > m_fMax) v = m_fMax;
  return v;
}

float Channel::GetValue(float t) {
  const int count = KeyCount();
  if (count == 0) return 0.0f;
  const Keyframe* first = Key(0);
  const Keyframe* last = Key(count - 1);
  if (t < first->m_fTime) return Clamp(first->m_fValue);
  if (t > last->m_fTime) return Clamp(last->m_fValue);

  // The segment ends at the first key from index 1 whose time is >= t.
  int j = 0;
  while (j + 1 < count && m_pKeys->Nth<Keyframe>(j + 1)->m_fTime < t) ++j;

  const Keyframe* kp = Key(j - 1);
  const Keyframe* k0 = Key(j);
  const Keyframe* k1 = Key(j + 1);
  const Keyframe* kn = Key(j + 2);

  float d = k1->m_fTime - k0->m_fTime;
  if (d < 0.0001f) d = 0.0001f;
  const float s = (t - k0->m_fTime) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h01 = 3.0f * s2 - 2.0f * s3;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h11 = s3 - s2;

  const float a0 = (1.0f - k0->m_fTension) * (1.0f + k0->m_fContinuity) * (1.0f + k0->m_fBias);
  const float a1 = (1.0f - k0->m_fTension) * (1.0f - k0->m_fContinuity) * (1.0f - k0->m_fBias);
  const float b0 = (1.0f - k1->m_fTension) * (1.0f - k1->m_fContinuity) * (1.0f + k1->m_fBias);
  const float b1 = (1.0f - k1->m_fTension) * (1.0f + k1->m_fContinuity) * (1.0f - k1->m_fBias);

  const float outDen = k1->m_fTime - kp->m_fTime;
  const float inDen = kn->m_fTime - k0->m_fTime;
  const float out0 = outDen == 0.0f ? 0.0f
      : (a0 * (k0->m_fValue - kp->m_fValue) + a1 * (k1->m_fValue - k0->m_fValue)) * d / outDen;
  const float in1 = inDen == 0.0f ? 0.0f
      : (b0 * (k1->m_fValue - k0->m_fValue) + b1 * (kn->m_fValue - k1->m_fValue)) * d / inDen;

  float v = h00 * k0->m_fValue + h01 * k1->m_fValue + h10 * out0 + h11 * in1;
  if (k1->m_iFlags & KeyHold) v = k1->m_fValue;
  if ((k0->m_iFlags & KeyLinear) && (k1->m_iFlags & KeyLinear))
    v = (1.0f - s) * k0->m_fValue + s * k1->m_fValue;
  return Clamp(v);
}

float Channel::KeyValueExtreme(bool highest) const {
  const int count = KeyCount();
  if (count == 0) return 0.0f;
  float v = Key(0)->m_fValue;
  for (int i = 1; i < count; ++i) {
    const float k = m_pKeys->Nth<Keyframe>(i)->m_fValue;
    if (highest ? k > v : k < v) v = k;
  }
  return v;
}

float Channel::GetLowestKeyValue() { return KeyValueExtreme(false); }
float Channel::GetHighestKeyValue() { return KeyValueExtreme(true); }

void Channel::SetKey(float time, float value, float tension, float continuity, float bias) {
  Keyframe* match = nullptr;
  for (int i = 0; i < KeyCount(); ++i) {
    Keyframe* k = m_pKeys->Nth<Keyframe>(i);
    if (k && k->m_fTime == time) match = k;
  }
  if (!match) {
    m_pKeys->AddUnnamed(new Keyframe(time, value, tension, continuity, bias));
    return;
  }
  match->m_fTime = time;
  match->m_fValue = value;
  match->m_fTension = tension;
  match->m_fContinuity = continuity;
  match->m_fBias = bias;
}

void Channel::SetOptionLabel(int index, const char* text) {
  if (index < 0) index = 0;
  if (index > 31) index = 31;
  CopyText(m_szOptionLabels[index], sizeof m_szOptionLabels[index], text);
}

bool Channel::Save(Kernel*, FileIO* io) {
  io->WriteDataInteger(KeyCount(), "numkeys");
  io->WriteDataByte(m_iKeysInGroup, "keysingroup");
  io->WriteDataFloat(m_fMin, "min");
  io->WriteDataFloat(m_fMax, "max");
  io->OpenElement("keyframes");
  for (int i = 0; i < KeyCount(); ++i) {
    Keyframe* k = m_pKeys->Nth<Keyframe>(i);
    if (!k) continue;
    io->OpenElement("keyframe");
    io->WriteDataFloat(k->m_fTime, "time");
    io->WriteDataFloat(k->m_fValue, "value");
    io->WriteDataInteger(k->m_iFlags, "flags");
    io->WriteDataFloat(k->m_fTension, "tension");
    io->WriteDataFloat(k->m_fContinuity, "continuity");
    io->WriteDataFloat(k->m_fBias, "bias");
    io->CloseElement();
  }
  io->CloseElement();
  return true;
}

bool Channel::Load(Kernel*, FileIO* io) {
  int count = io->ReadDataInteger();
  m_iKeysInGroup = io->ReadDataByte();
  m_fMin = io->ReadDataFloat();
  m_fMax = io->ReadDataFloat();
  // The stored keys replace the old ones, which nothing else refers to.
  // The old list object is emptied and renamed rather than replaced, and
  // its first key serves again as the first new key, every field of which
  // the load sets: the same list and keys as new ones, with fewer
  // allocations.
  Keyframe* spare = m_pKeys->Nth<Keyframe>(0);
  if (spare && typeid(*spare) != typeid(Keyframe)) {
    delete spare;
    spare = nullptr;
  }
  if (spare) {
    // What else a new key would hold; the six key fields follow.
    spare->SetName("Keyframe");
    spare->m_pKernel = nullptr;
    spare->m_fFrom = 0.0f;
    spare->m_fTo = 5.0f;
  }
  for (int i = 1; i < KeyCount(); ++i) delete m_pKeys->Nth<Keyframe>(i);
  m_pKeys->Reset("keyframes");
  if (count > 0) m_pKeys->Reserve((count < kReserveKeys ? count : kReserveKeys) + 1);
  io->ReadOpenElement("keyframes");
  // A damaged count must not create keys past the end of the stream.
  for (int i = 0; i < count && !io->AtEnd(); ++i) {
    io->ReadOpenElement("keyframe");
    Keyframe* k = spare ? spare : new Keyframe();
    spare = nullptr;
    k->m_fTime = io->ReadDataFloat();
    k->m_fValue = io->ReadDataFloat();
    k->m_iFlags = io->ReadDataInteger();
    k->m_fTension = io->ReadDataFloat();
    k->m_fContinuity = io->ReadDataFloat();
    k->m_fBias = io->ReadDataFloat();
    m_pKeys->AddUnnamed(k);
    io->ReadCloseElement();
  }
  delete spare;
  io->ReadCloseElement();
  return true;
}
