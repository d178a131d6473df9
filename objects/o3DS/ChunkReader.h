#pragma once
#include <cstdint>

class BaseFile;

// Walks the chunks of one level of a 3DS file: each chunk is a 6-byte
// header (u16 id, u32 length with the header included) followed by its data
// and sub-chunks. Positions are kept in 64 bits and every end is clamped to
// the level's end, which is itself clamped to the end of the data, so no
// length field can send the walk outside the data or through the zero
// headers beyond it.
class ChunkReader {
 public:
  // Begins a level at the stream's current position, ending at limit.
  ChunkReader(BaseFile* stream, int64_t limit);

  // Reads the next chunk header; false when the level is done (its end is
  // reached, or fewer bytes remain in it than a header needs).
  bool Next();
  // Moves the stream to the end of the current chunk, whatever its handler
  // read.
  void Skip();

  uint16_t Id() const { return m_uId; }
  // End of the current chunk: the limit of its own sub-chunks.
  int64_t End() const { return m_iNext; }

 private:
  BaseFile* m_pStream;
  uint16_t m_uId;
  int64_t m_iLimit;
  int64_t m_iNext;
};
