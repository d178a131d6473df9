#pragma once
// DisplayPlatform over SDL2 and its OpenGL context.
#include <SDL.h>

#include "platform/DisplayPlatform.h"

class SdlDisplayPlatform : public DisplayPlatform {
 public:
  bool StartVideo() override;
  void StopVideo() override;
  bool HasDisplayMode(int width, int height) override;
  bool CreateWindow(const WindowRequest& request) override;
  bool HasWindow() override;
  bool DestroyWindow() override;
  void ShowWindow() override;
  void MoveWindow(int x, int y, int width, int height) override;
  void SetTitle(const char* text) override;
  void RestoreDisplayMode() override;
  void ShowCursor(bool visible) override;
  bool CreateContext() override;
  bool MakeCurrent(bool current) override;
  bool DeleteContext() override;
  bool HasLiveContext() override;
  void* GetProcAddress(const char* name) override;
  void SwapBuffers() override;
  bool PollEvent(InputEvent& event) override;
  MessageAnswer ShowMessage(const char* text, const char* caption, MessageButtons buttons,
                            MessageIcon icon) override;

 private:
  bool m_bVideo = false;
  SDL_Window* m_pWindow = nullptr;
  SDL_GLContext m_pContext = nullptr;
};

// The process's one SDL display platform.
SdlDisplayPlatform& SdlDisplay();

// Reduces an SDL event to the renderer's view of it; `mods` is the
// keyboard modifier state when the event is handled.
InputEvent TranslateSdlEvent(const SDL_Event& event, SDL_Keymod mods);
