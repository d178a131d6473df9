/*
 * Frees a whole action list one record at a time; a null head frees nothing.
 */
#include "flash/movie/ActionRecord.h"

namespace swf {

void DeleteActionList(ActionRecord* first) {
  while (first) {
    ActionRecord* r = first;
    first = r->next;
    delete r;
  }
}

}  // namespace swf
