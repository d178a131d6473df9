// The whole project document: production record, scene tree, resources.
// Counts precede what they count; the loader relies on them and never looks
// for a closing element to end a list.
#include <cstring>
#include <new>

#include "kernel/BaseFile.h"
#include "kernel/BaseParameter.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/DebugLog.h"
#include "kernel/DemoSettings.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "kernel/Text.h"

namespace {

// Counts the filled slots of a fixed array. The count is written before the entries, and Save
// writes one entry per non-null slot, so the two always agree; the loader reads exactly that many
// entries.
template <class T, int N>
int Occupied(T* const (&slots)[N]) {
  int n = 0;
  for (T* s : slots) n += s != nullptr;
  return n;
}

// Only scene nodes may join the tree: objects and cameras.
bool IsSceneNode(BasePlugin* object) {
  const int kind = object->Kind();
  return kind == KindObject || kind == KindCamera;
}

}  // namespace

// ---------------------------------------------------------------- save

bool FXML_FileIO::Save(Kernel* kernel, FileIO*) {
  DebugLog("FXML_FileIO::Save\n");
  // Resets the per-save writer state, so that a second Save on the same object starts at depth 0
  // with no refused elements and no overflow left from the last one.
  m_pCurrentKernel = kernel;
  m_iDepth = 0;
  m_iRefusedOpen = 0;
  m_bWriteOverflow = false;
  // Without a kernel or a stream nothing at all is written.
  if (!kernel || !m_pStream) return false;
  const DemoSettings& s = *kernel->m_pSettings;
  NamedList* resources = kernel->m_pResources;
  const int numResources = resources ? resources->Count() : 0;

  m_pStream->WriteString(kFirstLine);
  OpenElement("demo");
  WriteParameterFloat("width", s.m_fWidth);
  WriteParameterFloat("height", s.m_fHeight);
  WriteParameterFloat("length", s.m_fLength);
  // The resource count goes out before the resource list, because Load loops on this number and
  // never looks for the list's closing element.
  WriteParameterInt("numresources", numResources);
  WriteParameter("music", s.m_szMusic);
  OpenElement("rootnode");
  if (kernel->m_pRootNode) SaveNode(kernel->m_pRootNode);
  CloseElement();
  OpenElement("resources");
  for (int i = 0; i < numResources; ++i) SaveResource(resources->Nth<BaseResource>(i));
  CloseElement();
  CloseElement();
  DebugLog("= %d bytes\n", m_pStream->Tell());
  // Only the writer's overflow flag decides the result; the plug-ins' own Save calls are not
  // checked.
  return !m_bWriteOverflow;
}

void FXML_FileIO::SaveNode(BasePlugin* node) {
  OpenElement("node");
  WriteParameter("name", node->m_szName);
  // The class id is stored as text, which Load hands back to CreateObject as the class name.
  char* id = IdToString(node->ClassId());
  WriteParameter("type", id);
  delete[] id;
  WriteParameterFloat("from", node->m_fFrom);
  WriteParameterFloat("to", node->m_fTo);
  OpenElement("channels");
  // Channels, then parameters, then custom data, then children: LoadNode reads them in this same
  // order and compares no names, so the two sequences must change together.
  SaveChannelEntries(node);
  CloseElement();
  OpenElement("parameters");
  SaveParameterEntries(node);
  CloseElement();
  BeginCustomData();
  node->Save(m_pCurrentKernel, this);
  EndCustomData();
  OpenElement("children");
  const int numChildren = node->m_pChildren ? node->m_pChildren->Count() : 0;
  // Save sets no limit on depth, but Load refuses a tree deeper than kMaxNodeLevels.
  WriteParameterInt("numchildren", numChildren);
  for (int i = 0; i < numChildren; ++i) SaveNode(node->m_pChildren->Nth<BasePlugin>(i));
  CloseElement();
  CloseElement();
}

void FXML_FileIO::SaveChannelEntries(BasePlugin* owner) {
  WriteParameterInt("numchannels", Occupied(owner->m_pChannels));
  // The slot index is stored, so gaps survive a round trip: with slots 0 and 3 filled, numchannels
  // is 2 and the two entries carry index 0 and index 3.
  for (int i = 0; i < kChannelSlots; ++i) {
    Channel* channel = owner->m_pChannels[i];
    if (!channel) continue;
    OpenElement("node");
    WriteParameter("name", channel->m_szName);
    WriteParameterInt("index", i);
    BeginCustomData();
    channel->Save(m_pCurrentKernel, this);
    EndCustomData();
    CloseElement();
  }
}

void FXML_FileIO::SaveParameterEntries(BasePlugin* owner) {
  WriteParameterInt("numparameters", Occupied(owner->m_pParameters));
  for (int i = 0; i < kParameterSlots; ++i) {
    BaseParameter* p = owner->m_pParameters[i];
    if (!p) continue;
    OpenElement("node");
    WriteParameter("name", p->m_szName);
    WriteParameterInt("index", i);
    BeginCustomData();
    // The parameter's items, written here without its own Save. The type
    // is stored as one byte, so that byte decides what follows.
    WriteDataByte(p->m_iType, "type");
    // Masked to the one byte that was written, so the branch taken here matches what the reader's
    // byte will select. For example, a type of 0x105 is written and decided as 5.
    const int type = p->m_iType & 0xFF;
    if (type == ParamResourceName || type == ParamText || type == ParamString) {
      // The length is counted up to the terminator, which is not stored. Null data gives length 0
      // and an empty string item.
      const int n = p->m_pData ? static_cast<int>(std::strlen(p->m_pData)) : 0;
      WriteDataInteger(n, "length");
      WriteDataString(p->m_pData, n, "data");
    } else if (type == ParamInteger) {
      WriteDataInteger(p->m_iValue, "value");
    }
    EndCustomData();
    CloseElement();
  }
}

void FXML_FileIO::SaveResource(BaseResource* resource) {
  OpenElement("resource");
  WriteParameter("name", resource->m_szName);
  WriteParameterInt("size", resource->GetSize());
  OpenElement("parameters");
  SaveParameterEntries(resource);
  CloseElement();
  BeginCustomData();
  resource->Save(m_pCurrentKernel, this);
  EndCustomData();
  CloseElement();
}

// ---------------------------------------------------------------- load

bool FXML_FileIO::Load(Kernel* kernel, FileIO*) {
  m_pCurrentKernel = kernel;
  DebugLog("FXML_FileIO::Load\n");
  m_bFailed = false;
  // The root node and the resource list must already exist: the root is filled in place, and only
  // its descendants are created.
  if (!kernel || !kernel->m_pRootNode || !kernel->m_pResources || !ReadFirstLine()) return false;
  DemoSettings& s = *kernel->m_pSettings;

  ReadOpenElement("demo");
  s.m_fWidth = ReadParameterFloat("width");
  s.m_fHeight = ReadParameterFloat("height");
  s.m_fLength = ReadParameterFloat("length");
  const int numResources = ReadParameterInt("numresources");
  char music[kParameterSize];
  // The music text is read into a full-size buffer, then copied into the settings field within
  // that field's size.
  ReadParameterInto(music);
  CopyText(s.m_szMusic, sizeof s.m_szMusic, music);

  ReadOpenElement("rootnode");
  // The root sits at level 1 and has no parent; LoadNode refuses anything deeper than
  // kMaxNodeLevels.
  if (!LoadNode(kernel->m_pRootNode, nullptr, 1)) return false;
  ReadCloseElement();

  ReadOpenElement("resources");
  // The count comes from the document. A negative count reads no resources, and a failure ends the
  // loop at once.
  for (int i = 0; i < numResources && !m_bFailed; ++i) {
    BaseResource* resource = new BaseResource("unnamed");
    resource->m_pKernel = kernel;
    if (!LoadResource(resource)) {
      // A resource that failed was never added to the list, so it is released here; those already
      // added stay in the list.
      resource->Deinit();
      delete resource;
      return false;
    }
    kernel->m_pResources->AddNamed(resource, resource->m_szName);
  }
  ReadCloseElement();
  ReadCloseElement();
  return !m_bFailed;
}

bool FXML_FileIO::LoadNode(BasePlugin* node, BasePlugin* parent, int level) {
  // This is checked before any byte is read, so recursion depth is bounded whatever the document
  // holds.
  if (level > kMaxNodeLevels) return false;
  ReadOpenElement("node");
  char name[kParameterSize];
  char classId[kParameterSize];
  ReadParameterInto(name);
  ReadParameterInto(classId);
  const float from = ReadParameterFloat("from");
  const float to = ReadParameterFloat("to");
  // A null node means a child: it is made here from its class name, and only while the reader is
  // still sound.
  if (!node && !m_bFailed) {
    // Only scene nodes join the tree. A registered class of another kind is
    // refused before anything is made; an object of such a class that a
    // plug-in library brings is deleted, as nothing else has seen it.
    BasePlugin* prototype =
        static_cast<BasePlugin*>(m_pCurrentKernel->m_pClassPlugins->FindByName(classId));
    // An unregistered name still reaches CreateObject, since a plug-in library may bring the
    // class; its kind is then checked on the object itself.
    if (!prototype || IsSceneNode(prototype))
      node = m_pCurrentKernel->CreateObject(classId, name);
    if (node && !IsSceneNode(node)) {
      delete node;
      node = nullptr;
    }
    if (node) {
      node->m_fFrom = from;
      node->m_fTo = to;
      // The node joins its parent before its own contents are read, so it stays in the tree even
      // if a later read fails.
      if (parent && parent->m_pChildren) parent->m_pChildren->AddUnnamed(node);
    }
  }
  if (!node || m_bFailed) return false;

  ReadOpenElement("channels");
  if (!LoadChannelEntries(node)) return false;
  ReadCloseElement();

  ReadOpenElement("parameters");
  if (!LoadParameterEntries(node)) return false;
  ReadCloseElement();

  ReadBeginCustomData();
  node->Load(m_pCurrentKernel, this);
  ReadEndCustomData();

  ReadOpenElement("children");
  const int numChildren = ReadParameterInt("numchildren");
  // Each child goes one level deeper, and the first child that fails ends the whole load.
  for (int i = 0; i < numChildren && !m_bFailed; ++i)
    if (!LoadNode(nullptr, node, level + 1)) return false;
  ReadCloseElement();
  ReadCloseElement();
  return !m_bFailed;
}

// Channel and parameter entries: each names an existing slot of the owner
// and carries that object's own data.
template <class Slot, int N>
bool FXML_FileIO::LoadEntries(Slot* (&slots)[N], const char* countName) {
  const int count = ReadParameterInt(countName);
  for (int i = 0; i < count && !m_bFailed; ++i) {
    ReadOpenElement("node");
    char discard[kParameterSize];
    ReadParameterInto(discard);  // the stored name is not used
    const int index = ReadParameterInt("index");
    // The index comes from outside input, so it must fall within the array and name a slot that
    // exists; the entry can only fill an existing object and never creates one.
    if (m_bFailed || index < 0 || index >= N || !slots[index]) return false;
    ReadBeginCustomData();
    // The slot's own Load consumes the custom data through this reader.
    slots[index]->Load(m_pCurrentKernel, this);
    ReadEndCustomData();
    ReadCloseElement();
  }
  return !m_bFailed;
}

bool FXML_FileIO::LoadChannelEntries(BasePlugin* owner) {
  // N is deduced from the array, so the index check follows the slot count.
  return LoadEntries(owner->m_pChannels, "numchannels");
}

bool FXML_FileIO::LoadParameterEntries(BasePlugin* owner) {
  return LoadEntries(owner->m_pParameters, "numparameters");
}

bool FXML_FileIO::LoadResource(BaseResource* resource) {
  ReadOpenElement("resource");
  char name[kParameterSize];
  ReadParameterInto(name);
  resource->SetName(name);
  // The value is read only to keep the scanner in step with the document.
  ReadParameterInt("size");  // informational: the data items carry the length
  ReadOpenElement("parameters");
  if (!LoadParameterEntries(resource)) return false;
  ReadCloseElement();
  ReadBeginCustomData();
  resource->Load(m_pCurrentKernel, this);
  ReadEndCustomData();
  ReadCloseElement();
  return !m_bFailed;
}
