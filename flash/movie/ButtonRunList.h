#pragma once
#include "flash/movie/ActionRecord.h"

namespace swf {

class Timeline;

// The action list a button's state change runs: its state sound when it
// has one, the end record, then the actions the transition selects. The
// two leading records belong to this object and only point into the
// button's own list, which they never own: a list composed per change
// cannot outlive or free what a movie's close destroys.
struct ButtonRunList {
  static constexpr int kEndCode = 0x00;
  static constexpr int kPlaySoundCode = 0x01;

  ButtonRunList() {
    end.code = kEndCode;
    playSound.code = kPlaySoundCode;
  }
  ButtonRunList(const ButtonRunList&) = delete;
  ButtonRunList& operator=(const ButtonRunList&) = delete;

  ActionRecord playSound;
  ActionRecord end;
  ActionRecord* first = nullptr;  // playSound or end once composed
  Timeline* owner = nullptr;      // the timeline whose display list shows the button
};

}  // namespace swf
