#include "tests/support/KernelTeardown.h"

#include <unordered_set>
#include <vector>

#include "kernel/BaseMaterial.h"
#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/BaseRenderer.h"
#include "kernel/BaseResource.h"
#include "kernel/BaseTexture.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"

namespace {

// Collects everything reachable first and frees it afterwards, so shared
// objects go once and nothing is read after it was freed.
class Teardown {
 public:
  explicit Teardown(const KeepList& keep) : seen_(keep.begin(), keep.end()) {}

  void Object(BasePlugin* object) {
    if (!object || !seen_.insert(object).second) return;
    objects_.push_back(object);
    Contents(object);
  }

  // What the object holds, but not the object.
  void Holdings(BasePlugin* object) {
    seen_.insert(object);
    Contents(object);
  }

  // Everything the object holds; slots are emptied as they are taken.
  void Contents(BasePlugin* object) {
    if (object->m_pChildren) Items(object->m_pChildren);
    for (Channel*& channel : object->m_pChannels) {
      Object(channel);
      channel = nullptr;
    }
    for (BaseParameter*& parameter : object->m_pParameters) {
      Object(parameter);
      parameter = nullptr;
    }
    if (auto* channel = dynamic_cast<Channel*>(object)) {
      List(channel->m_pKeys);
      channel->m_pKeys = nullptr;
    }
    if (auto* parameter = dynamic_cast<BaseParameter*>(object)) {
      delete[] parameter->m_pData;
      parameter->m_pData = nullptr;
    }
    if (auto* material = dynamic_cast<BaseMaterial*>(object)) {
      for (BaseTexture*& texture : material->m_pTextures) {
        Object(texture);
        texture = nullptr;
      }
    }
    if (auto* resource = dynamic_cast<BaseResource*>(object)) {
      delete[] resource->m_pData;
      resource->m_pData = nullptr;
    }
  }

  // The list's items, and the list itself.
  void List(NamedList* list) {
    if (!list || !seen_.insert(list).second) return;
    Items(list);
    lists_.push_back(list);
  }

  // A node's own children list goes with the node, by its destructor.
  void Items(NamedList* list) {
    for (int i = 0; i < list->Count(); ++i) Object(list->Nth<BasePlugin>(i));
  }

  void Run() {
    for (NamedList* list : lists_) delete list;
    for (BasePlugin* object : objects_) delete object;
    lists_.clear();
    objects_.clear();
  }

 private:
  std::unordered_set<const void*> seen_;
  std::vector<BasePlugin*> objects_;
  std::vector<NamedList*> lists_;
};

}  // namespace

void FreeKernel(Kernel* kernel, const KeepList& keep) {
  if (!kernel) return;
  Teardown t(keep);
  t.Object(kernel->m_pRootNode);
  t.List(kernel->m_pResources);
  t.List(kernel->m_pClassPlugins);
  t.Object(kernel->m_pRenderer);
  t.Object(kernel->m_pMusic);
  t.Run();
  delete kernel->m_pSettings;
  kernel->m_pRootNode = nullptr;
  kernel->m_pResources = nullptr;
  kernel->m_pClassPlugins = nullptr;
  kernel->m_pRenderer = nullptr;
  kernel->m_pMusic = nullptr;
  kernel->m_pSettings = nullptr;
}

void DeleteKernel(Kernel* kernel, const KeepList& keep) {
  FreeKernel(kernel, keep);
  delete kernel;
}

void FreeContents(BasePlugin* object, const KeepList& keep) {
  if (!object) return;
  Teardown t(keep);
  t.Holdings(object);
  t.Run();
  // The object stays usable as an empty node.
  if (object->m_pChildren) {
    NamedList* fresh = new NamedList(object->m_pChildren->m_szName);
    delete object->m_pChildren;
    object->m_pChildren = fresh;
  }
}

void FreeObject(BasePlugin* object, const KeepList& keep) {
  if (!object) return;
  Teardown t(keep);
  t.Object(object);
  t.Run();
}
