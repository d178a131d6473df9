#pragma once
#include <cstddef>
#include <cstdint>

#include <zlib.h>

namespace swf {

// One zlib stream over a bounded block of movie data: inflate never reads
// past it. Ended on every path by the destructor.
class ZlibInflater {
 public:
  ZlibInflater(const uint8_t* data, size_t size);
  ~ZlibInflater();
  ZlibInflater(const ZlibInflater&) = delete;
  ZlibInflater& operator=(const ZlibInflater&) = delete;

  bool isOpen() const { return open; }
  // Inflates into out[0, size). untilEnd: on until the stream's end (Z_OK
  // results continue, anything else fails); otherwise also stops once out
  // is full. Returns the zlib result that ended it; *written gets the
  // bytes produced.
  int inflateInto(uint8_t* out, size_t size, bool untilEnd, size_t* written);
  // zlib's text for the last failure.
  const char* message(int result) const;

 private:
  z_stream stream;
  bool open = false;
};

}  // namespace swf
