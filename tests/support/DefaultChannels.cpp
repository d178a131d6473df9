/*
 * Prunes channels from a node tree when they match the channel in the same slot of the node's
 * class prototype in range, group and every key field. Each matching channel is freed and its slot
 * is left null. The prototype is found by the node's class id, converted to text, in the kernel's
 * class list. Each child is then processed recursively.
 */
#include "tests/support/DefaultChannels.h"

#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"

namespace {

// Uses exact float equality, so a key that is only approximately equal counts as different and its
// channel is kept.
bool SameKeys(const Channel* a, const Channel* b) {
  if (a->KeyCount() != b->KeyCount() || a->m_fMin != b->m_fMin || a->m_fMax != b->m_fMax ||
      a->m_iKeysInGroup != b->m_iKeysInGroup)
    return false;
  for (int i = 0; i < a->KeyCount(); ++i) {
    const Keyframe* x = a->Key(i);
    const Keyframe* y = b->Key(i);
    if (x->m_fTime != y->m_fTime || x->m_fValue != y->m_fValue || x->m_iFlags != y->m_iFlags ||
        x->m_fTension != y->m_fTension || x->m_fContinuity != y->m_fContinuity ||
        x->m_fBias != y->m_fBias)
      return false;
  }
  return true;
}

}  // namespace

void DropDefaultChannels(Kernel* kernel, BasePlugin* node) {
  char* id = IdToString(node->ClassId());
  const BasePlugin* prototype = static_cast<BasePlugin*>(kernel->m_pClassPlugins->FindByName(id));
  delete[] id;
  if (prototype) {
    for (int i = 0; i < kChannelSlots; ++i) {
      Channel* mine = node->m_pChannels[i];
      const Channel* theirs = prototype->m_pChannels[i];
      if (mine && theirs && SameKeys(mine, theirs)) {
        FreeObject(mine);
        node->m_pChannels[i] = nullptr;
      }
    }
  }
  // Children are visited even when no prototype is found, so a node of an unknown class still has
  // its subtree pruned.
  for (int i = 0; node->m_pChildren && i < node->m_pChildren->Count(); ++i)
    if (BasePlugin* child = node->m_pChildren->Nth<BasePlugin>(i)) DropDefaultChannels(kernel, child);
}
