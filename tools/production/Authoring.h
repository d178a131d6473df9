#pragma once
// Small words for writing a production in code: nodes in time spans,
// channel keys of the three kinds the player evaluates (eased, linear,
// held), and steps that change a value on chosen beats.
#include <initializer_list>
#include <vector>

#include "kernel/BasePlugin.h"

class Kernel;

namespace production {

struct Key {
  float time, value;
  int flags;      // 1 curve, 2 linear, 4 hold
  float tension;  // 1 eases in and out of the key
};

// Eases into and out of the value: the curve stands still at the key.
inline Key Ease(float t, float v) { return {t, v, 1, 1.0f}; }
// A smooth curve through the key (neighbours shape it).
inline Key Curve(float t, float v) { return {t, v, 1, 0.0f}; }
// Straight lines between linear keys.
inline Key Linear(float t, float v) { return {t, v, 2, 0.0f}; }
// The value of a held key stands from the key before it up to this one.
inline Key Held(float t, float v) { return {t, v, 4, 0.0f}; }

// A node of the class under parent, rendered while the parent's local time
// is in [from, to).
BasePlugin* Add(Kernel* kernel, BasePlugin* parent, const char* classId, const char* name,
                float from, float to);

// Replaces the keys of a channel slot.
void Keys(BasePlugin* node, int slot, std::initializer_list<Key> keys);
void Keys(BasePlugin* node, int slot, const std::vector<Key>& keys);
void Constant(BasePlugin* node, int slot, float value);
// Value v[i] from time t[i] on, the first also before it (held keys just
// before each change, so the new value stands on the change's own time).
struct Step {
  float time, value;
};
void Steps(BasePlugin* node, int slot, std::initializer_list<Step> steps);
void Steps(BasePlugin* node, int slot, const std::vector<Step>& steps);

// Three channels in a row (position, colour, target ...).
void Triple(BasePlugin* node, int firstSlot, float x, float y, float z);
void Colour(BasePlugin* node, float r, float g, float b);  // percent
void Text(BasePlugin* node, int parameterSlot, const char* text);
void Integer(BasePlugin* node, int parameterSlot, int value);

// A resource holding a copy of the bytes.
void AddResource(Kernel* kernel, const char* name, const std::vector<uint8_t>& bytes);

}  // namespace production
