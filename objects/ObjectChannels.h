#pragma once
// Small helpers the scene objects share for their own channels.
#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"

namespace objects {

constexpr float kWideRange = 100000000.0f;

// Puts a new channel into an object's slot.
inline Channel* AddChannel(BasePlugin* object, int slot, const char* name, float value, float min,
                           float max, int keysInGroup = 1) {
  Channel* channel = new Channel(name, value, min, max, keysInGroup);
  object->m_pChannels[slot] = channel;
  return channel;
}

// A slot's value at time t; an empty slot reads 0, as a channel without keys does.
inline float ChannelValue(const BasePlugin* object, int slot, float t) {
  Channel* channel = object->m_pChannels[slot];
  return channel ? channel->GetValue(t) : 0.0f;
}

}  // namespace objects
