/*
 * Turns a JPEG resource into a renderer texture. LoadTexture runs the JpegLayer calls in the order
 * they need: initialise, parameter read, image read, then free. It decodes straight into a word
 * buffer that replaces the held pixels only when the whole read succeeds, and every failure frees
 * the record before returning false. UpdateSettings then makes a texture when needed and uploads
 * the held pixels.
 */
#include "media/tJPG/tJPG.h"

#include <new>

#include "kernel/BaseRenderer.h"
#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "media/ImageLimits.h"
#include "media/tJPG/JpegLayer.h"

plug_TJPG::~plug_TJPG() { delete[] m_pPixels; }

bool plug_TJPG::Init() { return true; }
bool plug_TJPG::Deinit() { return true; }
ClassCode plug_TJPG::ClassId() { return StringToId("tJPG"); }
int plug_TJPG::Kind() { return KindTexture; }
const char* plug_TJPG::Description() { return "JPEG Texture Loader"; }
BasePlugin* plug_TJPG::Create(const char*) { return new (std::nothrow) plug_TJPG(); }
GLTexture* plug_TJPG::GetTextureId() { return m_uTextureId; }
bool plug_TJPG::Update(const RenderContext*) { return true; }

bool plug_TJPG::LoadTexture(BaseResource* resource) {
  // The next settings update makes a new renderer texture.
  m_uTextureId = nullptr;

  JpegRecord record = {};
  if (JpegInit(&record) != JpegOk) {
    DebugLog("jpeg: cant initialize intel jpeg lib.\n");
    return false;
  }
  // A missing resource leaves jpegBytes null, which the parameter read refuses, so it fails like a
  // bad header.
  const int size = resource ? resource->GetSize() : 0;
  record.jpegBytes = resource ? resource->GetData() : nullptr;
  record.jpegSize = size > 0 ? static_cast<size_t>(size) : 0;
  if (JpegRead(&record, JpegReadParameters) != JpegOk) {
    DebugLog("jpeg: Can't read jpeg header.\n");
    JpegFree(&record);
    return false;
  }
  const int width = record.imageWidth;
  const int height = record.imageHeight;
  if (record.imageChannels == 1) {
    DebugLog("jpeg: Grayscale, not supported, dying...\n");
    JpegFree(&record);
    return false;
  }
  // Checked before the pixels are allocated; other channel counts than 3
  // are refused by the image read.
  uint32_t* pixels = nullptr;
  // A size outside the limits leaves pixels null and takes the same path as a failed allocation.
  // The product is taken in size_t, not int.
  if (ImageSizeAllowed(width, height))
    pixels = new (std::nothrow) uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
  if (!pixels) {
    DebugLog("Can't read jpeg file\n");
    JpegFree(&record);
    return false;
  }
  // Decoded straight into the texture's words: red, green, blue and 255 in
  // memory, the bytes the three-byte decode and conversion would give.
  record.outputBuffer = reinterpret_cast<uint8_t*>(pixels);
  record.outputWidth = width;
  record.outputHeight = height;
  record.outputChannels = record.imageChannels;
  // Four bytes a pixel match one word each: a 2 by 3 image fills 24 bytes, the 6 words allocated.
  record.outputColor = JpegColorRgba;
  if (JpegRead(&record, JpegReadImage) != JpegOk) {
    DebugLog("Can't read jpeg file\n");
    // The new buffer is dropped and the previous pixels stay loaded.
    delete[] pixels;
    JpegFree(&record);
    return false;
  }
  delete[] m_pPixels;
  m_pPixels = pixels;
  m_iWidth = width;
  m_iHeight = height;

  // The pixels are already committed, so a failing free returns false with the new image kept.
  if (JpegFree(&record) != JpegOk) {
    DebugLog("Can't free intel jpeg library!\n");
    return false;
  }
  DebugLog("plug_TJPG::at_end\n");
  return true;
}

bool plug_TJPG::UpdateSettings() {
  BaseRenderer* renderer = m_pKernel ? m_pKernel->m_pRenderer : nullptr;
  if (!renderer) return true;
  if (!renderer->IsTexture(m_uTextureId)) m_uTextureId = renderer->CreateTexture();
  if (m_pPixels) renderer->UploadTexture(m_uTextureId, m_pPixels, m_iWidth, m_iHeight);
  return true;
}

extern "C" void CreateClass_tJPG(void* kernel) {
  if (kernel) static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_TJPG());
}
