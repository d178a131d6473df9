#pragma once
#include "flash/movie/ActionRecord.h"

namespace swf {

// An action list of a DefineButton2 button, run on the state transitions
// whose bits its flags hold.
struct ButtonCondition {
  ButtonCondition() = default;
  ~ButtonCondition() { DeleteActionList(actions); }
  ButtonCondition(const ButtonCondition&) = delete;
  ButtonCondition& operator=(const ButtonCondition&) = delete;

  int flags = 0;
  ActionRecord* actions = nullptr;  // owned
  ButtonCondition* next = nullptr;
};

}  // namespace swf
