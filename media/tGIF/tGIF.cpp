/*
 * Turns a GIF resource into a renderer texture. LoadTexture decodes the first image with
 * ReadFirstGifImage and the plugin's own LzwDecoder, then takes over the pixel words with their
 * width and height. UpdateSettings makes a renderer texture when the held id is not one and
 * uploads those pixels. The pixels are the state the two share, so nothing is uploaded until a
 * load has succeeded.
 */
#include "media/tGIF/tGIF.h"

#include <new>

#include "kernel/BaseRenderer.h"
#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "kernel/Text.h"
#include "media/tGIF/GifReader.h"

tGIF::~tGIF() { delete[] m_pPixels; }

bool tGIF::Init() { return true; }
bool tGIF::Deinit() { return true; }
ClassCode tGIF::ClassId() { return StringToId("tGIF"); }
int tGIF::Kind() { return KindTexture; }
const char* tGIF::Description() { return "Compusewer GIF :) Texture Loader"; }
BasePlugin* tGIF::Create(const char*) { return new (std::nothrow) tGIF(); }
GLTexture* tGIF::GetTextureId() { return m_uTextureId; }
bool tGIF::Update(const RenderContext*) { return true; }

bool tGIF::LoadTexture(BaseResource* resource) {
  if (!resource) return false;
  const int size = resource->GetSize();
  DebugLog("tGIF::LoadTexture > file is %d bytes\n", size);
  const unsigned char* data = resource->GetData();
  if (!data || size <= 0) return false;

  GifPicture picture;
  if (ReadFirstGifImage(data, static_cast<size_t>(size), m_lzw, picture) != GifStatus::Ok)
    return false;

  // Any failure returns above and leaves the previous image in place. On success the buffer is
  // released from the picture, so the destructor's delete[] owns it.
  delete[] m_pPixels;
  m_pPixels = picture.pixels.release();
  m_iWidth = picture.width;
  m_iHeight = picture.height;
  DebugLog("tGIF::LoadTexture > %d x %d\n", m_iWidth, m_iHeight);
  DebugLog("tGIF::at_end\n");
  return true;
}

bool tGIF::UpdateSettings() {
  BaseRenderer* renderer = m_pKernel ? m_pKernel->m_pRenderer : nullptr;
  DebugLog("tGIF::UpdateSettings()\n");
  DebugLog("\tm_uTextureId = %d\n", AddressBits(m_uTextureId));
  // Without a kernel or renderer this still succeeds, and the pixels wait for a later update.
  if (!renderer) return true;
  if (!renderer->IsTexture(m_uTextureId)) {
    DebugLog("\ttexture didnt exist.\n");
    m_uTextureId = renderer->CreateTexture();
  }
  DebugLog("\tm_uTextureId = %d\n", AddressBits(m_uTextureId));
  if (m_pPixels) renderer->UploadTexture(m_uTextureId, m_pPixels, m_iWidth, m_iHeight);
  return true;
}

extern "C" void CreateClass_tGIF(void* kernel) {
  if (kernel) static_cast<Kernel*>(kernel)->RegisterPluginClass(new tGIF());
}
