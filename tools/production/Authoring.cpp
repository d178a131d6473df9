/*
 * Helpers for building a production tree in code. Add creates a node through the kernel and
 * appends it under its parent. Keys replaces a channel's keyframe list, and Constant, Steps,
 * Triple and Colour are built on it, so each discards the keys the channel had before. Text and
 * Integer write parameter values directly, and AddResource registers named bytes with the kernel.
 */
#include "tools/production/Authoring.h"

#include <cstring>

#include "kernel/BaseParameter.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"

namespace production {

namespace {

// A change lands this much after its held key: the new value stands on the
// change's own time.
constexpr float kStepLead = 0.001f;

// Deletes each keyframe and then the list itself, then installs a fresh empty list, so the channel
// always keeps a list.
void ClearKeys(Channel* channel) {
  for (int i = 0; i < channel->m_pKeys->Count(); ++i) delete channel->m_pKeys->Nth<Keyframe>(i);
  delete channel->m_pKeys;
  channel->m_pKeys = new NamedList("keyframes");
}

}  // namespace

BasePlugin* Add(Kernel* kernel, BasePlugin* parent, const char* classId, const char* name,
                float from, float to) {
  BasePlugin* node = kernel->CreateObject(classId, name);
  node->m_fFrom = from;
  node->m_fTo = to;
  parent->m_pChildren->AddUnnamed(node);
  return node;
}

// Keys are appended in the given order and never sorted, so callers list them by time.
void Keys(BasePlugin* node, int slot, const std::vector<Key>& keys) {
  Channel* channel = node->m_pChannels[slot];
  ClearKeys(channel);
  for (const Key& k : keys) {
    Keyframe* key = new Keyframe(k.time, k.value, k.tension, 0.0f, 0.0f);
    key->m_iFlags = k.flags;
    channel->m_pKeys->AddUnnamed(key);
  }
}

void Keys(BasePlugin* node, int slot, std::initializer_list<Key> keys) {
  Keys(node, slot, std::vector<Key>(keys));
}

void Constant(BasePlugin* node, int slot, float value) { Keys(node, slot, {Curve(0.0f, value)}); }

void Steps(BasePlugin* node, int slot, const std::vector<Step>& steps) {
  std::vector<Key> keys;
  // Empty steps return before Keys, leaving the channel's old keys untouched.
  if (steps.empty()) return;
  keys.push_back(Held(steps[0].time, steps[0].value));
  // For example, steps (0, 1) and (2, 5) give held keys at 0 with 1, at 1.999 with 1 and at 2 with
  // 5.
  for (size_t i = 1; i < steps.size(); ++i) keys.push_back(Held(steps[i].time - kStepLead, steps[i - 1].value));
  // After the last key the last value stands; one more key carries it
  // past the last change.
  keys.push_back(Held(steps.back().time, steps.back().value));
  Keys(node, slot, keys);
}

void Steps(BasePlugin* node, int slot, std::initializer_list<Step> steps) {
  Steps(node, slot, std::vector<Step>(steps));
}

void Triple(BasePlugin* node, int firstSlot, float x, float y, float z) {
  Constant(node, firstSlot, x);
  Constant(node, firstSlot + 1, y);
  Constant(node, firstSlot + 2, z);
}

void Colour(BasePlugin* node, float r, float g, float b) { Triple(node, ChColorR, r, g, b); }

// Frees the old buffer with delete[] and stores a fresh copy that includes the terminator.
void Text(BasePlugin* node, int parameterSlot, const char* text) {
  BaseParameter* p = node->m_pParameters[parameterSlot];
  delete[] p->m_pData;
  p->m_pData = new char[std::strlen(text) + 1];
  std::strcpy(p->m_pData, text);
}

void Integer(BasePlugin* node, int parameterSlot, int value) {
  node->m_pParameters[parameterSlot]->m_iValue = value;
}

void AddResource(Kernel* kernel, const char* name, const std::vector<uint8_t>& bytes) {
  BaseResource* r = new BaseResource(name);
  r->SetData(bytes.data(), static_cast<int>(bytes.size()));
  kernel->m_pResources->AddNamed(r, name);
}

}  // namespace production
