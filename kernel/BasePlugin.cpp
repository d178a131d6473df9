/*
 * Builds the base object and its scene-graph behaviour. A named object gets a children list and
 * the standard channels from the table below, while the light constructor makes neither. Rendering
 * applies this node's channel transform, then draws each child whose time window holds the current
 * time, bracketed by a matrix push and pop. Goto and the tree walks pass calls down the children
 * lists.
 */
#include "kernel/BasePlugin.h"

#include <cstring>
#include <new>

#include "kernel/BaseRenderer.h"
#include "kernel/Channel.h"
#include "kernel/NamedList.h"
#include "kernel/Text.h"

namespace {

// One standard channel: the slot it fills, its name, default and range, and its keys-in-group
// count. The first channel of a group carries the group's count (3 for Position, then 1 for its Y
// and Z). Up to eight option labels follow, ending at the first null.
struct StandardChannelSpec {
  int slot;
  const char* name;
  float value, min, max;
  int keysInGroup;
  const char* labels[8];
};

constexpr float kWide = 100000000.0f;

// Scale and colour default to 100 because ApplyTransform divides them by 100, giving a factor of
// 1. Axis Z defaults to 1, so the default rotation is 0 degrees about (0, 0, 1).
const StandardChannelSpec kStandardChannels[] = {
    {ChPositionX, "Position", 0, -kWide, kWide, 3, {}},
    {ChPositionY, "Y", 0, -kWide, kWide, 1, {}},
    {ChPositionZ, "Z", 0, -kWide, kWide, 1, {}},
    {ChAxisX, "Quaternion Rotation", 0, -kWide, kWide, 4, {}},
    {ChAxisY, "Y", 0, -kWide, kWide, 1, {}},
    {ChAxisZ, "Z", 1, -kWide, kWide, 1, {}},
    {ChAngle, "Angle", 0, -kWide, kWide, 1, {}},
    {ChScaleX, "Scale", 100, -kWide, kWide, 3, {}},
    {ChScaleY, "Y", 100, -kWide, kWide, 1, {}},
    {ChScaleZ, "Z", 100, -kWide, kWide, 1, {}},
    {ChColorR, "Color", 100, 0, 400, 3, {}},
    {ChColorG, "G", 100, 0, 400, 1, {}},
    {ChColorB, "B", 100, 0, 400, 1, {}},
    {ChOpacity, "Opacity", 100, 0, 400, 1, {}},
    {ChStencilOperator, "Stencil Operator", 0, 0, 6, 3,
     {"Keep value", "Zero value", "Replace value", "Increase value", "Decrease value",
      "Invert value"}},
    {ChStencilMask, "Stencil Mask", 0, 0, 8, 1,
     {"Never pass", "Always pass", "If less", "If less or equal", "If equal", "If greater",
      "If greater or equal", "If not equal"}},
    {ChStencilValue, "Stencil Value", 0, 0, 16, 1, {}},
    {ChRenderType, "RenderType", 0, 0, 3, 1, {"Normal", "Wireframed", "Points/Vertices"}},
    {ChBlendType, "BlendType", 0, 0, 4, 1, {"Normal", "Additive", "Subtractive", "Multiplying"}},
};

// The channels ApplyTransform reads, in its evaluation order.
const int kTransformChannels[] = {ChPositionX, ChPositionY, ChPositionZ, ChAxisX, ChAxisY,
                                  ChAxisZ, ChAngle, ChScaleX, ChScaleY, ChScaleZ,
                                  ChColorR, ChColorG, ChColorB, ChOpacity, ChBlendType};

}  // namespace

// Clears the name and every channel and parameter slot, and sets the time span to 0 to 5, with no
// children list.
BasePlugin::BasePlugin() : m_pKernel(nullptr), m_pChildren(nullptr), m_fFrom(0.0f), m_fTo(5.0f) {
  m_szName[0] = '\0';
  ClearSlots();
}

BasePlugin::BasePlugin(const char* name) : BasePlugin(name, NoStandardChannels{}) {
  for (const StandardChannelSpec& spec : kStandardChannels) {
    Channel* ch = new Channel(spec.name, spec.value, spec.min, spec.max, spec.keysInGroup);
    for (int i = 0; i < 8 && spec.labels[i]; ++i) ch->SetOptionLabel(i, spec.labels[i]);
    m_pChannels[spec.slot] = ch;
  }
}

BasePlugin::BasePlugin(const char* name, NoStandardChannels)
    : m_pKernel(nullptr), m_pChildren(new NamedList("Children-list")), m_fFrom(0.0f), m_fTo(5.0f) {
  SetName(name);
  ClearSlots();
}

// Only the children list is freed here; the channel and parameter slots are left as they are.
BasePlugin::~BasePlugin() { delete m_pChildren; }

void BasePlugin::ClearSlots() {
  // Every object the core makes clears 1.5 KB here, so it goes to the C
  // library's memset, whose vector stores beat the string instruction the
  // compiler would inline for a constant size; hiding the size keeps the
  // call. The parameter slots follow the channel slots directly.
  size_t bytes = sizeof m_pChannels;
  char* const channels = reinterpret_cast<char*>(m_pChannels);
  // With 8-byte pointers the 128 channel slots and 64 parameter slots take 1,024 and 512 bytes,
  // cleared by one call when the arrays touch. Otherwise the parameters get their own call below.
  const bool adjacent = channels + sizeof m_pChannels == reinterpret_cast<char*>(m_pParameters);
  if (adjacent) bytes += sizeof m_pParameters;
  __asm__("" : "+r"(bytes));
  std::memset(channels, 0, bytes);
  if (!adjacent) std::memset(m_pParameters, 0, sizeof m_pParameters);
}

void BasePlugin::SetName(const char* name) { CopyText(m_szName, sizeof m_szName, name); }

bool BasePlugin::Init() { return true; }
bool BasePlugin::Deinit() { return true; }
bool BasePlugin::UpdateSettings() { return true; }
ClassCode BasePlugin::ClassId() { return StringToId("base"); }
int BasePlugin::Kind() { return KindObject; }
const char* BasePlugin::Description() { return "Base class for all plugins"; }
bool BasePlugin::Load(Kernel*, FileIO*) { return false; }
bool BasePlugin::Save(Kernel*, FileIO*) { return false; }
BasePlugin* BasePlugin::Create(const char* name) { return new (std::nothrow) BasePlugin(name); }
void BasePlugin::Goto(TimeInfo time) { GotoChildren(time); }

// No push or pop here: the parent's RenderChildren brackets each child, so this node's transform
// stays in force while its own children draw.
void BasePlugin::Render(const RenderContext* ctx) {
  ApplyTransform(ctx);
  RenderChildren(ctx);
}

void BasePlugin::ApplyTransform(const RenderContext* ctx) {
  // Only named scene nodes carry the standard channels; anything else keeps
  // the renderer's state as it is.
  for (int slot : kTransformChannels)
    if (!m_pChannels[slot]) return;
  BaseRenderer* r = ctx ? ctx->m_pRenderer : nullptr;
  if (!r) return;
  const float t = ctx->m_fLocalTime;
  float v[32];
  for (int slot : kTransformChannels) v[slot] = m_pChannels[slot]->GetValue(t);
  r->Translate(v[ChPositionX], v[ChPositionY], v[ChPositionZ]);
  r->Rotate(v[ChAngle], v[ChAxisX], v[ChAxisY], v[ChAxisZ]);
  // Channel values are percentages, so 100 scales by 1 and 50 by 0.5; colours and opacity divide
  // the same way.
  r->Scale(v[ChScaleX] / 100.0f, v[ChScaleY] / 100.0f, v[ChScaleZ] / 100.0f);
  r->SetColor(v[ChColorR] / 100.0f, v[ChColorG] / 100.0f, v[ChColorB] / 100.0f,
              v[ChOpacity] / 100.0f, TruncToInt(v[ChBlendType]));
}

void BasePlugin::RenderChildren(const RenderContext* ctx) {
  if (!m_pChildren || !ctx) return;
  RenderContext local = *ctx;
  BaseRenderer* r = ctx->m_pRenderer;
  for (int i = 0; i < m_pChildren->Count(); ++i) {
    BasePlugin* child = m_pChildren->Nth<BasePlugin>(i);
    if (!child) continue;
    local.m_fParentTime = ctx->m_fParentTime - m_fFrom;
    local.m_fLocalTime = ctx->m_fLocalTime - child->m_fFrom;
    const float span = child->m_fTo - child->m_fFrom;
    // The window is half-open. A child from 2 to 5 seen at parent local time 3 has local time 1
    // and span 3, so it is drawn. At time 5 its local time 3 fails the test and the child is
    // skipped, as it is for a NaN time.
    if (!(0.0f <= local.m_fLocalTime && local.m_fLocalTime < span)) continue;
    if (r) r->PushMatrix();
    child->Render(&local);
    if (r) r->PopMatrix();
  }
}

// Each child receives the same time. The default Goto recurses through GotoChildren, so the whole
// tree is reached unless an override stops it.
void BasePlugin::GotoChildren(TimeInfo time) {
  if (!m_pChildren) return;
  for (int i = 0; i < m_pChildren->Count(); ++i) {
    BasePlugin* child = m_pChildren->Nth<BasePlugin>(i);
    if (child) child->Goto(time);
  }
}

void BasePlugin::InitTree() { WalkTree(&BasePlugin::Init); }
void BasePlugin::DeinitTree() { WalkTree(&BasePlugin::Deinit); }
void BasePlugin::UpdateTree() { WalkTree(&BasePlugin::UpdateSettings); }

// Post-order: every child's subtree, then the child; never the node itself.
void BasePlugin::WalkTree(bool (BasePlugin::*op)()) {
  if (!m_pChildren) return;
  for (int i = 0; i < m_pChildren->Count(); ++i) {
    BasePlugin* child = m_pChildren->Nth<BasePlugin>(i);
    if (!child) continue;
    // The operation's result is ignored, so a false from one child does not stop the walk.
    child->WalkTree(op);
    (child->*op)();
  }
}
