#include "tests/support/KernelTeardown.h"

#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"

namespace {

void DiscardList(NamedList* list, bool deinit) {
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i) {
    BasePlugin* object = list->Nth<BasePlugin>(i);
    if (object && deinit) object->Deinit();
    DiscardObjectTree(object);
  }
  delete list;
}

}  // namespace

void DiscardObjectTree(BasePlugin* object) {
  if (!object) return;
  // Channels, in slots and as the class prototype, own their keys.
  if (object->ClassId() == StringToId("chan")) {
    Channel* channel = static_cast<Channel*>(object);
    if (channel->m_pKeys) {
      for (int i = 0; i < channel->m_pKeys->Count(); ++i) delete channel->m_pKeys->Nth<Keyframe>(i);
      delete channel->m_pKeys;
      channel->m_pKeys = nullptr;
    }
  }
  if (object->m_pChildren)
    for (int i = 0; i < object->m_pChildren->Count(); ++i)
      DiscardObjectTree(object->m_pChildren->Nth<BasePlugin>(i));
  for (Channel*& c : object->m_pChannels) {
    DiscardObjectTree(c);
    c = nullptr;
  }
  for (BaseParameter*& p : object->m_pParameters) {
    if (p) {
      delete[] p->m_pData;
      p->m_pData = nullptr;
      DiscardObjectTree(p);
    }
    p = nullptr;
  }
  delete object;
}

void DiscardKernelTree(Kernel* kernel) {
  if (!kernel) return;
  DiscardObjectTree(kernel->m_pRootNode);
  kernel->m_pRootNode = nullptr;
  DiscardList(kernel->m_pResources, true);
  kernel->m_pResources = nullptr;
  DiscardList(kernel->m_pClassPlugins, false);
  kernel->m_pClassPlugins = nullptr;
  delete kernel->m_pSettings;
  kernel->m_pSettings = nullptr;
  delete kernel;
}

ScopedTestKernel::ScopedTestKernel() : m_kernel(new Kernel()) {}
ScopedTestKernel::~ScopedTestKernel() { DiscardKernelTree(m_kernel); }
