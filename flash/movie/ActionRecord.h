#pragma once
#include <memory>

namespace swf {

class Character;

// One action of a frame or button action list. Lists are singly linked and
// owned by their frame control, button or condition; a record never frees
// the records after it (DeleteActionList does, in a loop, so that long
// lists from a movie cannot exhaust the stack).
struct ActionRecord {
  int code = 0;
  int frame = 0;
  std::unique_ptr<char[]> url;
  std::unique_ptr<char[]> target;
  std::unique_ptr<char[]> label;
  int skipCount = 0;
  Character* sound = nullptr;  // play-sound records made by buttons
  ActionRecord* next = nullptr;
};

void DeleteActionList(ActionRecord* first);

}  // namespace swf
