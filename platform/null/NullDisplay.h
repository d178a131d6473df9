#pragma once
#include "platform/DisplayPlatform.h"

// A machine without a display: no video, no window, no context, no input.
// Message boxes go to standard error. Test fakes override what they script.
class NullDisplay : public DisplayPlatform {
 public:
  bool StartVideo() override { return false; }
  void StopVideo() override {}
  bool HasDisplayMode(int, int) override { return false; }
  bool CreateWindow(const WindowRequest&) override { return false; }
  bool HasWindow() override { return false; }
  bool DestroyWindow() override { return false; }
  void ShowWindow() override {}
  void MoveWindow(int, int, int, int) override {}
  void SetTitle(const char*) override {}
  void RestoreDisplayMode() override {}
  void ShowCursor(bool) override {}
  bool CreateContext() override { return false; }
  bool MakeCurrent(bool current) override { return !current; }
  bool DeleteContext() override { return false; }
  bool HasLiveContext() override { return false; }
  void* GetProcAddress(const char*) override { return nullptr; }
  void SwapBuffers() override {}
  bool PollEvent(InputEvent&) override { return false; }
  MessageAnswer ShowMessage(const char* text, const char* caption, MessageButtons buttons,
                            MessageIcon icon) override;
};

// Writes "caption: text" to standard error; the answer a box without a
// reader gets: Ok, or No for a Yes/No question.
MessageAnswer MessageToStandardError(const char* text, const char* caption,
                                     MessageButtons buttons);
