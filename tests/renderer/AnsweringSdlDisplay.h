#pragma once
// The SDL display and the real clock, as the player installs them, except
// that message boxes are answered by the test instead of a reader.
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/sdl/SdlDisplay.h"

class AnsweringSdlDisplay : public SdlDisplayPlatform {
 public:
  using Answer = MessageAnswer (*)(const char* text, const char* caption, MessageButtons buttons,
                                   MessageIcon icon);
  explicit AnsweringSdlDisplay(Answer answer) : m_answer(answer) {}
  MessageAnswer ShowMessage(const char* text, const char* caption, MessageButtons buttons,
                            MessageIcon icon) override {
    return m_answer(text, caption, buttons, icon);
  }
  // The services of a real machine with this display.
  Platform Services() { return Platform{this, &PosixClock(), nullptr, nullptr}; }

 private:
  Answer m_answer;
};
