/*
 * A test double for the renderer's display platform. It inherits NullDisplay and overrides its
 * calls: each override appends its name to `calls` and updates the flags that mirror the window,
 * context, video and cursor state. The `fail...` switches make chosen operations report failure.
 * Message boxes are logged and answered from the `answers` queue, and input events are handed out
 * from the `events` queue. A test sets the script fields, runs the code under test, then inspects
 * the record.
 */
#pragma once
// A DisplayPlatform that records what the renderer asks of it, answers
// message boxes from a script and has no graphics library behind it.
#include <deque>
#include <string>
#include <vector>

#include "platform/null/NullDisplay.h"

struct RecordedMessage {
  std::string text, caption;
  MessageButtons buttons;
  MessageIcon icon;
};

class FakeDisplayPlatform : public NullDisplay {
 public:
  // Script and switches.
  std::vector<std::pair<int, int>> modes = {{640, 480}};
  // Only questions consume an answer, front first; Ok boxes return Ok without touching the queue.
  std::deque<MessageAnswer> answers;  // for Yes/No questions; No when empty
  std::deque<InputEvent> events;
  bool failStartVideo = false, failWindow = false, failContext = false, failMakeCurrent = false;
  bool failRelease = false, failDestroy = false;
  // Fails only requests with `fullscreen` set, so the same request in a window still succeeds.
  bool failFullscreenWindow = false;  // the mode is listed but cannot be set

  // Record.
  std::vector<std::string> calls;
  std::vector<RecordedMessage> messages;
  WindowRequest lastWindow;                   // the last window made
  // Pushed before the failure check, so refused requests appear here but not in `lastWindow`.
  std::vector<WindowRequest> windowRequests;  // every window asked for, made or not
  bool windowOpen = false, contextOpen = false, cursorVisible = true, video = false;
  std::string title;
  int restoreCount = 0, swapCount = 0;

  bool StartVideo() override {
    calls.push_back("StartVideo");
    if (failStartVideo) return false;
    video = true;
    return true;
  }
  void StopVideo() override {
    calls.push_back("StopVideo");
    video = false;
  }
  bool HasDisplayMode(int w, int h) override {
    for (auto& m : modes)
      if (m.first == w && m.second == h) return true;
    return false;
  }
  bool CreateWindow(const WindowRequest& r) override {
    calls.push_back("CreateWindow");
    windowRequests.push_back(r);
    // On failure the request is already logged; `lastWindow`, `title` and `windowOpen` keep their
    // old values.
    if (failWindow || (failFullscreenWindow && r.fullscreen)) return false;
    lastWindow = r;
    title = r.title;
    windowOpen = true;
    return true;
  }
  bool HasWindow() override { return windowOpen; }
  // `windowOpen` is cleared even when `failDestroy` makes the call report failure.
  bool DestroyWindow() override {
    calls.push_back("DestroyWindow");
    windowOpen = false;
    return !failDestroy;
  }
  void ShowWindow() override { calls.push_back("ShowWindow"); }
  void MoveWindow(int x, int y, int w, int h) override {
    calls.push_back("MoveWindow " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(w) + "x" + std::to_string(h));
  }
  // Not logged in `calls`; only `title` shows it.
  void SetTitle(const char* text) override { title = text; }
  void RestoreDisplayMode() override {
    calls.push_back("RestoreDisplayMode");
    ++restoreCount;
  }
  void ShowCursor(bool visible) override {
    calls.push_back(visible ? "ShowCursor" : "HideCursor");
    cursorVisible = visible;
  }
  bool CreateContext() override {
    calls.push_back("CreateContext");
    if (failContext) return false;
    contextOpen = true;
    return true;
  }
  bool MakeCurrent(bool current) override {
    // Releasing is logged as "ReleaseCurrent" and governed by `failRelease`, not
    // `failMakeCurrent`.
    calls.push_back(current ? "MakeCurrent" : "ReleaseCurrent");
    return current ? !failMakeCurrent : !failRelease;
  }
  bool DeleteContext() override {
    calls.push_back("DeleteContext");
    contextOpen = false;
    return true;
  }
  // Always false, whatever `contextOpen` says.
  bool HasLiveContext() override { return false; }
  void* GetProcAddress(const char* name) override {
    calls.push_back(std::string("GetProcAddress ") + name);
    // Every name resolves to the same no-op function, so looked-up pointers are never null.
    return reinterpret_cast<void*>(&FakeActiveTexture);
  }
  // Counted only, not logged in `calls`, so frame loops do not flood the call list.
  void SwapBuffers() override { ++swapCount; }
  bool PollEvent(InputEvent& e) override {
    if (events.empty()) return false;
    e = events.front();
    events.pop_front();
    return true;
  }
  MessageAnswer ShowMessage(const char* text, const char* caption, MessageButtons buttons,
                            MessageIcon icon) override {
    messages.push_back({text, caption, buttons, icon});
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    // An empty queue answers No.
    if (answers.empty()) return MessageAnswer::No;
    MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  static void FakeActiveTexture(unsigned) {}
};
