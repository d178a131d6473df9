#pragma once
// The Flash texture: a movie from a resource, drawn by the engine into a
// 16-bit buffer at the frame the drawing object's time selects, widened
// to RGBA and uploaded. The movie's own clock, timers, sounds and input
// are not used.
#include <cstddef>
#include <cstdint>

#include "flash/MovieApi.h"
#include "flash/raster/RenderTarget.h"
#include "kernel/BaseTexture.h"

// A side of the texture from a frame extent in twips: whole pixels, down
// to a multiple of 16, then within 32 to 512.
int TextureSideFromTwips(int twips);

// The frame a texture time shows at a whole frame rate: truncated, never
// below 0, saturated for times far past any movie (the seek wraps it).
int TextureFrameAt(int frameRate, float localTime);

// 5-6-5 words to RGBA bytes: each field shifted up and its low bits set
// (| 3, | 1, | 3), alpha 255. White becomes 251, 253, 251.
void WidenScreen(const uint16_t* screen, uint32_t* pixels, size_t count);

class plug_tSWF : public BaseTexture {
 public:
  // The frame index before anything was shown; frames are never negative.
  static constexpr int kNoFrame = -1;

  plug_tSWF();
  explicit plug_tSWF(const char* name);  // the name is ignored
  ~plug_tSWF() override;
  // The engine's device keeps flashDisplay's address.
  plug_tSWF(const plug_tSWF&) = delete;
  plug_tSWF& operator=(const plug_tSWF&) = delete;

  bool Init() override;
  bool Deinit() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override;
  const char* Description() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;

  GLTexture* GetTextureId() override;
  // Parses the movie, sizes the texture from its frame and plays frame 0
  // once (its actions and background colour). Always true.
  bool LoadTexture(BaseResource* resource) override;
  // Shows the frame of ctx->m_fLocalTime: seeks, redraws and uploads only
  // when that frame differs from the one shown. Always true.
  bool Update(const RenderContext* ctx) override;

  int m_iLastFrame;
  swf::MovieHandle m_hMovie;
  swf::MovieInfo m_MovieInfo;
  swf::RenderTarget flashDisplay;
  uint16_t* m_pScreen16;  // 5-6-5 words, rows of m_iWidth, top row first

 private:
  BaseRenderer* Renderer() const;
  // Makes the renderer texture unless the texture holds a live one. A
  // texture it made itself counts as live even before its first upload
  // (the renderer may not know an unused one yet): one per object.
  void EnsureTexture();
  void ReleaseBuffers();

  GLTexture* m_pMadeTexture = nullptr;
};

extern "C" void CreateClass_tSWF(void* kernel);
