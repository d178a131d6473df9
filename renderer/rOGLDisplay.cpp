// The renderer as a plug-in and as the owner of the window: opening and
// closing it, the frame-rate caption and the one-event pump.
#include <new>

#include "renderer/DisplayState.h"
#include "renderer/Extensions.h"
#include "renderer/FrameCaption.h"
#include "kernel/Kernel.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "renderer/rOGL.h"

namespace {

const char kErrorCaption[] = "ERROR";
const char kShutdownCaption[] = "SHUTDOWN ERROR";

void Message(const char* text, const char* caption, MessageIcon icon) {
  ActivePlatform().ShowMessage(text, caption, MessageButtons::Ok, icon);
}

void OpenError(const char* text) { Message(text, kErrorCaption, MessageIcon::Warning); }
void CloseError(const char* text) { Message(text, kShutdownCaption, MessageIcon::Information); }

void FillPixelFormat(int bits) {
  DisplayState& d = Display();
  if (d.pixelFormatFilled) return;
  d.pixelFormat = PixelFormatRequest();
  d.pixelFormat.colorBits = bits;
  d.pixelFormat.alphaBits = 0;
  d.pixelFormat.depthBits = 16;
  d.pixelFormat.stencilBits = 0;
  d.pixelFormat.doubleBuffer = true;
  d.pixelFormatFilled = true;
}

// Asks whether to go on in a window when full screen is refused; No
// closes the program.
bool AcceptWindowedMode(DisplayPlatform& p) {
  const MessageAnswer answer = p.ShowMessage(
      "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode "
      "Instead?",
      "Kivu GL", MessageButtons::YesNo, MessageIcon::Warning);
  if (answer == MessageAnswer::Yes) return true;
  Message("Program Will Now Close.", kErrorCaption, MessageIcon::Error);
  return false;
}

float LowWord(int v) { return static_cast<float>(static_cast<unsigned>(v) & 0xFFFFu); }

}  // namespace

rOGL::rOGL() : BaseRenderer() {
  for (TextureStage& s : m_Stages) s = TextureStage{0, 0, nullptr, nullptr};
  Display().currentRenderer = this;
}

rOGL::rOGL(const char*) : rOGL() {}

rOGL::~rOGL() {
  if (Display().currentRenderer == this) Display().currentRenderer = nullptr;
}

ClassCode rOGL::ClassId() { return StringToId("rOGL"); }

BasePlugin* rOGL::Create(const char*) { return new (std::nothrow) rOGL(); }

bool rOGL::Deinit() {
  CloseDisplay();
  return true;
}

bool rOGL::OpenDefaultWindow() { return CreateDisplay(640, 480, 32, 0); }

bool rOGL::SetMode(int width, int height, int fullscreen) {
  if (Display().window) CloseDisplay();
  return CreateDisplay(width, height, 32, fullscreen);
}

bool rOGL::SetWindowPosition(int x, int y) {
  m_iWindowX = x;
  m_iWindowY = y;
  if (Display().window) ActivePlatform().MoveWindow(x, y, m_iWidth, m_iHeight);
  return true;
}

bool rOGL::ShowConfigDialog() {
  ActivePlatform().ShowMessage("ROGL Configuration Dialog", "", MessageButtons::Ok,
                               MessageIcon::None);
  return true;
}

bool rOGL::CreateDisplay(int width, int height, int bits, int fullscreen) {
  DisplayState& d = Display();
  DisplayPlatform& p = ActivePlatform();
  if (d.window) CloseDisplay();

  // A window needs a size; the aspect ratio and read-back divide by it.
  if (width <= 0 || height <= 0) {
    OpenError("Window Creation Error.");
    return false;
  }
  m_iWidth = width;
  m_iHeight = height;
  m_pScreenBuffer.reset(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]());
  if (!m_pScreenBuffer) {
    OpenError("Window Creation Error.");
    return false;
  }
  d.fullscreen = fullscreen != 0;

  if (!p.StartVideo()) {
    d.fullscreen = false;  // no mode was changed
    OpenError("Failed To Register The Window Class.");
    return false;
  }

  FillPixelFormat(bits);
  WindowRequest request;
  request.title = "bajs";
  request.x = m_iWindowX;
  request.y = m_iWindowY;
  request.width = m_iWidth;
  request.height = m_iHeight;
  request.format = d.pixelFormat;
  // The display changes mode as the full-screen window is made: a mode it
  // does not list, or a full-screen window it cannot make, is refused.
  bool made = false;
  if (d.fullscreen) {
    request.fullscreen = true;
    made = p.HasDisplayMode(width, height) && p.CreateWindow(request);
    if (!made) {
      d.fullscreen = false;  // the desktop's mode stays, whatever the answer
      if (!AcceptWindowedMode(p)) {
        CloseDisplay();
        return false;
      }
    }
  }
  if (!made) {
    request.fullscreen = false;
    request.topmost = true;
    made = p.CreateWindow(request);
  }
  if (!made) {
    CloseDisplay();
    OpenError("Window Creation Error.");
    return false;
  }
  d.window = true;
  if (d.fullscreen) p.ShowCursor(false);

  // Every later failure closes what is open, so the object can open again.
  if (!p.CreateContext()) {
    CloseDisplay();
    OpenError("Can't Create A GL Rendering Context.");
    return false;
  }
  d.context = true;
  if (!p.MakeCurrent(true)) {
    CloseDisplay();
    OpenError("Can't Activate The GL Rendering Context.");
    return false;
  }
  d.liveGL = p.HasLiveContext();
  if (d.liveGL) {
    GLint modelview = 32, projection = 2;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &modelview);
    glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &projection);
    d.matrices.Reset(modelview, projection);
  }

  p.ShowWindow();

  // Both need the graphics library itself.
  if (d.liveGL) {
    CheckExtensions();
    m_pScreenTexture.reset(CreateTexture());
    const uint32_t placeholder[16] = {};
    UploadTexture(m_pScreenTexture.get(), placeholder, 4, 4);
  }
  return true;
}

bool rOGL::CheckExtensions() {
  const GLubyte* list = LiveGL() ? glGetString(GL_EXTENSIONS) : nullptr;
  Display().activeTexture =
      CheckExtensionList(reinterpret_cast<const char*>(list), ActivePlatform());
  return Display().activeTexture != nullptr;
}

bool rOGL::CloseDisplay() {
  DisplayState& d = Display();
  DisplayPlatform& p = ActivePlatform();
  if (d.context) {
    if (!p.MakeCurrent(false)) CloseError("Release Of DC And RC Failed.");
    if (!p.DeleteContext()) CloseError("Release Rendering Context Failed.");
    d.context = false;
    d.liveGL = false;
    // The entry point belongs to the library the context came from, which
    // may go with it: the next window fetches its own.
    d.activeTexture = nullptr;
  }
  if (d.window) {
    if (!p.DestroyWindow()) CloseError("Could Not Release hWnd.");
    d.window = false;
  }
  if (d.fullscreen) {
    p.RestoreDisplayMode();
    p.ShowCursor(true);
    d.fullscreen = false;
  }
  p.StopVideo();
  return true;
}

void rOGL::Present() {
  DisplayState& d = Display();
  if (!d.window || !d.context) return;
  DisplayPlatform& p = ActivePlatform();
  p.SwapBuffers();
  Clock& clock = *CurrentPlatform().clock;
  const uint32_t elapsed = clock.TickMs() - d.previousPresent;
  p.SetTitle(FrameCaption(elapsed).c_str());
  InputEvent event;
  if (p.PollEvent(event)) WindowProc(event);
  d.previousPresent = clock.TickMs();
}

bool rOGL::IsKeyDown(int) { return Display().anyKey; }

void rOGL::WindowProc(const InputEvent& event) {
  DisplayState& d = Display();
  Kernel* kernel = d.currentRenderer ? d.currentRenderer->m_pKernel : nullptr;
  const float x = LowWord(event.x), y = LowWord(event.y);
  switch (event.type) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
      d.anyKey = true;
      break;
    case InputEvent::ButtonDown:
      if (kernel) kernel->OnMouseDown(event.button, x, y);
      break;
    case InputEvent::ButtonUp:
      if (kernel) kernel->OnMouseUp(event.button, x, y);
      break;
    case InputEvent::MouseMove:
      if (kernel) kernel->OnMouseMove(static_cast<int>(event.keyState), x, y);
      break;
    default:
      // Close requests are ignored by design; system keys never count as keys.
      break;
  }
}

extern "C" void CreateClass_rOGL(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new rOGL("dummy"));
}
