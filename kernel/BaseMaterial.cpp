/*
 * Implements the material resource, whose settings update rebuilds its texture layers. Each of the
 * first five parameters names a resource, which the kernel finds by that name. A texture object is
 * then created from the name's extension and loads from that resource. A layer without a found
 * resource or a texture object is switched off with code 0.
 */
#include "kernel/BaseMaterial.h"

#include <new>

#include "kernel/BaseParameter.h"
#include "kernel/BaseTexture.h"
#include "kernel/Channel.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"

BaseMaterial::BaseMaterial(const char* name) : BaseResource(name), m_Layers(), m_pTextures() {}

bool BaseMaterial::Deinit() { return true; }
ClassCode BaseMaterial::ClassId() { return StringToId("matr"); }
const char* BaseMaterial::Description() { return "BaseMaterial"; }
BasePlugin* BaseMaterial::Create(const char* name) { return new (std::nothrow) BaseMaterial(name); }

bool BaseMaterial::UpdateSettings() {
  DebugLog("BaseMaterial::UpdateSettings()\n");
  // Every update starts from these codes. Layers 5 to 7 always end at 0, and layers 0 to 4 keep
  // theirs only when a texture object is made for them.
  static const int kCodes[8] = {33, 34, 40, 160, 96, 0, 0, 0};
  for (int i = 0; i < 8; ++i) m_Layers[i].m_iCode = kCodes[i];
  for (int i = 0; i < 5; ++i) {
    // The previous texture is deinitialised and its slot cleared first, so a slot whose lookup now
    // fails stays null.
    if (m_pTextures[i]) {
      m_pTextures[i]->Deinit();
      m_pTextures[i] = nullptr;
    }
    DebugLog("\t layer %d/8...\n", i);
    // A material made outside the kernel, or without a text in the slot,
    // has no resource to name.
    const BaseParameter* param = m_pParameters[i];
    const char* name = param ? param->Text() : nullptr;
    BaseResource* resource = (m_pKernel && name) ? m_pKernel->FindResourceByName(name) : nullptr;
    if (!resource) {
      DebugLog("\t\tno texture\n");
      m_Layers[i].m_iCode = 0;
    } else {
      BasePlugin* object = m_pKernel->CreateByExtension(name);
      // The kind check comes before the cast, so a non-texture object created for the extension
      // only turns the layer off.
      BaseTexture* texture = (object && object->Kind() == KindTexture)
                                 ? static_cast<BaseTexture*>(object) : nullptr;
      if (!texture) {
        DebugLog("\t\t\tunknown texture ...\n");
        m_Layers[i].m_iCode = 0;
      } else {
        m_pTextures[i] = texture;
        texture->Init();
        // A failed load still leaves the texture in the slot and the layer code set; only its
        // settings update is skipped.
        if (texture->LoadTexture(resource))
          texture->UpdateSettings();
        else
          DebugLog("\t\t\t\tloading failed..\n");
      }
    }
    // Materials carry no channels of their own: an empty amount slot is 0.
    Channel* amount = m_pChannels[10 + i];
    m_Layers[i].m_fAmount = amount ? amount->GetValue(0.0f) : 0.0f;
    DebugLog("\t\tamount %f\n", static_cast<double>(m_Layers[i].m_fAmount / 100.0f));
  }
  return true;
}
