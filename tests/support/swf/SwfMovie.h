#pragma once
// A whole uncompressed movie: header and tags.
#include <vector>

#include "tests/support/swf/SwfBytes.h"

namespace swfw {

class SwfMovie {
 public:
  // Frame size in twips (11000 x 8000 is 550 x 400 pixels); rate 8.8.
  explicit SwfMovie(int frameCount, Rect frame = {0, 11000, 0, 8000}, int rate = 0x0C00,
                    int version = 6);

  SwfMovie& add(const Bytes& tagBytes);
  // Header and tags as added (no End tag is added). The file length field
  // holds the total, unless one was set.
  Bytes bytes() const;
  void setFileLength(uint32_t length) { fileLength = length; }
  void setSignature(uint8_t first) { signature = first; }
  void setFrameCount(int count) { frameCount = count; }

 private:
  int frameCount;
  Rect frame;
  int rate;
  int version;
  uint32_t fileLength = 0;
  uint8_t signature = 'F';
  Bytes tags;
};

}  // namespace swfw
