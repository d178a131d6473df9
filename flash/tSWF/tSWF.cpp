/*
 * Plays a Flash movie as a texture. LoadTexture copies and parses the resource, sizes the buffers
 * from the movie frame, and binds a 16-bit 5-6-5 render target to the movie. Update then seeks and
 * redraws only when the frame picked by local time changes. Each redraw is widened to 32-bit RGBA
 * and uploaded to the renderer texture that EnsureTexture creates once per object. m_iLastFrame
 * links the two calls, and the movie must be closed before its buffers are freed.
 */
#include "flash/tSWF/tSWF.h"

#include <cstring>
#include <new>
#include <vector>

#include "flash/records/SaturatingCast.h"
#include "kernel/BaseRenderer.h"
#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "kernel/Random.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

int TextureSideFromTwips(int twips) {
  // Twips are 20 to the pixel. For example, 5000 twips gives 250 pixels, rounded down to 240;
  // 20000 gives 1000, then 992, capped at 512; 500 gives 25, raised to 32.
  int side = twips / 20;
  if (side < 32) return 32;  // reduced or not, below the minimum
  side -= side % 16;
  if (side > 512) side = 512;
  return side;
}

int TextureFrameAt(int frameRate, float localTime) {
  // For example, 12 fps at 2.55 s gives 30.6, truncated to frame 30; a negative time gives 0.
  const float at = static_cast<float>(frameRate) * localTime;
  const int frame = swf::TruncToInt32(at);
  return frame < 0 ? 0 : frame;
}

namespace {

inline uint32_t Widened(uint32_t p) {
  // Pure red 0xF800 widens to 251, 1, 3: the zero green and blue fields still get their low bits
  // set.
  const uint32_t r = (p >> 11) << 3 | 3, g = ((p >> 5) & 63) << 2 | 1, b = (p & 31) << 3 | 3;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  // On either byte order the bytes in memory read R, G, B, A.
  return r << 24 | g << 16 | b << 8 | 0xFFu;
#else
  return r | g << 8 | b << 16 | 0xFF000000u;
#endif
}

}  // namespace

void WidenScreen(const uint16_t* screen, uint32_t* pixels, size_t count) {
  size_t i = 0;
#if (defined(__GNUC__) || defined(__clang__)) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Eight pixels at a time in the compiler's portable vectors: the same
  // arithmetic as Widened, lane by lane.
  typedef uint16_t Words __attribute__((vector_size(16)));
  typedef uint32_t Wide __attribute__((vector_size(32)));
  for (; i + 8 <= count; i += 8) {
    Words in;
    std::memcpy(&in, screen + i, sizeof in);
    // Each 16-bit lane is zero-extended to 32 bits, so the shifts and masks below match Widened
    // exactly.
    const Wide p = __builtin_convertvector(in, Wide);
    const Wide out = ((p >> 11) << 3 | 3) | ((((p >> 5) & 63) << 2 | 1) << 8) |
                     (((p & 31) << 3 | 3) << 16) | 0xFF000000u;
    std::memcpy(pixels + i, &out, sizeof out);
  }
#endif
  // Handles the count % 8 leftovers, and every pixel on builds without the vector path.
  for (; i < count; ++i) pixels[i] = Widened(screen[i]);
}

plug_tSWF::plug_tSWF()
    : m_iLastFrame(kNoFrame), m_hMovie(nullptr), m_MovieInfo(), flashDisplay(), m_pScreen16(nullptr) {
  // Zero sides mark "nothing to draw" for Update until LoadTexture sizes the buffers.
  m_uTextureId = kNoTexture;
  m_iWidth = 0;
  m_iHeight = 0;
  m_pPixels = nullptr;
}

plug_tSWF::plug_tSWF(const char*) : plug_tSWF() {}

plug_tSWF::~plug_tSWF() {
  swf::MovieClose(m_hMovie);  // first: its device draws into the buffers
  ReleaseBuffers();
}

// Each pointer is nulled after its delete, so a repeated call or the destructor frees nothing
// twice.
void plug_tSWF::ReleaseBuffers() {
  delete[] m_pPixels;
  m_pPixels = nullptr;
  delete[] m_pScreen16;
  m_pScreen16 = nullptr;
}

bool plug_tSWF::Init() { return true; }
bool plug_tSWF::Deinit() { return true; }
ClassCode plug_tSWF::ClassId() { return StringToId("tSWF"); }
int plug_tSWF::Kind() { return KindTexture; }
const char* plug_tSWF::Description() { return "Flash texture"; }
bool plug_tSWF::Load(Kernel*, FileIO*) { return false; }
bool plug_tSWF::Save(Kernel*, FileIO*) { return false; }
// Returns null rather than throwing when allocation fails.
BasePlugin* plug_tSWF::Create(const char*) { return new (std::nothrow) plug_tSWF(); }
GLTexture* plug_tSWF::GetTextureId() { return m_uTextureId; }

BaseRenderer* plug_tSWF::Renderer() const { return m_pKernel ? m_pKernel->m_pRenderer : nullptr; }

void plug_tSWF::EnsureTexture() {
  BaseRenderer* r = Renderer();
  // Stops when there is no renderer, or when the renderer already knows the current id.
  if (!r || r->IsTexture(m_uTextureId)) return;
  if (m_pMadeTexture && m_uTextureId == m_pMadeTexture) return;
  m_uTextureId = r->CreateTexture();
  m_pMadeTexture = m_uTextureId;
}

bool plug_tSWF::UpdateSettings() {
  DebugLog("plug_tSWF::UpdateSettings()\n");
  EnsureTexture();
  return true;
}

bool plug_tSWF::LoadTexture(BaseResource* resource) {
  if (resource) DebugLog("tSWF::LoadTexture > file is %d bytes\n", resource->GetSize());
  // Each load replaces the movie. With a null resource the new movie stays empty, and any earlier
  // buffers and sizes are kept.
  swf::MovieClose(m_hMovie);
  m_hMovie = swf::MovieCreate();
  m_iLastFrame = kNoFrame;
  if (!resource) return true;

  const unsigned char* data = resource->GetData();
  // Size is 0 when data is null or the reported size is not positive, so the copy below covers an
  // empty range.
  const int size = resource->GetSize() > 0 && data ? resource->GetSize() : 0;
  DebugLog("plug_tSWF: DataPtr %X, length %d...\n",
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(data)), size);
  {
    // The parser may rewrite bytes in place; the resource stays as it is.
    std::vector<uint8_t> bytes;
    try {
      bytes.assign(data, data + size);
    } catch (const std::bad_alloc&) {
      // When the copy cannot be allocated, the parser gets zero bytes instead of failing the load.
      bytes.clear();
    }
    swf::MovieParse(m_hMovie, 0, bytes.data(), static_cast<int>(bytes.size()));
  }
  DebugLog("plug_tSWF: Parsing done.\n");
  // Buffers from any earlier load are freed before the new frame size is known.
  ReleaseBuffers();
  DebugLog("plug_tSWF: Deleting done.\n");
  DebugLog("plug_tSWF: TextureId %d generated.\n",
           static_cast<int>(reinterpret_cast<intptr_t>(m_uTextureId)));

  swf::MovieGetInfo(m_hMovie, &m_MovieInfo);
  DebugLog("tSWF: Flash %d - %d frames (%d x %d) - %d fps \n", m_MovieInfo.version,
           m_MovieInfo.frameCount, m_MovieInfo.frameWidth / 20, m_MovieInfo.frameHeight / 20,
           m_MovieInfo.frameRate);
  m_iWidth = TextureSideFromTwips(m_MovieInfo.frameWidth);
  m_iHeight = TextureSideFromTwips(m_MovieInfo.frameHeight);
  // Sides are at most 512, so the count is at most 262144 pixels.
  const size_t count = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
  m_pPixels = new (std::nothrow) uint32_t[count];
  m_pScreen16 = new (std::nothrow) uint16_t[count];
  if (!m_pPixels || !m_pScreen16) {
    // Without its buffers the texture shows nothing: Update skips it.
    ReleaseBuffers();
    m_iWidth = m_iHeight = 0;
    return true;
  }
  // Both buffers start black, so an upload before any drawing shows no garbage.
  std::memset(m_pScreen16, 0, count * sizeof(uint16_t));
  std::memset(m_pPixels, 0, count * sizeof(uint32_t));

  EnsureTexture();

  // Bytes per pixel is 2, rows are m_iWidth words, and the update rectangle covers the whole
  // buffer.
  flashDisplay = swf::PackedTarget(reinterpret_cast<uint8_t*>(m_pScreen16), m_iWidth, m_iHeight, 2);
  flashDisplay.updateX = 0;
  flashDisplay.updateY = 0;
  flashDisplay.updateWidth = m_iWidth;
  flashDisplay.updateHeight = m_iHeight;
  swf::MovieInitGraphics(m_hMovie, &flashDisplay);
  DebugLog("plug_tSWF: flashDisplay set up.\n");

  // Frame 0 with its actions: the only frame whose actions and background
  // colour ever take effect.
  swf::EngineTime wakeUp;
  swf::MovieExecute(m_hMovie, swf::ExecAdvance, nullptr, &wakeUp);
  // Reset after the first execute so the first Update draws and uploads even when it picks frame
  // 0.
  m_iLastFrame = kNoFrame;
  return true;
}

bool plug_tSWF::Update(const RenderContext* ctx) {
  // LoadTexture zeroes both sides when buffers fail, and successful loads give sides of at least
  // 32.
  if (m_iWidth <= 1 || m_iHeight <= 1 || !ctx) return true;
  // Never negative: no frame collides with kNoFrame.
  const int frame = TextureFrameAt(m_MovieInfo.frameRate, ctx->m_fLocalTime);
  if (frame == m_iLastFrame) return true;
  if (m_hMovie) {
    swf::MovieGotoFrame(m_hMovie, frame);
    swf::MovieRenderNow(m_hMovie);
  }
  // Reseeds the runtime's random generator from the platform clock on every redrawn frame.
  RuntimeSrand(CurrentPlatform().clock->TickMs());

  WidenScreen(m_pScreen16, m_pPixels, static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight));
  if (BaseRenderer* r = Renderer()) r->UploadTexture(m_uTextureId, m_pPixels, m_iWidth, m_iHeight);
  m_iLastFrame = frame;
  return true;
}

extern "C" void CreateClass_tSWF(void* kernel) {
  // Registers one prototype object; its name argument is ignored.
  if (kernel) static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_tSWF("dummy"));
}
