#pragma once
#include <memory>

#include "flash/movie/ActionRecord.h"

namespace swf {

// An owned action list being built: appends in constant time.
class ActionList {
 public:
  ActionList() = default;
  ~ActionList() { DeleteActionList(first); }
  ActionList(const ActionList&) = delete;
  ActionList& operator=(const ActionList&) = delete;

  void append(std::unique_ptr<ActionRecord> record);
  // Hands the list over; this one is empty afterwards.
  ActionRecord* release();
  ActionRecord* head() const { return first; }

 private:
  ActionRecord* first = nullptr;
  ActionRecord* last = nullptr;
};

}  // namespace swf
