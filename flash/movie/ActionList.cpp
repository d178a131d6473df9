/*
 * Builds an owned singly linked action list, keeping a tail pointer so that each append links in
 * constant time.
 */
#include "flash/movie/ActionList.h"

namespace swf {

void ActionList::append(std::unique_ptr<ActionRecord> record) {
  ActionRecord* r = record.release();
  r->next = nullptr;
  if (last)
    last->next = r;
  else
    first = r;
  last = r;
}

ActionRecord* ActionList::release() {
  ActionRecord* r = first;
  first = last = nullptr;
  return r;
}

}  // namespace swf
