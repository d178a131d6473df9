/*
 * Serialises an uncompressed movie: the header, then the tag bytes in the order they were added,
 * with the length field patched once the total is known.
 */
#include "tests/support/swf/SwfMovie.h"

namespace swfw {

SwfMovie::SwfMovie(int count, Rect f, int r, int v)
    : frameCount(count), frame(f), rate(r), version(v) {}

SwfMovie& SwfMovie::add(const Bytes& tagBytes) {
  tags.insert(tags.end(), tagBytes.begin(), tagBytes.end());
  return *this;
}

Bytes SwfMovie::bytes() const {
  SwfBytes head;
  head.u8(signature);
  head.u8('W');
  head.u8('S');
  head.u8(version);
  head.u32(0);
  head.rect(frame);
  head.u16(rate);
  head.u16(frameCount);
  Bytes out = head.take();
  out.insert(out.end(), tags.begin(), tags.end());
  // A fileLength of 0 means none was set, so the real total is used; it is written little-endian
  // into bytes 4 to 7.
  const uint32_t length = fileLength ? fileLength : static_cast<uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  return out;
}

}  // namespace swfw
